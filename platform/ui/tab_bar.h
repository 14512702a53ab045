#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"

namespace platform {

class TabBarController;

class TabBarControllerDelegate : public Object {
public:
    virtual bool ShouldSelectViewController(TabBarController& tabs, ViewController& controller);
    virtual void DidSelectViewController(TabBarController& tabs, ViewController& controller);
};

// The bar of tabs: one button per tab, in order.
class TabBar : public View {
public:
    static constexpr double kHeight = 49;
    TabBar();
    const std::vector<std::shared_ptr<Button>>& ItemViews() const { return itemViews_; }
    const std::vector<std::shared_ptr<TabBarItem>>& Items() const { return items_; }
    int SelectedIndex() const { return selected_; }
    void LayoutSubviews() override;
    void Draw(cairo_t* context, Rect rect) override;
    bool DrawsSubviews() const override { return false; }
    // "tabs: 1:Home *2:Settings* ..." with each tab's badge in parentheses.
    void Describe(ScreenDescription& out) override;

private:
    friend class TabBarController;
    void SetItems(std::vector<std::shared_ptr<TabBarItem>> items, TabBarController* owner);

    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<Button>> itemViews_;
    int selected_ = -1;
};

// Tabs of screens (the program's tabs are navigation stacks). Selecting by the program asks
// the delegate nothing; a person's tap asks ShouldSelect, then selects (re-tapping the selected
// tab pops its stack to the root), then tells DidSelect.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& ViewControllers() const { return controllers_; }
    void SetViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index);
    ViewController* SelectedViewController() const;
    void SetDelegate(std::shared_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    TabBarControllerDelegate* Delegate() const { return delegate_.get(); }
    const std::shared_ptr<TabBar>& GetTabBar() const { return tabBar_; }

    // A person tapped the tab.
    void TabTapped(int index);
    // Lays the tabs out again after the selected stack changed: the tab bar is hidden while a
    // screen pushed on it (above its root) hides the bottom bar.
    void UpdateBottomBar();
    bool BottomBarHidden() const;

    void LoadView() override;
    void DidReceiveMemoryWarning() override {}

protected:
    std::vector<ViewController*> AppearanceChildren() const override;
    void PrepareAppearance(bool appearing) override;

private:
    void Select(int index, bool animated);
    void ShowSelected();
    void Layout();

    std::vector<std::shared_ptr<ViewController>> controllers_;
    std::shared_ptr<TabBarControllerDelegate> delegate_;
    std::shared_ptr<TabBar> tabBar_;
    int selected_ = 0;
};

}  // namespace platform
