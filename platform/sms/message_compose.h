#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace platform {

class MessageComposeViewController;

// The outcomes the composer reports.
enum class MessageComposeResult : int { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeViewControllerDelegate : public Object {
public:
    // messageComposeViewController:didFinishWithResult:
    virtual void MessageComposeViewControllerDidFinishWithResult(MessageComposeViewController& controller,
                                                                 int result) = 0;
};

// What inspection keeps of a composer that was shown.
struct SmsRecord {
    std::vector<std::string> recipients;
    std::string body;
    // How the person finished it (a MessageComposeResult value); -1 while it is up.
    int result = -1;
};

class NavigationBar;
class Label;
class TextView;

// The system's text-message composer, as a model: whether the device can send texts is set by
// the test or the terminal; a presented composer is recorded; the person's "send" or "cancel"
// (UserFinish, with the result the test chose) goes to the delegate, which dismisses it.
class MessageComposeViewController : public ViewController {
public:
    MessageComposeViewController();
    ~MessageComposeViewController() override;

    static bool CanSendText();
    static void SetCanSendText(bool canSend);

    const std::string& Body() const { return body_; }
    void SetBody(std::string body) { body_ = std::move(body); }
    const std::vector<std::string>& Recipients() const { return recipients_; }
    void SetRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    // The composer keeps its delegate alive as long as itself.
    MessageComposeViewControllerDelegate* MessageComposeDelegate() const { return delegate_.get(); }
    void SetMessageComposeDelegate(std::shared_ptr<MessageComposeViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The composer's own screen: a bar with its cancel and send buttons (a person's tap finishes
    // it with that result), the recipients and the body, which the person may edit.
    void LoadView() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;

    // The person ends the composer with a result (the platform's compose result code).
    void UserFinish(int result);

    // The composers that came on the screen, in order; the one up now, if any.
    static const std::vector<SmsRecord>& ComposedMessages();
    static MessageComposeViewController* Current();
    // Forgets the record and sets "can send" back to true (tests).
    static void Reset();

private:
    std::string body_;
    std::vector<std::string> recipients_;
    std::shared_ptr<MessageComposeViewControllerDelegate> delegate_;
    bool recorded_ = false;
    std::size_t record_ = 0;
    std::shared_ptr<Label> recipientsLabel_;
    std::shared_ptr<TextView> bodyView_;
};

// The person finishes the composer on the screen with the result; throws UserInputError when
// no composer is up.
void UserFinishMessageCompose(MessageComposeResult result);

}  // namespace platform
