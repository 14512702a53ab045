#pragma once

#include <memory>
#include <string>

#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"

namespace kavrin::pova::common {

// The one Done button of the numeric keypad: a button meant to lie over the keypad's blank
// lower-left key, which closes the keyboard of the active field. Its enabled state is a master
// switch: while disabled it never searches for the keyboard and never shows. It is created
// disabled and the program never enables it, so what it does in practice is dismiss the
// keyboard for the screens. The fields it serves are held weakly. Main thread only.
class NumberPadDoneButton : public platform::Button {
public:
    // The button, made on first use.
    static NumberPadDoneButton& Instance();
    // Forgets the button, so that the next Instance makes a new one (tests).
    static void Reset();

    NumberPadDoneButton();

    std::shared_ptr<platform::View> Responder() const { return responder_.lock(); }
    void SetResponder(const std::shared_ptr<platform::View>& responder) { responder_ = responder; }
    std::shared_ptr<platform::TextField> ActiveField() const { return activeField_.lock(); }
    // Shows the button first when it is enabled, then keeps the field (null clears it).
    void SetActiveField(const std::shared_ptr<platform::TextField>& field);
    std::shared_ptr<platform::View> KeyboardView() const { return keyboardView_.lock(); }
    void SetKeyboardView(const std::shared_ptr<platform::View>& view) { keyboardView_ = view; }

    // The active field and then the other responder give up the keyboard, each cleared, and
    // the button hides for each one that was set.
    void DismissKeyboard();
    void Hide();
    // The search for the keyboard, up to four 0.1-second timers (one when a keyboard view is
    // known already).
    void ScheduleOnMain();
    // Looks through the windows for the keyboard: a view with exactly one subview and bounds of
    // 320 x 216; the button joins the last one found and shows.
    void SearchKeyboard();
    // A tap: the active field gives up the keyboard (the other responder is left alone).
    void OnDoneTapped();

    static constexpr double kSearchDelay = 0.1;
    static constexpr int kSearchAttempts = 4;

private:
    void Initialize();
    void SearchIn(platform::View& view);

    std::weak_ptr<platform::View> responder_;
    std::weak_ptr<platform::TextField> activeField_;
    std::weak_ptr<platform::View> keyboardView_;
};

// An alert that may carry a numeric input field working with the keypad's Done button.
class MessageBoxEx : public platform::AlertView {
public:
    MessageBoxEx();

    const std::shared_ptr<platform::TextField>& InputField() const { return inputField_; }
    bool StateFlag() const { return stateFlag_; }

    void Show(const std::string& title, const std::string& message);
    // An alert with a right-aligned numeric field under its title and two buttons.
    void ShowInput(const std::string& title, const std::string& placeholder, const std::string& firstButton,
                   const std::string& secondButton);
    // The field's text; empty without a field.
    std::string InputText() const;
    // Asked as the keyboard comes up: schedules the Done button's keyboard search and gives no
    // view of its own.
    std::shared_ptr<platform::View> InputAccessoryView();

    using platform::AlertView::Show;

private:
    std::shared_ptr<platform::TextField> inputField_;
    bool stateFlag_ = false;
};

}  // namespace kavrin::pova::common
