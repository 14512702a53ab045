#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sms/message_compose.h"
#include "platform/ui/view_controller.h"

namespace kavrin::pova::common {

// Closes the composer when the person is done and tells the outcome in a short alert.
// Registered with the platform under its namespace-qualified name.
class KVNMessageComposeViewControllerDelegate : public platform::MessageComposeViewControllerDelegate {
public:
    static constexpr std::string_view kRegisteredName =
        "Kavrin.Pova.Common.KVNMessageComposeViewControllerDelegate";
    static constexpr std::string_view kSelector = "messageComposeViewController:didFinishWithResult:";

    KVNMessageComposeViewControllerDelegate();

    // Shown when sending failed, when the person cancelled (an empty text shows nothing),
    // when the message went.
    std::string FailedText;
    std::string CancelledText;
    std::string SentText;

    void MessageComposeViewControllerDidFinishWithResult(platform::MessageComposeViewController& controller,
                                                         int result) override;
};

// Hands a prepared text message to the platform's composer.
class SmsHelper {
public:
    SmsHelper() = delete;
    // Opens the composer, presented from the host's parent, with the recipients (the comma
    // separated text, empty pieces dropped) and the text. Where the device cannot send text
    // messages nothing opens and nothing is shown.
    static void Send(platform::ViewController& host, std::string_view recipients, std::string_view message);
    static std::vector<std::string> SplitRecipients(std::string_view recipients);
};

}  // namespace kavrin::pova::common
