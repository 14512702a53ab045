#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/signal.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace platform {

// What inspection keeps of an alert that was shown.
struct AlertRecord {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

// A modal alert. Show puts it on the screen once the current event has finished, in a window
// above the others that takes every touch while it is up. A person's button press raises
// Clicked, then WillDismiss, and Dismissed after it went away (on the run loop); a dismissal
// by the program raises WillDismiss and Dismissed only. The platform keeps a shown alert alive
// until it is dismissed. Programs may add their own subviews.
//
// It comes up as tall as its title, message and buttons need, with the message's last line a
// fixed gap above the buttons (up to the screen's height, where a longer message ends in "…").
// An alert holding views of the program (added before it comes up, or by a subclass that
// AddsViewsWhenDrawn) keeps that gap under the lowest of them too, and is at least as tall as
// alerts were before they fitted their texts (110 points without buttons, 44 more for their
// row, 44 for each row past the second button): the room such views were placed in.
//
// One alert is on the screen at a time, as on the phone: the newest one comes up over the one
// that was up, which leaves the screen (not drawn, not tappable, still Visible) and comes back
// when every alert shown after it has gone. The alerts waiting so come back newest first.
class AlertView : public View {
public:
    AlertView(std::string title = {}, std::string message = {}, std::string cancelButtonTitle = {},
              std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Message() const { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    int AddButton(std::string title);
    int NumberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    std::string ButtonTitleAtIndex(int index) const;
    // -1 when there is none.
    int CancelButtonIndex() const { return cancelIndex_; }
    void SetCancelButtonIndex(int index) { cancelIndex_ = index; }

    void Show();
    void DismissWithClickedButtonIndex(int index, bool animated);
    // Shown and not dismissed: on the screen, or waiting under a newer alert.
    bool Visible() const { return visible_; }
    // Shown and not yet on the screen.
    bool Pending() const { return pending_; }

    Signal<int>& Clicked() { return clicked_; }
    Signal<int>& WillDismiss() { return willDismiss_; }
    Signal<int>& Dismissed() { return dismissed_; }

    // The buttons on the alert while it is up, by index.
    const std::vector<std::shared_ptr<Button>>& ButtonViews() const { return buttonViews_; }
    // Where the buttons begin on the alert drawn `height` tall (that height when none are up):
    // the message, and any view the program adds, go above it.
    double ButtonsTop(double height) const;
    // A person pressed a button.
    void ButtonPressed(int index);

    void Draw(cairo_t* context, Rect rect) override;
    // "!! title: message", the views the program added, then the buttons by index.
    void Describe(ScreenDescription& out) override;
    // Where the last line of the title and message ends, from the top of the alert `width` wide,
    // as Draw lays them out.
    double TextBottom(double width) const;

    // The alert on the screen now (none or one).
    static std::vector<std::shared_ptr<AlertView>> VisibleAlerts();
    // Every alert that came on the screen, in order.
    static const std::vector<AlertRecord>& ShownAlerts();
    // Takes every alert off the screen without events and forgets the record (tests).
    static void Reset();

protected:
    // A subclass that adds views of its own when it is first drawn, after the alert was laid
    // out, says so: the alert keeps the room for them.
    virtual bool AddsViewsWhenDrawn() const { return false; }

private:
    void Present();
    void Dismiss(int index);
    void Layout();
    // Puts the alert's window on the screen (drawing the alert once) or takes it off.
    void PutOnScreen();
    void TakeOffScreen();
    // The subviews the program added: all but the buttons.
    std::vector<std::shared_ptr<View>> ProgramViews() const;

    std::string title_;
    std::string message_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    bool visible_ = false;
    bool pending_ = false;
    std::shared_ptr<Window> window_;
    std::vector<std::shared_ptr<Button>> buttonViews_;
    Signal<int> clicked_;
    Signal<int> willDismiss_;
    Signal<int> dismissed_;
};

}  // namespace platform
