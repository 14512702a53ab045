#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace kavrin::pova::common {

// How the application tells the user something: a one-button alert, kept referenced while it
// is up. Also a few view helpers of the screens. Main thread only.
class MessageHelper {
public:
    MessageHelper() = delete;

    // Shows nothing for exactly this title (letter case counts): notices prepared for cases
    // the user need not hear about carry it.
    static std::string_view SilencedTitle();

    static void Show(std::string_view title, std::string_view message, std::string_view buttonTitle);
    // With the confirmation button.
    static void ShowText(std::string_view title, std::string_view message);
    // Without a title, with the confirmation button.
    static void ShowWithTitle(std::string_view message);
    // The button handler of every alert Show makes: forgets the kept alert.
    static void OnAlertClicked(platform::AlertView* sender, int buttonIndex);

    // The alert Show made last, until the user taps a button of one.
    static std::shared_ptr<platform::AlertView> KeptAlert();

    // The cell the table shows for (row, section), or none when that row is not visible.
    static std::shared_ptr<platform::TableViewCell> CellAt(platform::TableView* table, int row, int section);
    // The subview at `index` of that cell's content view when it is a text field, else none.
    static std::shared_ptr<platform::TextField> FindCellTextField(platform::TableView* table, int row,
                                                                  int section, int index);
    // Moves the view 70 points up or down in a half-second animation; its size stays.
    static void SlideView(platform::View& view, bool up);
    // One animation of `seconds` applying the built-in view transition of that code
    // (0 none, 1 flip from left, 2 flip from right, 3 curl up, 4 curl down) to the view.
    static void AnimateTransition(platform::View& view, int seconds, int transitionKind);
    // The highest window found on the way up from the controller's parents; none when the
    // controller has no parent.
    static platform::Window* FindWindow(platform::ViewController* controller);
    // Debugging aid: writes the view tree below root (every window when none) to the console,
    // marking buttons and labels as it goes.
    static void DumpViews(platform::View* root);

    static constexpr double kSlideDistance = 70;
    static constexpr double kSlideSeconds = 0.5;
};

}  // namespace kavrin::pova::common
