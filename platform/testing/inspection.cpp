/*
 * Reads the live windows and reports them as controllers, lists of views or numbered text.
 * Controller lookups start at the key window and go down through modal screens, tabs and stacks.
 * View lookups walk the subview trees, and the searches for labels, buttons and unreadable texts
 * filter that walk. RenderScreen uses a fresh Renderer, which hands itself to the views so that
 * they write their own lines and register their targets. View and controller pointers are
 * borrowed, so look them up again after the screen changes.
 */
#include "platform/testing/inspection.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/runtime/dispatch.h"
#include "platform/ui/screen_description.h"
#include "platform/ui/texts.h"
#include "platform/ui/window.h"

namespace platform::inspect {

// The loop does not stop at a match: of several controllers that no other one presented, the last
// in subview order is returned. Without a key window the result is null.
ViewController* RootController() {
    auto* window = Window::KeyWindow();
    if (!window) return nullptr;
    ViewController* root = nullptr;
    for (const auto& subview : window->Subviews()) {
        if (auto* controller = subview->OwningController();
            controller && !controller->PresentingViewController()) {
            root = controller;
        }
    }
    return root;
}

TabBarController* Tabs() {
    return dynamic_cast<TabBarController*>(RootController());
}

// Tabs that hold no navigation stack are left out, so a position here need not be the tab's index:
// with stack, plain screen, stack, the second entry belongs to tab 2.
std::vector<NavigationController*> NavigationStacks() {
    std::vector<NavigationController*> stacks;
    if (auto* tabs = Tabs()) {
        for (const auto& controller : tabs->ViewControllers()) {
            if (auto* nav = dynamic_cast<NavigationController*>(controller.get())) stacks.push_back(nav);
        }
    } else if (auto* nav = dynamic_cast<NavigationController*>(RootController())) {
        stacks.push_back(nav);
    }
    return stacks;
}

std::vector<std::string> StackNames(const NavigationController& stack) {
    std::vector<std::string> names;
    for (const auto& controller : stack.ViewControllers()) names.push_back(controller->ClassName());
    return names;
}

ViewController* VisibleScreen() {
    ViewController* screen = RootController();
    while (screen) {
        // Asked before the container checks, because a tab bar or stack may itself present a modal
        // screen, which then covers its content. With tabs, stack, form and a composer over the
        // form, the loop passes through all four and returns the composer.
        if (auto* modal = screen->ModalViewController()) {
            screen = modal;
        } else if (auto* tabs = dynamic_cast<TabBarController*>(screen)) {
            screen = tabs->SelectedViewController();
        } else if (auto* nav = dynamic_cast<NavigationController*>(screen)) {
            screen = nav->TopViewController();
        } else {
            // A modal screen may sit over a stack's top screen.
            if (auto* modal = screen->ModalViewController()) return modal;
            return screen;
        }
    }
    return nullptr;
}

namespace {

// Adds a view before its subviews. A hidden view ends the walk there, so its whole subtree is left
// out.
void Collect(View& view, std::vector<View*>& out) {
    if (view.Hidden()) return;
    out.push_back(&view);
    // The table is laid out before its subviews are read, so that the walk meets the cells of the
    // current layout.
    if (auto* table = dynamic_cast<TableView*>(&view))
        GuardedCall("layout", [&] { table->LayoutIfNeeded(); });
    for (const auto& subview : view.Subviews()) Collect(*subview, out);
}

}  // namespace

std::vector<View*> VisibleViews() {
    std::vector<View*> views;
    auto* key = Window::KeyWindow();
    // The key window goes first and is skipped in the loop below so that it is not listed twice.
    // FindLabel and FindButton take the first match and so prefer it to other windows.
    if (key && key->IsVisible()) Collect(*key, views);
    for (const auto& window : Window::VisibleWindows()) {
        if (window.get() != key) Collect(*window, views);
    }
    return views;
}

Label* FindLabel(const std::string& text) {
    auto found = VisibleViewsOf<Label>([&](const Label& label) { return label.Text() == text; });
    return found.empty() ? nullptr : found.front();
}

Button* FindButton(const std::string& title) {
    auto found = VisibleViewsOf<Button>([&](const Button& button) { return button.CurrentTitle() == title; });
    return found.empty() ? nullptr : found.front();
}

// Takes the last of the visible alerts. The pointer does not keep the alert alive.
AlertView* VisibleAlert() {
    auto alerts = AlertView::VisibleAlerts();
    return alerts.empty() ? nullptr : alerts.back().get();
}

const std::vector<AlertRecord>& AlertsShown() {
    return AlertView::ShownAlerts();
}

std::vector<std::string> AlertMessagesShown() {
    std::vector<std::string> messages;
    for (const auto& alert : AlertView::ShownAlerts()) messages.push_back(alert.message);
    return messages;
}

const std::vector<std::string>& UrlsOpened() {
    // Gives the returned reference something lasting to refer to when no application is running.
    static const std::vector<std::string> none;
    return Application::IsRunning() ? Application::Shared().OpenedUrls() : none;
}

std::vector<TimerSnapshot> TimersScheduled() {
    return RunLoop::Main().ScheduledTimers();
}

const std::vector<SmsRecord>& SmsComposed() {
    return MessageComposeViewController::ComposedMessages();
}

MessageComposeViewController* VisibleComposer() {
    return MessageComposeViewController::Current();
}

// The result points into targets, so it is good only as long as this ScreenText lives unchanged.
const Target* ScreenText::Find(int number) const {
    for (const auto& target : targets) {
        if (target.number == number) return &target;
    }
    return nullptr;
}

// With targets "Map" and "Map type", "Map" finds only the first, while "Ma" finds both. An empty
// name finds nothing; without the check it would match everything, since every string contains the
// empty one.
std::vector<const Target*> ScreenText::FindByName(const std::string& name) const {
    std::vector<const Target*> exact;
    std::vector<const Target*> partial;
    for (const auto& target : targets) {
        if (target.name.empty()) continue;
        if (target.name == name) {
            exact.push_back(&target);
        } else if (!name.empty() && target.name.find(name) != std::string::npos) {
            partial.push_back(&target);
        }
    }
    return exact.empty() ? partial : exact;
}

namespace {

// Good for one rendering, since Render moves the result out.
class Renderer : public ScreenDescription {
public:
    ScreenText Render() {
        auto* key = Window::KeyWindow();
        if (key && key->IsVisible()) {
            // A screen presented modally covers the ones under it: only it (and what lies above
            // it) is shown.
            const auto subviews = key->Subviews();
            // Ends as the index of the last visible view whose controller was presented. For a tab
            // shell with a composer over it that is 1, and the shell is not drawn; with nothing
            // presented it stays 0 and everything is.
            std::size_t first = 0;
            for (std::size_t i = 0; i < subviews.size(); ++i) {
                auto* controller = subviews[i]->OwningController();
                if (controller && controller->PresentingViewController() && !subviews[i]->Hidden()) first = i;
            }
            for (std::size_t i = first; i < subviews.size(); ++i) Describe(*subviews[i], 0);
        }
        if (Application::IsRunning() && Application::Shared().IconBadgeNumber() != 0)
            Line("(icon badge " + std::to_string(Application::Shared().IconBadgeNumber()) + ")");
        for (const auto& window : Window::VisibleWindows()) {
            if (window.get() == key) continue;
            for (const auto& subview : window->Subviews()) {
                if (auto* alert = dynamic_cast<AlertView*>(subview.get())) Describe(*alert, 0);
            }
        }
        if (Application::IsRunning() && !Application::Shared().OpeningUrl().empty())
            Line("(" + std::string(ui_texts::kOpeningUrl) + Application::Shared().OpeningUrl() + ")");
        result_.text = out_.str();
        return std::move(result_);
    }

