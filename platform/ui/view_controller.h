#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/runtime/signal.h"
#include "platform/ui/view.h"

namespace platform {

class NavigationController;
class NavigationItem;
class TabBarController;

// A tab's title, picture and tag.
class TabBarItem : public Object {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::shared_ptr<Image> image, int tag)
        : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<Image>& GetImage() const { return image_; }
    void SetImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    const std::string& BadgeValue() const { return badge_; }
    void SetBadgeValue(std::string badge) { badge_ = std::move(badge); }

private:
    std::string title_;
    std::shared_ptr<Image> image_;
    int tag_ = 0;
    std::string badge_;
};

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// A screen: a view loaded on first use (from the nib named at construction, else a plain view),
// the appearance callbacks, its place in navigation and tab containers, and modal presentation.
//
// Appearance follows UIKit's order: the view is loaded (ViewDidLoad) when first needed, the
// will-callbacks come at once, the did-callbacks after the transition on the run loop.
class ViewController : public Object {
public:
    explicit ViewController(std::string nibName = {});
    ~ViewController() override;

    const std::string& NibName() const { return nibName_; }
    // Loads the view when it is not loaded yet (LoadView, then ViewDidLoad).
    std::shared_ptr<View> GetView();
    bool IsViewLoaded() const { return view_ != nullptr; }
    void SetView(std::shared_ptr<View> view);

    // Default: loads the nib with this controller as owner (binding its outlets, "view" among
    // them), else makes a plain view of the application frame.
    virtual void LoadView();
    virtual void ViewDidLoad() {}
    virtual void ViewWillAppear(bool animated) { (void)animated; }
    virtual void ViewDidAppear(bool animated) { (void)animated; }
    virtual void ViewWillDisappear(bool animated) { (void)animated; }
    virtual void ViewDidDisappear(bool animated) { (void)animated; }
    virtual void ViewDidUnload() {}
    // Default: releases the view when it is not in a window, then ViewDidUnload.
    virtual void DidReceiveMemoryWarning();
    // Asked when a field of this screen takes the keyboard; the view above the keyboard.
    virtual std::shared_ptr<View> InputAccessoryView() { return nullptr; }

    const std::string& Title() const { return title_; }
    // Also the title of the navigation item.
    virtual void SetTitle(std::string title);
    const std::shared_ptr<NavigationItem>& GetNavigationItem();
    const std::shared_ptr<TabBarItem>& GetTabBarItem();
    void SetTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

    // When set before the screen is pushed, the tab bar is hidden while it is on its stack.
    bool HidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void SetHidesBottomBarWhenPushed(bool hides) { hidesBottomBar_ = hides; }

    ViewController* ParentViewController() const { return parent_; }
    // The nearest navigation controller holding this screen.
    NavigationController* GetNavigationController() const;
    TabBarController* GetTabBarController() const;

    // Shows the controller over the whole screen; the screens under it disappear.
    void PresentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Called on the presenter or on the presented screen.
    void DismissModalViewController(bool animated);
    ViewController* ModalViewController() const { return modal_.get(); }
    ViewController* PresentingViewController() const { return presenter_; }

    AppearanceState Appearance() const { return appearance_; }
    bool IsOnScreen() const {
        return appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared;
    }

    // Container plumbing: a will-callback now (loading the view first when appearing), the
    // did-callback at EndAppearanceTransition. Forwarded to AppearanceChildren.
    void BeginAppearanceTransition(bool appearing, bool animated);
    void EndAppearanceTransition();
    // Loads this view and, down the containers, the views that will be visible with it, so that
    // their ViewDidLoad comes before any will-callback of a transition.
    void LoadVisibleViews();
    // Begin now and End on the run loop (a view entering or leaving the screen).
    void AppearOnScreen();
    void DisappearFromScreen();

    // Every controller alive, for memory warnings.
    static std::vector<std::shared_ptr<ViewController>> LiveControllers();

protected:
    // The children whose appearance follows this controller's (a container's visible ones).
    virtual std::vector<ViewController*> AppearanceChildren() const { return {}; }
    // A container puts its visible child's view in place before the children are told.
    virtual void PrepareAppearance(bool appearing) { (void)appearing; }
    void AdoptChild(ViewController& child) { child.parent_ = this; }
    void ReleaseChild(ViewController& child) {
        if (child.parent_ == this) child.parent_ = nullptr;
    }
    // The controller whose root view sits in the window (the outermost container).
    ViewController* RootController();

private:
    std::string nibName_;
    std::string title_;
    std::shared_ptr<View> view_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    ViewController* parent_ = nullptr;
    std::shared_ptr<ViewController> modal_;
    ViewController* presenter_ = nullptr;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool lastAnimated_ = false;
    bool hidesBottomBar_ = false;
    bool loadingView_ = false;
};

}  // namespace platform
