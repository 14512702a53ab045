/*
 * Simulates the phone's text message composer: it builds the screen, tracks the composer now
 * showing and records what was composed, without sending anything itself. A record is added when
 * the composer first appears and completed in UserFinish, which the two bar buttons and
 * UserFinishMessageCompose both reach. UserFinish then tells the delegate, which is the one to
 * dismiss the composer. The send setting, the records and the current composer are shared by the
 * whole process until Reset.
 */
#include "platform/sms/message_compose.h"

#include <atomic>

#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

// A static inside a function is made on first use, so it is ready even for code that runs during
// static initialisation.
std::atomic<bool>& CanSend() {
    static std::atomic<bool> canSend{true};
    return canSend;
}

std::vector<SmsRecord>& Records() {
    static std::vector<SmsRecord> records;
    return records;
}

// Returns a reference, so callers can assign to it. The pointer owns nothing and is cleared by
// UserFinish, the destructor and Reset.
MessageComposeViewController*& CurrentComposer() {
    static MessageComposeViewController* current = nullptr;
    return current;
}

}  // namespace

MessageComposeViewController::MessageComposeViewController() = default;

MessageComposeViewController::~MessageComposeViewController() {
    // Compared first, because a newer composer may have taken the place since. Without the
    // clearing, Current() could return a destroyed object.
    if (CurrentComposer() == this) CurrentComposer() = nullptr;
}

bool MessageComposeViewController::CanSendText() {
    return CanSend();
}
void MessageComposeViewController::SetCanSendText(bool canSend) {
    CanSend() = canSend;
}

namespace {

// The composer's texts, as the phone shows them in its Simplified Chinese setting.
constexpr const char* kComposerTitle = "新信息";
constexpr const char* kCancelTitle = "取消";
constexpr const char* kSendTitle = "发送";
constexpr const char* kRecipientsCaption = "收件人: ";

// Two recipients "1" and "2" give "1, 2"; an empty list gives an empty string.
std::string JoinRecipients(const std::vector<std::string>& recipients) {
    std::string text;
    for (const auto& recipient : recipients) text += (text.empty() ? "" : ", ") + recipient;
    return text;
}

}  // namespace

void MessageComposeViewController::LoadView() {
    auto root = std::make_shared<View>(Screen::Main().ApplicationFrame());
    root->SetBackgroundColor(Color::White());
    auto bar = std::make_shared<NavigationBar>(Rect{0, 0, root->Frame().Width(), NavigationBar::kHeight});
    auto item = std::make_shared<NavigationItem>(kComposerTitle);
    auto cancel = std::make_shared<BarButtonItem>(kCancelTitle);
    auto send = std::make_shared<BarButtonItem>(kSendTitle, BarButtonStyle::Done);
    // The buttons belong to the view, which the controller owns. A strong reference in their
    // handlers would form a cycle and keep the composer alive for good.
    std::weak_ptr<Object> weak = weak_from_this();
    auto finish = [weak](MessageComposeResult result) {
        if (auto self = weak.lock())
            static_cast<MessageComposeViewController*>(self.get())->UserFinish(static_cast<int>(result));
    };
    cancel->Clicked().Connect([finish](Object*) { finish(MessageComposeResult::Cancelled); });
    send->Clicked().Connect([finish](Object*) { finish(MessageComposeResult::Sent); });
    item->SetLeftBarButtonItem(cancel);
    item->SetRightBarButtonItem(send);
    bar->PushNavigationItem(item);
    root->AddSubview(bar);
    recipientsLabel_ =
        std::make_shared<Label>(Rect{10, NavigationBar::kHeight + 8, root->Frame().Width() - 20, 24});
    recipientsLabel_->SetFont(Font::System(15));
    root->AddSubview(recipientsLabel_);
    bodyView_ =
        std::make_shared<TextView>(Rect{10, NavigationBar::kHeight + 40, root->Frame().Width() - 20, 160});
    bodyView_->SetFont(Font::System(15));
    bodyView_->GetLayer().SetCornerRadius(8);
    bodyView_->SetBackgroundColor(Color::FromRgb(235, 240, 245));
    // Keeps body_ in step with the person's typing, so UserFinish records the edited text.
    bodyView_->Changed().Connect([this] { body_ = bodyView_->Text(); });
    root->AddSubview(bodyView_);
    SetView(root);
}

void MessageComposeViewController::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    // What the program set before presenting it.
    if (recipientsLabel_) recipientsLabel_->SetText(kRecipientsCaption + JoinRecipients(recipients_));
    if (bodyView_) bodyView_->SetText(body_);
}

void MessageComposeViewController::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    CurrentComposer() = this;
    // A composer can appear more than once but gets a single record.
    if (!recorded_) {
        recorded_ = true;
        // The index is taken before the push: with two records present it is 2, the place of the
        // new one. An index stays usable when the vector grows and moves its elements, where a
        // pointer would not.
        record_ = Records().size();
        Records().push_back({recipients_, body_});
    }
}

void MessageComposeViewController::UserFinish(int result) {
    // The delegate may dismiss (and so release) the composer: keep it alive for the call.
    auto self = std::static_pointer_cast<MessageComposeViewController>(shared_from_this());
    // Cleared before the delegate is called, so code run from there no longer finds this composer
    // as the current one.
    if (CurrentComposer() == this) CurrentComposer() = nullptr;
    // Reset may have emptied the records while the composer was open, and the index would then be
    // out of range.
    if (recorded_ && record_ < Records().size()) {
        Records()[record_].body = body_;  // as the person left it
        Records()[record_].result = result;
    }
    if (delegate_) delegate_->MessageComposeViewControllerDidFinishWithResult(*this, result);
}

void UserFinishMessageCompose(MessageComposeResult result) {
    auto* composer = MessageComposeViewController::Current();
    // Throws when there is nothing to finish, so a script or test learns that its command had no
    // effect.
    if (!composer || !composer->IsOnScreen()) throw UserInputError("no SMS composer is on the screen");
    // Comes before the finish, so input that is refused by an exception leaves the composer and
    // its record untouched.
    AdmitUserInput(*composer->GetView());
    composer->UserFinish(static_cast<int>(result));
}

const std::vector<SmsRecord>& MessageComposeViewController::ComposedMessages() {
    // This is the live list and not a copy: later composers add to it and Reset empties it.
    return Records();
}

MessageComposeViewController* MessageComposeViewController::Current() {
    return CurrentComposer();
}

void MessageComposeViewController::Reset() {
    Records().clear();
    CurrentComposer() = nullptr;
    CanSend() = true;
}

}  // namespace platform
