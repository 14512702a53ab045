/*
 * Keeps a stack of screens, the bar above them and the view on display in step. Pushes and pops
 * change the stack first, then the bar's items, and then call Transition, which swaps the views if
 * the controller is on screen; otherwise PrepareAppearance catches up later. The bar is rebuilt by
 * Refresh whenever its items change or the top item or one of its buttons signals a change. A tap
 * on the back button returns to the controller, so the stack and the bar pop together. The end of
 * an appearance change is posted to the run loop, after the views have been swapped.
 */
#include "platform/ui/navigation.h"

#include <algorithm>
#include <stdexcept>

#include "platform/graphics/font.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/container_view.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/window.h"

namespace platform {

BarButtonItem::BarButtonItem(std::string title, BarButtonStyle style)
    : title_(std::move(title)), style_(style) {}

BarButtonItem::BarButtonItem(std::shared_ptr<Image> image, BarButtonStyle style)
    : image_(std::move(image)), style_(style) {}

// Like the other setters of the two item classes, this stores the value before signalling, because
// a listening bar reads it back at once. The signal is raised even when the value is the same.
void BarButtonItem::SetTitle(std::string title) {
    title_ = std::move(title);
    changed_.Emit();
}

void BarButtonItem::SetImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    changed_.Emit();
}

void BarButtonItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    changed_.Emit();
}

void BarButtonItem::Click() {
    if (!enabled_) return;
    // A handler may replace this item in its navigation item, which could drop the last reference
    // during the emit.
    auto keep = shared_from_this();
    clicked_.Emit(this);
}

void NavigationItem::SetTitle(std::string title) {
    title_ = std::move(title);
    changed_.Emit();
}

// The unnamed flag is ignored here and in the setters like it; the change shows at once. A null
// item clears the place.
void NavigationItem::SetLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
    left_ = std::move(item);
    changed_.Emit();
}

void NavigationItem::SetRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
    right_ = std::move(item);
    changed_.Emit();
}

void NavigationItem::SetBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    changed_.Emit();
}

void NavigationItem::SetHidesBackButton(bool hides, bool) {
    hidesBack_ = hides;
    changed_.Emit();
}

NavigationBar::NavigationBar() : NavigationBar(Rect{0, 0, 320, kHeight}) {}

NavigationBar::NavigationBar(Rect frame) : View(frame), titleLabel_(std::make_shared<Label>()) {
    titleLabel_->SetFont(Font::BoldSystem(20));
    titleLabel_->SetTextAlignment(Alignment::Center);
    titleLabel_->SetTextColor(Color::White());
    titleLabel_->SetBackgroundColor(Color::Clear());
    AddSubview(titleLabel_);
}

void NavigationBar::SetItems(std::vector<std::shared_ptr<NavigationItem>> items, bool) {
    // Replaces the whole list with a single rebuild, where pushing items one by one would rebuild
    // for each.
    items_ = std::move(items);
    Refresh();
}

void NavigationBar::PushNavigationItem(std::shared_ptr<NavigationItem> item, bool) {
    if (!item) throw std::invalid_argument("PushNavigationItem: no item");
    items_.push_back(std::move(item));
    Refresh();
}

std::shared_ptr<NavigationItem> NavigationBar::PopNavigationItem(bool) {
    // Popping an empty bar is harmless and gives nullptr.
    if (items_.empty()) return nullptr;
    auto item = items_.back();
    items_.pop_back();
    Refresh();
    return item;
}

// The text comes from the item being returned to, not from the top one. Its own back button's
// title wins, then its title, then "Back". An item titled "Inbox" whose back button has an empty
// title therefore gives "Inbox".
std::string NavigationBar::BackButtonTitle() const {
    const auto* back = BackItem();
    if (!back) return {};
    if (back->BackBarButtonItem() && !back->BackBarButtonItem()->Title().empty())
        return back->BackBarButtonItem()->Title();
    return back->Title().empty() ? "Back" : back->Title();
}

