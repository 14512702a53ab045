/*
 * Takes a suggestion and a contact number and sends them as a service request. OnSendClicked
 * validates, packs the request into a closure and starts the busy view; a timer then runs
 * SendSuggestion, which sends it, and the button of the thanks alert leaves the screen. The
 * placeholder is ordinary text in the field, so the editing handlers swap it in and out and
 * Validate has to count it as empty.
 */
#include "screens/settings/suggest_submit_view.h"

#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "foundation/common/kavrin_text.h"
#include "platform/graphics/font.h"
#include "platform/runloop/run_loop.h"
#include "protocol/pelcor_responses.h"
#include "screens/settings/texts.h"
#include "screens/widgets/busy_view.h"
#include "screens/widgets/screen_log.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {

namespace pelcor = kavrin::pova::pelcor;
namespace common = kavrin::pova::common;
namespace texts = settings_texts;
using kavrin::pova::orlen::AppSettings;
using kavrin::pova::orlen::ServiceRequestPacket;

namespace {

// The request hands its answer back directly and so holds its caller until it is done. The wait
// gives the run loop time to show the busy view first.
constexpr double kSendDelaySeconds = 2.0;

}  // namespace

SuggestSubmitView::SuggestSubmitView() : ViewController("SuggestSubmitView") {}

void SuggestSubmitView::ViewDidLoad() {
    SetTitle(std::string(texts::kSuggestTitle));
    busy_ = BusyView::Create(*this);
    sendButton_ = std::make_shared<platform::BarButtonItem>(std::string(texts::kSuggestSend));
    sendButton_->Clicked().Connect([this](platform::Object*) { OnSendClicked(); });
    GetNavigationItem()->SetRightBarButtonItem(sendButton_);
    ViewController::ViewDidLoad();

    memSuggest->GetLayer().SetCornerRadius(8);
    memSuggest->GetLayer().SetMasksToBounds(true);
    memSuggest->EditingEnded().Connect([this] { OnSuggestionEditingEnded(); });
    memSuggest->EditingStarted().Connect([this] { OnSuggestionEditingStarted(); });
    // Set before the Changed handler is connected below, so the placeholder is not counted as
    // typed text.
    memSuggest->SetText(std::string(texts::kSuggestPlaceholder));
    memSuggest->SetTextColor(platform::Color::Gray());
    // A second pair of handlers on the same two events: the first swaps the placeholder, this one
    // shows and hides the counter. Neither depends on the other having run.
    memSuggest->EditingStarted().Connect([this] { OnCounterEditingStarted(); });
    memSuggest->EditingEnded().Connect([this] { OnCounterEditingEnded(); });
    memSuggest->Changed().Connect([this] { OnSuggestionChanged(); });
    edtContact->AddTarget(platform::ControlEvent::EditingDidBegin,
                          [this](platform::Object* sender) { OnContactEditingStarted(sender); });
    edtContact->SetClearButtonMode(platform::TextFieldViewMode::WhileEditing);
    memSuggest->SetFont(platform::Font::Named(AppSettings::Instance().FontName(), 14));
}

// Only the exact placeholder is cleared, so a text already begun survives leaving the field and
// coming back.
void SuggestSubmitView::OnSuggestionEditingStarted() {
    if (memSuggest->Text() == texts::kSuggestPlaceholder) {
        memSuggest->SetText("");
        memSuggest->SetTextColor(platform::Color::Black());
    }
}

// Text made of blanks is not empty and stays in the field; Validate trims and turns it down later.
void SuggestSubmitView::OnSuggestionEditingEnded() {
    if (memSuggest->Text().empty()) {
        memSuggest->SetText(std::string(texts::kSuggestPlaceholder));
        memSuggest->SetTextColor(platform::Color::LightGray());
    }
}

void SuggestSubmitView::OnCounterEditingStarted() {
    lblInputCount->SetHidden(false);
    common::NumberPadDoneButton::Instance().SetResponder(memSuggest);
}

void SuggestSubmitView::OnCounterEditingEnded() {
    lblInputCount->SetHidden(true);
}

