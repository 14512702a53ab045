/*
 * Puts one-button alerts on the screen and offers helpers that look into or move the views of a
 * screen. The alert functions share one kept reference: they all pass through Show, which replaces
 * it, and a tap on a button clears it. The lookups for cells, text fields and windows answer with
 * null when something on the way is missing. DumpViews is not a pure reader: it changes the
 * buttons and labels it passes.
 */
#include "uitoolkit/message_helper.h"

#include <string>
#include <typeinfo>

#include "platform/base/console.h"
#include "platform/ui/application.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

std::shared_ptr<platform::AlertView>& Kept() {
    static std::shared_ptr<platform::AlertView> alert;
    return alert;
}

const char* TransitionName(int kind) {
    switch (kind) {
        case 1:
            return "flipFromLeft";
        case 2:
            return "flipFromRight";
        case 3:
            return "curlUp";
        case 4:
            return "curlDown";
        default:
            return "none";
    }
}

std::string TypeName(const platform::View& view) {
    return view.ClassName();
}

// Writes the subviews and not the view it is given, so the root's own class name does not appear.
void DumpTree(platform::View& parent) {
    // A copy: the walk must not trip over a change of the list.
    auto subviews = parent.Subviews();
    for (const auto& view : subviews) {
        platform::ConsoleWriteLine(TypeName(*view));
        if (auto* button = dynamic_cast<platform::Button*>(view.get())) {
            button->SetTitleColor(platform::Color::Red());
            button->SetTitle(std::string(texts::kDumpButtonTitle), platform::ControlState::Normal);
            // Reads the title back after setting it; a button without a title label gives an empty
            // line.
            platform::ConsoleWriteLine(button->TitleLabel() ? button->TitleLabel()->Text() : std::string());
        } else if (auto* label = dynamic_cast<platform::Label*>(view.get())) {
            label->SetText(std::string(texts::kDumpLabelText));
            platform::ConsoleWriteLine(label->Text());
        } else if (dynamic_cast<platform::ImageView*>(view.get())) {
            auto frame = view->Frame();
            platform::ConsoleWriteLine(
                "{{" + std::to_string(frame.origin.x) + ", " + std::to_string(frame.origin.y) + "}, {" +
                std::to_string(frame.size.width) + ", " + std::to_string(frame.size.height) + "}}");
        }
        DumpTree(*view);
    }
}

}  // namespace

std::string_view MessageHelper::SilencedTitle() {
    return texts::kSilencedTitle;
}

void MessageHelper::Show(std::string_view title, std::string_view message, std::string_view buttonTitle) {
    // Leaves before the kept reference is touched, so an alert kept earlier stays kept.
    if (title == texts::kSilencedTitle) return;
    auto alert = std::make_shared<platform::AlertView>(std::string(title), std::string(message),
                                                       std::string(buttonTitle));
    // An alert still on the screen stays there; only the reference moves on.
    Kept() = alert;
    // A raw pointer: a shared one inside the alert's own click handler would make the alert own
    // itself and never be freed.
    platform::AlertView* sender = alert.get();
    alert->Clicked().Connect([sender](int index) { OnAlertClicked(sender, index); });
    alert->Show();
}

void MessageHelper::ShowText(std::string_view title, std::string_view message) {
    Show(title, message, texts::kConfirmButton);
}

void MessageHelper::ShowWithTitle(std::string_view message) {
    Show({}, message, texts::kConfirmButton);
}

// Ignores which alert was tapped: after showing A and then B, a tap on A clears the reference to
// B.
void MessageHelper::OnAlertClicked(platform::AlertView*, int) {
    Kept().reset();
}

std::shared_ptr<platform::AlertView> MessageHelper::KeptAlert() {
    return Kept();
}

std::shared_ptr<platform::TableViewCell> MessageHelper::CellAt(platform::TableView* table, int row,
                                                               int section) {
    if (!table) return nullptr;
    // IndexPath takes the section first, the reverse of this method's parameters: row 2 of section
    // 0 becomes {0, 2}.
    return table->CellForRowAtIndexPath(platform::IndexPath{section, row});
}

std::shared_ptr<platform::TextField> MessageHelper::FindCellTextField(platform::TableView* table, int row,
                                                                      int section, int index) {
    auto cell = CellAt(table, row, section);
    if (!cell) return nullptr;
    const auto& content = cell->ContentView();
    if (!content || index < 0) return nullptr;
    const auto& subviews = content->Subviews();
    // With two subviews, index 1 is the last that passes and 2 gives none.
    if (static_cast<std::size_t>(index) >= subviews.size()) return nullptr;
    return std::dynamic_pointer_cast<platform::TextField>(subviews[static_cast<std::size_t>(index)]);
}

void MessageHelper::SlideView(platform::View& view, bool up) {
    platform::View::Animate(kSlideSeconds, [&view, up] {
        auto frame = view.Frame();
        // y grows downwards, so up subtracts: from y 200 the view goes to 130.
        frame.origin.y += up ? -kSlideDistance : kSlideDistance;
        view.SetFrame(frame);
    });
}

void MessageHelper::AnimateTransition(platform::View& view, int seconds, int transitionKind) {
    platform::View::Animate(seconds, [&view, seconds, transitionKind] {
        view.GetLayer().AddTransition({TransitionName(transitionKind), {}, static_cast<double>(seconds)});
    });
}

platform::Window* MessageHelper::FindWindow(platform::ViewController* controller) {
    platform::Window* found = nullptr;
    // Steps to the parent before looking, so the given controller's own view is not examined. A
    // later match overwrites an earlier one, which leaves the highest.
    for (auto* current = controller; current && current->ParentViewController();) {
        current = current->ParentViewController();
        auto view = current->GetView();
        auto* window = view ? dynamic_cast<platform::Window*>(view->Superview()) : nullptr;
        // Exact type: an object of a class derived from Window does not count.
        if (window && typeid(*window) == typeid(platform::Window)) {
            platform::ConsoleWriteLine(texts::kWindowFoundLine);
            found = window;
        }
    }
    return found;
}

void MessageHelper::DumpViews(platform::View* root) {
    if (root) {
        DumpTree(*root);
        return;
    }
    for (const auto& window : platform::Window::VisibleWindows()) DumpTree(*window);
}

}  // namespace kavrin::pova::common
