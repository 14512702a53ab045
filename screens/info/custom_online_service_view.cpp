/*
 * Lets the user type a question and passes it to the text message composer. The grey placeholder
 * is ordinary text in the view: the editing handlers take it out and put it back, and sending
 * reads whatever stands there.
 */
#include "screens/info/custom_online_service_view.h"

#include <string>

#include "appdata/app_settings.h"
#include "foundation/common/kavrin_text.h"
#include "screens/info/texts.h"
#include "uitoolkit/sms_helper.h"

namespace application {

namespace texts = info_texts;

CustomOnlineServiceView::CustomOnlineServiceView() : ViewController("CustomOnlineServiceView") {}

void CustomOnlineServiceView::ViewDidLoad() {
    SetTitle(std::string(texts::kOnlineQuestionTitle));
    auto send = std::make_shared<platform::BarButtonItem>(std::string(texts::kOnlineQuestionSend));
    send->Clicked().Connect([this](platform::Object*) { OnSendClicked(); });
    GetNavigationItem()->SetRightBarButtonItem(send);
    memQuestion->SetText(std::string(texts::kOnlineQuestionPlaceholder));
    memQuestion->SetTextColor(platform::Color::Gray());
    memQuestion->EditingEnded().Connect([this] { OnQuestionEditingEnded(); });
    memQuestion->EditingStarted().Connect([this] { OnQuestionEditingStarted(); });
    memQuestion->GetLayer().SetCornerRadius(8);
    memQuestion->GetLayer().SetMasksToBounds(true);
    ViewController::ViewDidLoad();
}

void CustomOnlineServiceView::OnQuestionEditingStarted() {
    // Only the placeholder is cleared, so a question typed earlier stays when the user returns to
    // it; the colour turns black either way.
    if (memQuestion->Text() == texts::kOnlineQuestionPlaceholder) memQuestion->SetText("");
    memQuestion->SetTextColor(platform::Color::Black());
}

void CustomOnlineServiceView::OnQuestionEditingEnded() {
    // Tests the untrimmed text: a question of blanks alone is kept here and is stopped only by the
    // send.
    if (!memQuestion->Text().empty()) return;
    memQuestion->SetText(std::string(texts::kOnlineQuestionPlaceholder));
    memQuestion->SetTextColor(platform::Color::Gray());
}

// A question never edited goes as the placeholder text: the user still confirms in the composer.
void CustomOnlineServiceView::OnSendClicked() {
    // Trims a copy, so the message loses its outer blanks while the view keeps the text as typed.
    const std::string question = kavrin::KavrinText::Trim(memQuestion->Text());
    if (question.empty()) return;
    kavrin::pova::common::SmsHelper::Send(
        *this, kavrin::pova::orlen::AppSettings::Instance().ServiceSmsNumber(), question);
}

}  // namespace application
