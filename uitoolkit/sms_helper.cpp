/*
 * Sends a text message through the platform's composer and reports how it ended. Send checks that
 * the device can text, fills the composer, attaches a delegate and presents it, then returns
 * without waiting. The outcome arrives later in the delegate, which closes the composer and picks
 * the alert from the result code.
 */
#include "uitoolkit/sms_helper.h"

#include "platform/runtime/class_registry.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

// CancelledText stays empty, so a cancelled message closes silently unless someone sets that text.
KVNMessageComposeViewControllerDelegate::KVNMessageComposeViewControllerDelegate()
    : FailedText(texts::kSmsFailedText), SentText(texts::kSmsSentText) {}

void KVNMessageComposeViewControllerDelegate::MessageComposeViewControllerDidFinishWithResult(
    platform::MessageComposeViewController& controller, int result) {
    // Dismissal comes before the switch so that a result code without a case still closes the
    // composer.
    controller.DismissModalViewController(true);
    switch (result) {
        case 0:
            if (!CancelledText.empty()) MessageHelper::Show({}, CancelledText, texts::kSmsAlertButton);
            break;
        case 1:
            MessageHelper::Show(texts::kSmsAlertTitle, SentText, texts::kSmsAlertButton);
            break;
        case 2:
            MessageHelper::Show(texts::kSmsAlertTitle, FailedText, texts::kSmsAlertButton);
            break;
        default:
            break;
    }
}

std::vector<std::string> SmsHelper::SplitRecipients(std::string_view recipients) {
    std::vector<std::string> pieces;
    while (true) {
        std::size_t comma = recipients.find(',');
        std::string_view piece = recipients.substr(0, comma);
        if (!piece.empty()) pieces.emplace_back(piece);
        // The last piece has no comma after it. Without this exit, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (comma == std::string_view::npos) break;
        recipients.remove_prefix(comma + 1);
    }
    return pieces;
}

void SmsHelper::Send(platform::ViewController& host, std::string_view recipients, std::string_view message) {
    auto composer = std::make_shared<platform::MessageComposeViewController>();
    if (!platform::MessageComposeViewController::CanSendText()) {
        // Prepared for the record, silenced on purpose: the device simply has no texting.
        MessageHelper::Show(
            MessageHelper::SilencedTitle(),
            std::string(recipients) + std::string(texts::kSmsUnavailableSeparator) + std::string(message),
            texts::kSmsUnavailableButton);
        return;
    }
    composer->SetBody(std::string(message));
    composer->SetRecipients(SplitRecipients(recipients));
    // Send keeps no reference to the delegate; whoever wants other texts reaches it through the
    // composer, before the person finishes.
    composer->SetMessageComposeDelegate(std::make_shared<KVNMessageComposeViewControllerDelegate>());
    // Callers pass screens that have a parent; one without is presented from itself.
    platform::ViewController* presenter = host.ParentViewController() ? host.ParentViewController() : &host;
    presenter->PresentModalViewController(composer, true);
}

}  // namespace kavrin::pova::common
