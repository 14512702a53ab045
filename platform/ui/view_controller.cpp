/*
 * Loads a screen's view on first use, steps the screen through its appearance states and shows one
 * screen over another. A transition has two halves: BeginAppearanceTransition runs the
 * will-callbacks at once, a container before its AppearanceChildren, and EndAppearanceTransition,
 * posted to the main run loop, runs the did-callbacks in the same order. Modal presentation drives
 * both halves on the root controller being covered or uncovered. A registry of raw pointers, kept
 * by the constructor and destructor, lets LiveControllers find the controllers.
 */
#include "platform/ui/view_controller.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation.h"
#include "platform/ui/nib_loader.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

// A function-local static, so the list exists by the time the first controller registers. The
// pointers own nothing.
std::vector<ViewController*>& Live() {
    static std::vector<ViewController*> live;
    return live;
}

}  // namespace

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {
    Live().push_back(this);
}

ViewController::~ViewController() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The view can outlive this controller through another shared_ptr, so its back pointer is
    // cleared, unless another controller has taken the view since.
    if (view_ && view_->owningController_ == this) view_->owningController_ = nullptr;
}

std::shared_ptr<View> ViewController::GetView() {
    if (view_) return view_;
    // A LoadView that calls GetView would recurse without end; the flag turns that into a
    // logic_error.
    if (loadingView_) throw std::logic_error(ClassName() + ": its view was asked for while it loads");
    loadingView_ = true;
    try {
        LoadView();
    } catch (...) {
        // Reset so that a later call can try the load again instead of reporting a nested one.
        loadingView_ = false;
        throw;
    }
    loadingView_ = false;
    if (!view_) throw NibError(ClassName() + ": loading gave no view (the nib must connect the view outlet)");
    // view_ is set and loadingView_ cleared by now, so ViewDidLoad may call GetView itself.
    ViewDidLoad();
    return view_;
}

void ViewController::SetView(std::shared_ptr<View> view) {
    // Unlinking comes before linking, so setting the same view again still ends with the link in
    // place.
    if (view_ && view_->owningController_ == this) view_->owningController_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->owningController_ = this;
}

void ViewController::LoadView() {
    if (!nibName_.empty()) {
        NibLoader::Load(nibName_, *this);
        return;
    }
    SetView(std::make_shared<View>(Screen::Main().ApplicationFrame()));
}

void ViewController::DidReceiveMemoryWarning() {
    if (!view_ || view_->GetWindow()) return;
    // With view_ empty, the next GetView loads again, so ViewDidLoad can run more than once in a
    // controller's life.
    SetView(nullptr);
    ViewDidUnload();
}

void ViewController::SetTitle(std::string title) {
    title_ = std::move(title);
    GetNavigationItem()->SetTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::GetNavigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::GetTabBarItem() {
    // Takes the title as it is at this first request; SetTitle above updates the navigation item,
    // not this one.
    if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_, nullptr, 0);
    return tabBarItem_;
}

NavigationController* ViewController::GetNavigationController() const {
    // Starts at the parent, so a navigation controller never finds itself. A presented screen has
    // its presenter as parent_, so the search climbs on through it.
    for (const ViewController* c = parent_; c; c = c->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(const_cast<ViewController*>(c))) return nav;
    }
    return nullptr;
}

TabBarController* ViewController::GetTabBarController() const {
    for (const ViewController* c = parent_; c; c = c->parent_) {
        if (auto* tabs = dynamic_cast<TabBarController*>(const_cast<ViewController*>(c))) return tabs;
    }
    return nullptr;
}

ViewController* ViewController::RootController() {
    ViewController* root = this;
    while (root->parent_) root = root->parent_;
    return root;
}

void ViewController::BeginAppearanceTransition(bool appearing, bool animated) {
    lastAnimated_ = animated;
    if (appearing) {
        // A second begin in the same direction stops here and the children are not told either.
        // Disappearing counts as off screen, so a screen can turn back to Appearing before its end
        // half has run.
        if (IsOnScreen()) return;
        GetView();
        appearance_ = AppearanceState::Appearing;
        ViewWillAppear(animated);
    } else {
        if (!IsOnScreen()) return;
        appearance_ = AppearanceState::Disappearing;
        ViewWillDisappear(animated);
    }
    PrepareAppearance(appearing);
    for (auto* child : AppearanceChildren()) child->BeginAppearanceTransition(appearing, animated);
}