// Matches by identity against the current buttons, so one replaced by an earlier Refresh gives
// nullptr. So does the back button, whose action is the bar's own.
BarButtonItem* NavigationBar::ItemForButton(const View* button) const {
    const auto* top = TopItem();
    if (!top || !button) return nullptr;
    if (leftButton_ && button == leftButton_.get()) return top->LeftBarButtonItem().get();
    if (rightButton_ && button == rightButton_.get()) return top->RightBarButtonItem().get();
    return nullptr;
}

// Rebuilds the buttons from nothing instead of updating them, so no state of the former top item
// can linger. Only the top item and its shown bar items are watched; a change to an item lower
// down is picked up by the next rebuild.
void NavigationBar::Refresh() {
    // Cleared first, or each rebuild would add its connections to those of the last.
    watched_.clear();
    for (auto* button : {&backButton_, &leftButton_, &rightButton_}) {
        if (*button) (*button)->RemoveFromSuperview();
        button->reset();
    }
    auto* top = TopItem();
    titleLabel_->SetText(top ? top->Title() : std::string());
    if (!top) return;
    watched_.emplace_back(top->Changed().Connect([this] { Refresh(); }));

    auto makeButton = [this](const std::string& title, bool enabled,
                             const std::shared_ptr<Image>& image = nullptr) {
        auto button = Button::Create(ButtonKind::Custom);
        button->SetTitle(title);
        button->SetImage(image);
        button->SetEnabled(enabled);
        AddSubview(button);
        return button;
    };
    // A left item takes the back button's place, whatever HidesBackButton says; that flag counts
    // only when there is no left item.
    if (auto item = top->LeftBarButtonItem()) {
        leftButton_ = makeButton(item->Title(), item->Enabled(), item->GetImage());
        // Held weakly so that the button does not keep the item alive; a tap after the item is
        // gone does nothing.
        std::weak_ptr<BarButtonItem> weakItem = item;
        leftButton_->AddTarget(ControlEvent::TouchUpInside, [weakItem](Object*) {
            if (auto i = weakItem.lock()) i->Click();
        });
        watched_.emplace_back(item->Changed().Connect([this] { Refresh(); }));
    } else if (BackItem() && !top->HidesBackButton()) {
        backButton_ = makeButton(BackButtonTitle(), true);
        backButton_->AddTarget(ControlEvent::TouchUpInside, [this](Object*) {
            // With a controller the pop must start there, since it removes the screen and then
            // pops this bar's item. Popping only the item would leave the bar one behind the
            // stack. A bar used alone pops itself.
            if (controller_) {
                controller_->PopViewController(true);
            } else {
                PopNavigationItem(true);
            }
        });
    }
    if (auto item = top->RightBarButtonItem()) {
        rightButton_ = makeButton(item->Title(), item->Enabled(), item->GetImage());
        std::weak_ptr<BarButtonItem> weakItem = item;
        rightButton_->AddTarget(ControlEvent::TouchUpInside, [weakItem](Object*) {
            if (auto i = weakItem.lock()) i->Click();
        });
        watched_.emplace_back(item->Changed().Connect([this] { Refresh(); }));
    }
    // The new buttons have no place, and the title's room is out of date, until this runs.
    LayoutSubviews();
}

// The offered size is ignored: the bar is as wide as its superview, or the screen when it has
// none, and its height is fixed.
Size NavigationBar::SizeThatFits(Size) const {
    double width = Superview() ? Superview()->Bounds().Width() : Screen::Main().Bounds().Width();
    return {width, kHeight};
}

