#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/signal.h"
#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"

namespace platform {

enum class BarButtonStyle : int { Plain = 0, Bordered = 1, Done = 2 };

// A button of a navigation bar. A person's click raises Clicked while it is enabled.
class BarButtonItem : public Object {
public:
    explicit BarButtonItem(std::string title = {}, BarButtonStyle style = BarButtonStyle::Bordered);
    // A button showing a picture instead of a title.
    explicit BarButtonItem(std::shared_ptr<Image> image, BarButtonStyle style = BarButtonStyle::Bordered);

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    const std::shared_ptr<Image>& GetImage() const { return image_; }
    void SetImage(std::shared_ptr<Image> image);
    BarButtonStyle Style() const { return style_; }
    void SetStyle(BarButtonStyle style) { style_ = style; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    Signal<Object*>& Clicked() { return clicked_; }
    // What its button on a bar does when tapped.
    void Click();
    Signal<>& Changed() { return changed_; }

private:
    std::string title_;
    std::shared_ptr<Image> image_;
    BarButtonStyle style_;
    bool enabled_ = true;
    int tag_ = 0;
    Signal<Object*> clicked_;
    Signal<> changed_;
};

// What a navigation bar shows for one screen.
class NavigationItem : public Object {
public:
    explicit NavigationItem(std::string title = {}) : title_(std::move(title)) {}

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    const std::shared_ptr<BarButtonItem>& LeftBarButtonItem() const { return left_; }
    void SetLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::shared_ptr<BarButtonItem>& RightBarButtonItem() const { return right_; }
    void SetRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    // The button that screens pushed above this one show to come back.
    const std::shared_ptr<BarButtonItem>& BackBarButtonItem() const { return back_; }
    void SetBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool HidesBackButton() const { return hidesBack_; }
    void SetHidesBackButton(bool hides, bool animated = false);

    Signal<>& Changed() { return changed_; }

private:
    std::string title_;
    std::shared_ptr<BarButtonItem> left_;
    std::shared_ptr<BarButtonItem> right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBack_ = false;
    Signal<> changed_;
};

// A bar of navigation items: the top item's title and buttons, and a back button for the item
// under it. A navigation controller owns one; a screen may also make a standalone one.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    NavigationBar();
    explicit NavigationBar(Rect frame);

    Color TintColor() const { return tint_; }
    void SetTintColor(Color color) { tint_ = color; }
    const std::vector<std::shared_ptr<NavigationItem>>& Items() const { return items_; }
    void SetItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
    void PushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated = false);
    std::shared_ptr<NavigationItem> PopNavigationItem(bool animated = false);
    NavigationItem* TopItem() const { return items_.empty() ? nullptr : items_.back().get(); }
    NavigationItem* BackItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }

    // The buttons the bar shows now (nullptr when absent).
    const std::shared_ptr<Button>& BackButtonView() const { return backButton_; }
    const std::shared_ptr<Button>& LeftButtonView() const { return leftButton_; }
    const std::shared_ptr<Button>& RightButtonView() const { return rightButton_; }
    const std::shared_ptr<Label>& TitleLabel() const { return titleLabel_; }
    // The back button's text: the back item's own back button title, else its title, else "Back".
    std::string BackButtonTitle() const;
    // The bar button item a bar button view stands for (nullptr for the back button).
    BarButtonItem* ItemForButton(const View* button) const;

    Size SizeThatFits(Size size) const override;
    void LayoutSubviews() override;
    bool ReadsFirst() const override { return true; }
    void Draw(cairo_t* context, Rect rect) override;
    // "== back left title right ==", then the views a screen placed in the bar.
    void Describe(ScreenDescription& out) override;

private:
    friend class NavigationController;
    void Refresh();

    Color tint_ = Color::FromRgb(109, 132, 162);
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<Button> leftButton_;
    std::shared_ptr<Button> rightButton_;
    std::shared_ptr<Label> titleLabel_;
    std::vector<ScopedConnection> watched_;
    NavigationController* controller_ = nullptr;
};

// A stack of screens with a navigation bar above the top one.
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    void PushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Returns the popped screen; the root is never popped.
    std::shared_ptr<ViewController> PopViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> PopToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> PopToViewController(const ViewController* controller,
                                                                     bool animated);
    const std::vector<std::shared_ptr<ViewController>>& ViewControllers() const { return stack_; }
    ViewController* TopViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    ViewController* RootViewController() const { return stack_.empty() ? nullptr : stack_.front().get(); }
    // The top screen, or the screen presented modally over it.
    ViewController* VisibleViewController() const;

    const std::shared_ptr<NavigationBar>& GetNavigationBar() const { return bar_; }
    bool NavigationBarHidden() const { return barHidden_; }
    void SetNavigationBarHidden(bool hidden, bool animated = false);

    void LoadView() override;
    void DidReceiveMemoryWarning() override {}

protected:
    std::vector<ViewController*> AppearanceChildren() const override;
    void PrepareAppearance(bool appearing) override;

private:
    void Layout();
    void ShowTop();
    void Transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool animated, std::vector<std::shared_ptr<ViewController>> released);

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
};

}  // namespace platform
