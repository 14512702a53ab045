#include "platform/sms/message_compose.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<bool>& CanSend() {
    static std::atomic<bool> canSend{true};
    return canSend;
}

std::vector<SmsRecord>& Records() {
    static std::vector<SmsRecord> records;
    return records;
}

MessageComposeViewController*& CurrentComposer() {
    static MessageComposeViewController* current = nullptr;
    return current;
}

}  // namespace

MessageComposeViewController::MessageComposeViewController() = default;

MessageComposeViewController::~MessageComposeViewController() {
    if (CurrentComposer() == this) CurrentComposer() = nullptr;
}

bool MessageComposeViewController::CanSendText() { return CanSend(); }
void MessageComposeViewController::SetCanSendText(bool canSend) { CanSend() = canSend; }

void MessageComposeViewController::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    CurrentComposer() = this;
    if (!recorded_) {
        recorded_ = true;
        Records().push_back({recipients_, body_});
    }
}

void MessageComposeViewController::UserFinish(int result) {
    // The delegate may dismiss (and so release) the composer: keep it alive for the call.
    auto self = std::static_pointer_cast<MessageComposeViewController>(shared_from_this());
    if (CurrentComposer() == this) CurrentComposer() = nullptr;
    if (delegate_) delegate_->MessageComposeViewControllerDidFinishWithResult(*this, result);
}

const std::vector<SmsRecord>& MessageComposeViewController::ComposedMessages() { return Records(); }

MessageComposeViewController* MessageComposeViewController::Current() { return CurrentComposer(); }

void MessageComposeViewController::Reset() {
    Records().clear();
    CurrentComposer() = nullptr;
    CanSend() = true;
}

}  // namespace platform