void NavigationBar::LayoutSubviews() {
    Rect bounds = Bounds();
    auto place = [&](const std::shared_ptr<Button>& button, bool left) {
        if (!button) return;
        // A button with text is at least 50 wide. One with only an image gets the image's width
        // plus 16, but at least 36: an image 24 wide gives 40, one 10 wide gives 36.
        double width = std::max(50.0, button->SizeThatFits({}).width);
        if (auto image = button->CurrentImage(); image && button->CurrentTitle().empty())
            width = std::max(36.0, image->GetSize().width + 16);
        // Five points from its edge: in a bar 320 wide, a right button 50 wide starts at 265.
        double x = left ? 5 : bounds.Width() - width - 5;
        button->SetFrame({x, 7, width, 30});
    };
    place(backButton_, true);
    place(leftButton_, true);
    place(rightButton_, false);
    // The title stands in the middle of the bar; one too long for the middle moves aside into
    // the room its buttons leave, and only one wider than that room is cut.
    constexpr double kTitleGap = 8;
    // For a bar 320 wide with a left button ending at 65 and no right one, from is 73, to is 312
    // and the room is 239. A title 100 wide is centred at 110. One 200 wide would centre at 60, so
    // it moves to 73. One 300 wide is cut to 239 and also starts at 73.
    double from = kTitleGap;
    double to = bounds.Width() - kTitleGap;
    for (const auto* button : {&backButton_, &leftButton_}) {
        if (*button) from = std::max(from, (*button)->Frame().MaxX() + kTitleGap);
    }
    if (rightButton_) to = std::min(to, rightButton_->Frame().X() - kTitleGap);
    const double room = std::max(0.0, to - from);
    const double width = std::min(room, TextMetrics::Width(titleLabel_->Text(), titleLabel_->GetFont()));
    // The inner max keeps the upper bound from falling below the lower one when the buttons leave
    // no room, which std::clamp requires.
    const double x = std::clamp((bounds.Width() - width) / 2, from, std::max(from, to - width));
    titleLabel_->SetFrame({x, 0, width, bounds.Height()});
}

NavigationController::NavigationController() : bar_(std::make_shared<NavigationBar>()) {
    bar_->controller_ = this;
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : NavigationController() {
    // Goes through the ordinary push, so a null root throws.
    PushViewController(std::move(root), false);
}

NavigationController::~NavigationController() {
    // The bar's pointer back is raw and the bar is shared, so it may outlive the controller; a
    // later tap must not follow it.
    bar_->controller_ = nullptr;
    // Asked first because GetView would load a view just to tear it down. The container's layout
    // callback also captured this controller by raw pointer.
    if (IsViewLoaded()) {
        if (auto* container = dynamic_cast<ContainerView*>(GetView().get())) container->Detach();
    }
    for (auto& controller : stack_) ReleaseChild(*controller);
}

void NavigationController::LoadView() {
    auto container = std::make_shared<ContainerView>(Screen::Main().ApplicationFrame(), [this] { Layout(); });
    container->AddSubview(bar_);
    SetView(container);
}

void NavigationController::PrepareAppearance(bool appearing) {
    // Transition does nothing off screen, so pushes and pops made meanwhile reach the container
    // here.
    if (appearing) ShowTop();
}

void NavigationController::Layout() {
    // Hiding the bar may come before the view exists; the setting is kept in barHidden_ and
    // applied by a later layout.
    if (!IsViewLoaded()) return;
    auto& container = static_cast<ContainerView&>(*GetView());
    Rect bounds = container.Bounds();
    bar_->SetHidden(barHidden_);
    bar_->SetFrame({0, 0, bounds.Width(), NavigationBar::kHeight});
    double top = barHidden_ ? 0 : NavigationBar::kHeight;
    const auto& content = container.Content();
    content->SetFrame({0, top, bounds.Width(), bounds.Height() - top});
    auto* shown = TopViewController();
    // After off-screen changes the top screen may not be loaded or in the container yet. It is
    // then left alone, and ShowTop lays it out once it is in place.
    if (shown && shown->IsViewLoaded() && shown->GetView()->Superview() == content.get()) {
        shown->GetView()->SetFrame(content->Bounds());
    }
}

// Puts the top screen's view (loading it when needed) into the container, and takes out any
// other screen's view.
void NavigationController::ShowTop() {
    // The cast relies on LoadView, which makes the view a ContainerView.
    auto& container = static_cast<ContainerView&>(*GetView());
    auto* top = TopViewController();
    container.Show(top ? top->GetView() : nullptr);
    Layout();
    if (auto* tabs = GetTabBarController()) tabs->UpdateBottomBar();
}

std::vector<ViewController*> NavigationController::AppearanceChildren() const {
    // Only the top screen is listed; those beneath it are not on display.
    if (auto* top = TopViewController()) return {top};
    return {};
}

ViewController* NavigationController::VisibleViewController() const {
    auto* top = TopViewController();
    // A screen presented by the top one covers it and counts as the visible one.
    if (top && top->ModalViewController()) return top->ModalViewController();
    return top;
}

// Both screens hear that the change begins before the views are swapped, and that it has ended in
// a later run loop task. Either may be null, as on the first push, which has no screen to leave.
void NavigationController::Transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated,
                                      std::vector<std::shared_ptr<ViewController>> released) {
    if (!IsOnScreen()) return;       // off screen: the views change when the stack is next shown
    if (to) to->LoadVisibleViews();  // the new screen's lazy viewDidLoad comes first
    if (from) from->BeginAppearanceTransition(false, animated);
    if (to) to->BeginAppearanceTransition(true, animated);
    ShowTop();
    // Weak, so the posted task by itself keeps only the released screens alive. A screen gone by
    // then is skipped.
    std::weak_ptr<ViewController> weakFrom = from;
    std::weak_ptr<ViewController> weakTo = to;
    // The popped screens stay alive until their did-disappear has run.
    RunLoop::Main().Post([weakFrom, weakTo, released = std::move(released)] {
        if (auto f = weakFrom.lock()) f->EndAppearanceTransition();
        if (auto t = weakTo.lock()) t->EndAppearanceTransition();
    });
}