// Characters as typed, blanks included; the counter only informs.
void SuggestSubmitView::OnSuggestionChanged() {
    // Decoding first gives characters rather than bytes: 话费 counts as 2, while its UTF-8 string
    // has size 6.
    const auto count = platform::TextMetrics::Decode(memSuggest->Text()).size();
    lblInputCount->SetText(std::string(texts::kSuggestCountLead) + std::to_string(count) +
                           std::string(texts::kSuggestCountUnit));
}

void SuggestSubmitView::OnContactEditingStarted(platform::Object* sender) {
    auto* field = dynamic_cast<platform::TextField*>(sender);
    if (!field) return;
    // The button takes a shared pointer, which is recovered from the bare sender; this requires
    // the field to be owned by a shared_ptr.
    common::NumberPadDoneButton::Instance().SetActiveField(
        std::static_pointer_cast<platform::TextField>(field->shared_from_this()));
}

bool SuggestSubmitView::Validate() {
    const std::string text = kavrin::KavrinText::Trim(memSuggest->Text());
    if (text.empty() || text == texts::kSuggestPlaceholder) {
        common::MessageHelper::ShowWithTitle(texts::kSuggestEmpty);
        return false;
    }
    return true;
}

// The button is disabled from the first tap until the attempt ends, so one tap gives one request.
// It is enabled again here if validation fails, otherwise at the end of SendSuggestion.
void SuggestSubmitView::OnSendClicked() {
    SuggestSubmitClosure closure;
    closure.Owner = this;
    sendButton_->SetEnabled(false);
    if (!Validate()) {
        sendButton_->SetEnabled(true);
        return;
    }
    common::NumberPadDoneButton::Instance().DismissKeyboard();
    closure.Request = std::make_shared<pelcor::PelcorSuggestSubmitRequest>();
    closure.Request->SetContactNumber(edtContact->Text());
    // Sent as typed: only the check above trims.
    closure.Request->SetSuggestionText(memSuggest->Text());
    memSuggest->EndEditing(true);
    busy_->Start();
    // The lambda holds its own copy of the closure, since the local one is gone by the time the
    // timer fires.
    platform::Timer::ScheduleFor<SuggestSubmitView>(
        *this, kSendDelaySeconds, false,
        [closure](SuggestSubmitView& screen, platform::Timer&) { screen.SendSuggestion(closure); });
}

// Only a Success answer brings up the thanks. With no answer, another result code or an exception
// the form stays open with its text, and the closing lines run in each of these cases.
void SuggestSubmitView::SendSuggestion(const SuggestSubmitClosure& closure) {
    try {
        const auto answer = ServiceRequestPacket::SendTyped(*closure.Request);
        if (answer && answer->Result() == pelcor::PelcorResultCode::Success) {
            thanks_ = std::make_shared<platform::AlertView>(std::string(texts::kSuggestThanksTitle),
                                                            std::string(texts::kSuggestThanksMessage),
                                                            std::string(texts::kSuggestThanksButton));
            // The screen holds the alert and the alert holds this handler, so a shared pointer
            // here would keep both alive for good. If the screen is gone when the button is
            // pressed, lock() gives null and nothing happens.
            std::weak_ptr<platform::Object> screen = weak_from_this();
            thanks_->Clicked().Connect([screen](int) {
                if (auto form = std::dynamic_pointer_cast<SuggestSubmitView>(screen.lock())) form->GoBack();
            });
            thanks_->Show();
        }
    } catch (const std::exception& error) {
        // The request sender has told the user; the form stays for another try.
        screen_log::Error(std::string(texts::kSuggestFailed) + error.what());
    }
    // Placed after the catch so that a failed request also stops the busy view and frees the
    // button. Owner is the screen that was tapped, the same object as this one.
    closure.Owner->busy_->Stop();
    sendButton_->SetEnabled(true);
}

void SuggestSubmitView::GoBack() {
    if (auto* navigation = GetNavigationController()) navigation->PopViewController(true);
}

}  // namespace application
