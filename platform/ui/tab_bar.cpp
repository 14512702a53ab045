/*
 * Shows one of several screens above a bar of tab buttons. A tap reaches TabTapped, which asks the
 * delegate and calls Select; that changes selected_, and ShowSelected puts the view in the
 * container, copies the index to the bar and runs Layout. Off screen only the indexes change, and
 * PrepareAppearance catches up later. On screen, a change of controller begins its appearance
 * transitions at once and ends them in a task posted to the main run loop.
 */
#include "platform/ui/tab_bar.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runloop/run_loop.h"
#include "platform/ui/container_view.h"
#include "platform/ui/navigation.h"
#include "platform/ui/window.h"

namespace platform {

bool TabBarControllerDelegate::ShouldSelectViewController(TabBarController&, ViewController&) {
    return true;
}
void TabBarControllerDelegate::DidSelectViewController(TabBarController&, ViewController&) {}

TabBar::TabBar() : View(Rect{0, 0, 320, kHeight}) {}

// Rebuilds the buttons from scratch. Titles are read here once, and each button keeps its index
// and a plain pointer to `owner`, which must still exist when a tap arrives.
void TabBar::SetItems(std::vector<std::shared_ptr<TabBarItem>> items, TabBarController* owner) {
    // Clearing the vector alone would leave the old buttons in the view tree, where they are still
    // subviews.
    for (auto& view : itemViews_) view->RemoveFromSuperview();
    itemViews_.clear();
    items_ = std::move(items);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = Button::Create(ButtonKind::Custom);
        button->SetTitle(items_[i]->Title());
        int index = static_cast<int>(i);
        button->AddTarget(ControlEvent::TouchUpInside, [owner, index](Object*) { owner->TabTapped(index); });
        AddSubview(button);
        itemViews_.push_back(button);
    }
    LayoutSubviews();
}

void TabBar::LayoutSubviews() {
    // Without tabs the width below would be a division by zero. Four tabs on a bar 320 wide get 80
    // each, so the third starts at 160.
    if (itemViews_.empty()) return;
    double width = Bounds().Width() / static_cast<double>(itemViews_.size());
    for (std::size_t i = 0; i < itemViews_.size(); ++i) {
        itemViews_[i]->SetFrame({width * static_cast<double>(i), 0, width, Bounds().Height()});
    }
}

TabBarController::TabBarController() : tabBar_(std::make_shared<TabBar>()) {}

TabBarController::~TabBarController() {
    for (auto& controller : controllers_) ReleaseChild(*controller);
    // The container's layout callback captures this controller, and the view is shared, so the two
    // are parted before the controller goes.
    if (IsViewLoaded()) {
        if (auto* container = dynamic_cast<ContainerView*>(GetView().get())) container->Detach();
    }
}

// The view is set before the last call because Layout returns early while no view is loaded.
void TabBarController::LoadView() {
    auto container = std::make_shared<ContainerView>(Screen::Main().ApplicationFrame(), [this] { Layout(); });
    container->AddSubview(tabBar_);
    SetView(container);
    Layout();
}

// With bounds of 320 by 460 the bar sits at y 411 and the content is 411 high; with the bar hidden
// the content takes all 460.
void TabBarController::Layout() {
    if (!IsViewLoaded()) return;
    auto& container = static_cast<ContainerView&>(*GetView());
    Rect bounds = container.Bounds();
    bool hidden = BottomBarHidden();
    tabBar_->SetHidden(hidden);
    tabBar_->SetFrame({0, bounds.Height() - TabBar::kHeight, bounds.Width(), TabBar::kHeight});
    const auto& content = container.Content();
    content->SetFrame({0, 0, bounds.Width(), bounds.Height() - (hidden ? 0 : TabBar::kHeight)});
    // The selected view is resized only if it already sits in the content area; before
    // ShowSelected it may not.
    if (auto* selected = SelectedViewController();
        selected && selected->IsViewLoaded() && selected->GetView()->Superview() == content.get()) {
        selected->GetView()->SetFrame(content->Bounds());
    }
}

bool TabBarController::BottomBarHidden() const {
    auto* stack = dynamic_cast<NavigationController*>(SelectedViewController());
    if (!stack) return false;
    const auto& screens = stack->ViewControllers();
    // Starts above the root. One such screen anywhere in the stack is enough, even if the top one
    // does not ask for it.
    for (std::size_t i = 1; i < screens.size(); ++i) {
        if (screens[i]->HidesBottomBarWhenPushed()) return true;
    }
    return false;
}

void TabBarController::UpdateBottomBar() {
    Layout();
}

// Needs a loaded view. With no selected controller the container is given null and the bar's index
// becomes -1.
void TabBarController::ShowSelected() {
    auto& container = static_cast<ContainerView&>(*GetView());
    auto* selected = SelectedViewController();
    container.Show(selected ? selected->GetView() : nullptr);
    tabBar_->selected_ = selected ? selected_ : -1;
    Layout();
}