void NavigationController::PushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller) throw std::invalid_argument("PushViewController: no controller");
    // Checked before anything changes, so a refused push leaves the stack and the bar as they
    // were.
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
        throw std::logic_error("PushViewController: " + controller->ClassName() + " is already on the stack");
    }
    // Read before the push, after which the new screen is the last one.
    std::shared_ptr<ViewController> from = stack_.empty() ? nullptr : stack_.back();
    AdoptChild(*controller);
    stack_.push_back(controller);
    bar_->PushNavigationItem(controller->GetNavigationItem(), animated);
    Transition(from, controller, animated, {});
}

std::shared_ptr<ViewController> NavigationController::PopViewController(bool animated) {
    // The root screen is not popped: with one screen or none this returns nullptr and changes
    // nothing.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    bar_->PopNavigationItem(animated);
    Transition(popped, stack_.back(), animated, {popped});
    // Comes after Transition, so the screen is still a child when it is told that it begins to
    // disappear.
    ReleaseChild(*popped);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::PopToViewController(
    const ViewController* target, bool animated) {
    // A null target matches nothing, since pushes refuse null, and so throws like an unknown
    // screen.
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == target; });
    if (it == stack_.end())
        throw std::invalid_argument("PopToViewController: the screen is not on the stack");
    // Copied in stack order before the erase. With root, list, detail and edit on the stack and
    // list as the target, this holds detail and edit; edit is the screen that disappears and list
    // the one that appears. If the target is already on top, the result is empty and nothing
    // changes.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    if (popped.empty()) return popped;
    auto top = stack_.back();
    stack_.erase(it + 1, stack_.end());
    std::vector<std::shared_ptr<NavigationItem>> items;
    // The bar's items are derived again from the shortened stack and set together, so the bar
    // rebuilds once however many screens go.
    for (auto& controller : stack_) items.push_back(controller->GetNavigationItem());
    bar_->SetItems(std::move(items), animated);
    // Only the top screen disappears; the ones between were not on screen.
    Transition(top, stack_.back(), animated, popped);
    for (auto& controller : popped) ReleaseChild(*controller);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::PopToRootViewController(bool animated) {
    // Without this check front() would be called on an empty stack.
    if (stack_.empty()) return {};
    return PopToViewController(stack_.front().get(), animated);
}

void NavigationController::SetNavigationBarHidden(bool hidden, bool) {
    // The flag is stored even when no view is loaded, and the change is not animated.
    barHidden_ = hidden;
    Layout();
}

}  // namespace platform