    void Line(const std::string& text) override { out_ << std::string(depth_ * 2, ' ') << text << '\n'; }

    int Number(View& view, const std::string& name) override {
        Target target;
        // Numbers start at 1 and follow the order in which views describe themselves, so they hold
        // for this one rendering only.
        target.number = static_cast<int>(result_.targets.size()) + 1;
        target.view = &view;
        target.name = name;
        result_.targets.push_back(target);
        return target.number;
    }

    int NumberRow(TableView& table, int section, int row, View& cell, const std::string& name) override {
        int number = Number(cell, name);
        // Number has just added this entry, so the last target is the row's own.
        auto& target = result_.targets.back();
        target.table = &table;
        target.row = {section, row};
        target.isRow = true;
        return number;
    }

    void Describe(View& view, int indent) override {
        if (view.Hidden()) return;
        // The indent is relative to the caller's and taken back afterwards, so siblings start at
        // the same depth.
        depth_ += indent;
        view.Describe(*this);
        depth_ -= indent;
    }

private:
    std::ostringstream out_;
    ScreenText result_;
    int depth_ = 0;
};

// The colour the view's content stands on.
Color GroundOf(const View& view) {
    // Starts at the view itself and goes outwards. A background with alpha of 0.05 or less counts
    // as see-through. A view's own colour is tried before the default for tables and cells, so a
    // clear label in a plain white cell stands on white.
    for (const View* v = &view; v; v = v->Superview()) {
        if (v->BackgroundColor().alpha > 0.05) return v->BackgroundColor();
        if (auto* table = dynamic_cast<const TableView*>(v))
            return table->Style() == TableStyle::Grouped ? Color::FromRgb(197, 204, 212) : Color::White();
        if (dynamic_cast<const TableViewCell*>(v)) return Color::White();
    }
    return Color::Black();
}

// Allows a difference below 0.02 in each channel and ignores alpha: 0.50 and 0.51 count as the
// same, 0.50 and 0.53 do not.
bool SameColour(const Color& a, const Color& b) {
    return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 &&
           std::abs(a.blue - b.blue) < 0.02;
}

}  // namespace

std::vector<View*> UnreadableTexts() {
    std::vector<View*> found;
    for (auto* view : VisibleViews()) {
        // VisibleViews leaves out only what is hidden, so views that are not on the screen for
        // another reason are dropped here.
        if (!view->IsVisibleOnScreen()) continue;
        if (auto* label = dynamic_cast<Label*>(view);
            label && !label->Text().empty() && SameColour(label->TextColor(), GroundOf(*label))) {
            found.push_back(view);
        }
        if (auto* text = dynamic_cast<TextView*>(view);
            text && !text->Text().empty() && SameColour(text->TextColor(), GroundOf(*text))) {
            found.push_back(view);
        }
    }
    return found;
}

ScreenText RenderScreen() {
    return Renderer().Render();
}

}  // namespace platform::inspect