void TabBarController::PrepareAppearance(bool appearing) {
    if (appearing) ShowSelected();
}

std::vector<ViewController*> TabBarController::AppearanceChildren() const {
    if (auto* selected = SelectedViewController()) return {selected};
    return {};
}

ViewController* TabBarController::SelectedViewController() const {
    // selected_ can lie outside the list, since Select stores an index unchecked while there are
    // no controllers.
    if (selected_ < 0 || selected_ >= static_cast<int>(controllers_.size())) return nullptr;
    return controllers_[selected_].get();
}

void TabBarController::SetViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                          bool animated) {
    // Holds the old selection, which may lose its last other owner when the list is replaced but
    // still has to go through its disappearance.
    std::shared_ptr<ViewController> before;
    if (auto* selected = SelectedViewController())
        before = std::static_pointer_cast<ViewController>(selected->shared_from_this());
    // Releasing the old list before adopting the new one leaves a controller that is in both
    // adopted.
    for (auto& controller : controllers_) ReleaseChild(*controller);
    controllers_ = std::move(controllers);
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& controller : controllers_) {
        if (!controller) throw std::invalid_argument("SetViewControllers: no controller");
        AdoptChild(*controller);
        items.push_back(controller->GetTabBarItem());
    }
    tabBar_->SetItems(std::move(items), this);
    if (controllers_.empty()) {
        selected_ = 0;
    } else {
        // Keeps the selected index if it still fits: index 3 with two new controllers becomes 1.
        selected_ = std::clamp(selected_, 0, static_cast<int>(controllers_.size()) - 1);
    }
    std::shared_ptr<ViewController> after;
    if (auto* selected = SelectedViewController())
        after = std::static_pointer_cast<ViewController>(selected->shared_from_this());
    if (!IsOnScreen()) {
        tabBar_->selected_ = after ? selected_ : -1;
        return;
    }
    // The same screen stays selected, so it gets no transitions, only a fresh layout.
    if (before == after) {
        ShowSelected();
        return;
    }
    if (before) before->BeginAppearanceTransition(false, animated);
    if (after) {
        after->LoadVisibleViews();
        after->BeginAppearanceTransition(true, animated);
    }
    ShowSelected();
    std::weak_ptr<ViewController> weakBefore = before;
    std::weak_ptr<ViewController> weakAfter = after;
    // `keep` holds the removed controller until the task runs, so that its transition can end. The
    // new one is held weakly and skipped if it has gone by then.
    RunLoop::Main().Post([weakBefore, weakAfter, keep = before] {
        if (auto b = weakBefore.lock()) b->EndAppearanceTransition();
        if (auto a = weakAfter.lock()) a->EndAppearanceTransition();
    });
}

void TabBarController::SetSelectedIndex(int index) {
    Select(index, false);
}

void TabBarController::Select(int index, bool animated) {
    // Remembers an index chosen before the tabs exist; SetViewControllers clamps it to the list.
    if (controllers_.empty()) {
        selected_ = index;
        return;
    }
    if (index < 0 || index >= static_cast<int>(controllers_.size())) return;
    if (index == selected_) return;
    // selected_ is a valid index here, because SetViewControllers clamps it and the checks above
    // reject the rest.
    auto before = controllers_[selected_];
    auto after = controllers_[index];
    selected_ = index;
    if (!IsOnScreen()) {
        tabBar_->selected_ = selected_;
        return;
    }
    after->LoadVisibleViews();  // the new tab's lazy viewDidLoad comes first
    before->BeginAppearanceTransition(false, animated);
    after->BeginAppearanceTransition(true, animated);
    ShowSelected();
    std::weak_ptr<ViewController> weakBefore = before;
    std::weak_ptr<ViewController> weakAfter = after;
    RunLoop::Main().Post([weakBefore, weakAfter] {
        if (auto b = weakBefore.lock()) b->EndAppearanceTransition();
        if (auto a = weakAfter.lock()) a->EndAppearanceTransition();
    });
}

void TabBarController::TabTapped(int index) {
    if (index < 0 || index >= static_cast<int>(controllers_.size())) return;
    // Local owners keep the controller and the delegate alive if a delegate call replaces either.
    auto controller = controllers_[index];
    auto keepDelegate = delegate_;
    if (keepDelegate && !keepDelegate->ShouldSelectViewController(*this, *controller)) return;
    if (index == selected_) {
        if (auto* nav = dynamic_cast<NavigationController*>(controller.get()))
            nav->PopToRootViewController(true);
    } else {
        Select(index, false);
    }
    // Also told after a tap on the tab that was already selected.
    if (keepDelegate) keepDelegate->DidSelectViewController(*this, *controller);
}

}  // namespace platform
