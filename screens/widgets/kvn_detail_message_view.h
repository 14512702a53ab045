#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/view_controller.h"

namespace application {

// A title and a scrollable text, filled by its opener before the push (the opener also sets the
// navigation title). Without content the text view keeps the nib's text.
class KVNDetailMessageView : public platform::ViewController {
public:
    KVNDetailMessageView();

    const std::string& Content() const { return content_; }
    void SetContent(std::string content) { content_ = std::move(content); }
    const std::string& MessageTitle() const { return messageTitle_; }
    void SetMessageTitle(std::string title) { messageTitle_ = std::move(title); }
    // 1 centred, 0 left.
    std::int32_t ContentAlignment() const { return contentAlignment_; }
    void SetContentAlignment(std::int32_t alignment) { contentAlignment_ = alignment; }

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TextView> memContent;
    std::shared_ptr<platform::ScrollView> scrollView;
    std::shared_ptr<platform::Label> lblTitle;

private:
    std::string content_;
    std::string messageTitle_;
    std::int32_t contentAlignment_ = 1;
};

// Tells the user that a function is not available here. The caller makes it with its own
// navigation stack and shows it in one go: MessageFunctionNotSupportView(*nav).Show().
class MessageFunctionNotSupportView : public KVNDetailMessageView {
public:
    explicit MessageFunctionNotSupportView(platform::NavigationController& navigation);
    // For the class registry only: a screen made by name has no stack to show itself on.
    MessageFunctionNotSupportView();

    platform::NavigationController* Navigation() const { return navigation_; }
    // Pushes the screen on the stack it was made with, animated.
    void Show();

private:
    platform::NavigationController* navigation_ = nullptr;
};

// The same as an expression: makes the screen for the stack and shows it.
void ShowFunctionNotSupported(platform::NavigationController& navigation);

}  // namespace application