void ViewController::LoadVisibleViews() {
    GetView();
    for (auto* child : AppearanceChildren()) child->LoadVisibleViews();
}

void ViewController::EndAppearanceTransition() {
    // The state picks the callback, not the caller. If a disappear and then an appear begin before
    // the run loop turns, two ends are posted: the first finds Appearing and runs ViewDidAppear,
    // the second finds Appeared and returns, and ViewDidDisappear is not called.
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        ViewDidAppear(lastAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        ViewDidDisappear(lastAnimated_);
    } else {
        return;
    }
    for (auto* child : AppearanceChildren()) child->EndAppearanceTransition();
}

namespace {

void EndLater(const std::shared_ptr<ViewController>& controller) {
    // Weak, so a waiting end half does not keep the controller alive; if it is gone by then,
    // nothing runs.
    std::weak_ptr<ViewController> weak = controller;
    RunLoop::Main().Post([weak] {
        if (auto c = weak.lock()) c->EndAppearanceTransition();
    });
}

// The controller must already be owned by a shared_ptr, or shared_from_this throws.
std::shared_ptr<ViewController> Shared(ViewController& controller) {
    return std::static_pointer_cast<ViewController>(controller.shared_from_this());
}

}  // namespace

void ViewController::AppearOnScreen() {
    BeginAppearanceTransition(true, false);
    EndLater(Shared(*this));
}

void ViewController::DisappearFromScreen() {
    BeginAppearanceTransition(false, false);
    EndLater(Shared(*this));
}

void ViewController::PresentModalViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller) throw std::invalid_argument("PresentModalViewController: no controller");
    if (modal_) throw std::logic_error(ClassName() + " already presents a screen");
    auto* window = Window::KeyWindow();
    if (!window) throw std::logic_error("PresentModalViewController: no key window");
    modal_ = controller;
    controller->presenter_ = this;
    controller->parent_ = this;
    auto view = controller->GetView();  // the new screen's lazy viewDidLoad comes first
    auto* root = RootController();
    auto covered = Shared(*root);
    root->BeginAppearanceTransition(false, animated);
    // A root already Disappeared, as under an earlier modal screen, is left unchanged by the begin
    // and has no end to post.
    if (root->Appearance() == AppearanceState::Disappearing) EndLater(covered);
    view->SetFrame(Screen::Main().ApplicationFrame());
    window->AddSubview(view);  // appears through the window
}

void ViewController::DismissModalViewController(bool animated) {
    // When A presents B, a call on A finds modal_ set and a call on B falls back to presenter_, so
    // both dismiss B. If B presents C in turn, a call on B dismisses C.
    ViewController* presenter = modal_ ? this : presenter_;
    if (!presenter || !presenter->modal_) return;
    // A shared copy, since modal_ is reset below while the screen's back pointers still have to be
    // cleared.
    auto presented = presenter->modal_;
    auto* root = presenter->RootController();
    auto uncovered = Shared(*root);
    if (presented->view_) presented->view_->RemoveFromSuperview();  // disappears through the window
    presenter->modal_.reset();
    presented->presenter_ = nullptr;
    presented->parent_ = nullptr;
    if (root->GetView()->GetWindow()) {
        root->BeginAppearanceTransition(true, animated);
        EndLater(uncovered);
    }
    // Keeps the presented screen until its did-disappear has run.
    RunLoop::Main().Post([presented] {});
}

std::vector<std::shared_ptr<ViewController>> ViewController::LiveControllers() {
    std::vector<std::shared_ptr<ViewController>> controllers;
    for (auto* controller : Live()) {
        // A controller not owned by a shared_ptr, or already being destroyed, is still listed but
        // locks to null and is left out.
        auto weak = controller->weak_from_this();
        if (auto shared = weak.lock())
            controllers.push_back(std::static_pointer_cast<ViewController>(shared));
    }
    return controllers;
}

}  // namespace platform
