/*
 * Shows one SMS business in detail and cancels it for the subscriber after a confirmation. The
 * cancellation is a chain: button, alert, one-second timer, then Unsubscribe, which checks session
 * and item before SendUnsubscribe makes the request. Success brings a second alert whose click
 * closes the screen. The item must be set before the view loads, and Unsubscribe relies on the
 * busy view that ViewDidLoad creates.
 */
#include "screens/account/my_sms_business_unsubs.h"

#include <exception>

#include "appdata/app_settings.h"
#include "appdata/business_catalog.h"
#include "appdata/detail_files.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/account/order_date_text.h"
#include "screens/account/texts.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/screen_names.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/reflection.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
namespace common = kavrin::pova::common;
namespace texts = account_texts;

namespace {

constexpr double kDetailFontSize = 14;
constexpr double kScrollReserve = 10;

// The catalogue's business of the code; none when the catalogue cannot be read.
std::shared_ptr<orlen::BusinessItem> FindBusiness(const std::string& code) {
    try {
        return orlen::BusinessCatalog::Instance()->FindByCode(code);
    } catch (const std::exception& error) {
        screen_log::Error(error.what());
        return nullptr;
    }
}

}  // namespace

MySmsBusinessUnsubs::MySmsBusinessUnsubs() : ViewController("MySmsBusinessUnsubs") {}

void MySmsBusinessUnsubs::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(texts::kUnsubsTitle));
    lblBusinessName->SetText(item_.ItemText2());
    if (const auto date = order_date_text::WithMarks(item_.ItemText4())) {
        lblOrderDate->SetText(std::string(texts::kUnsubsFeeCaption) + item_.FeeText() +
                              std::string(texts::kUnsubsDateCaption) + *date);
    }
    btnOnlineUnsubs->SetHidden(!item_.Flag());
    // The font is set here and the text in ShowBusiness, both before ViewWillAppear measures the
    // text to lay out the page.
    memDetail->SetFont(memDetail->GetFont().WithSize(kDetailFontSize));
    // The handler captures the bare screen pointer and does not keep the screen alive.
    scrollView->Scrolled().Connect([this] { OnScrolled(); });
    ShowBusiness();
    busy_ = BusyView::Create(*this);
}

// A business the catalogue lacks, or whose picture is missing, gets the default picture; the
// detail file's name is made from the code only when the code is a plain file name.
void MySmsBusinessUnsubs::ShowBusiness() {
    std::shared_ptr<platform::Image> picture;
    // A known business takes its text from its detail file and its picture from the catalogue
    // entry; an unknown one falls back to the text carried by the item itself.
    if (auto business = FindBusiness(item_.BusinessCode())) {
        memDetail->SetText(orlen::BusinessDetailFile(item_.BusinessCode()).Text());
        picture = common::FilePathHelper::LoadImage(business->BuildDetailImagePath());
    } else {
        memDetail->SetText(std::string(texts::kUnsubsDetailIndent) + item_.ItemText3());
    }
    if (!picture) picture = common::FilePathHelper::LoadImage(texts::kUnsubsDefaultPicture);
    // Reflect needs a real image, so it is skipped when even the default picture fails to load;
    // the image view is then given null.
    if (picture) picture = common::ReflectionSettings::Reflect(common::ReflectionSettings(), *picture);
    imgBusiness->SetImage(picture);
}

// The page scrolls by at least 10 points, and by the whole text when it is longer than the page.
void MySmsBusinessUnsubs::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    const platform::Size content = memDetail->ContentSize();
    platform::Rect frame = memDetail->Frame();
    const double top = frame.origin.y;
    const platform::Rect page = scrollView->Frame();
    // With the text starting at 100 and 350 high on a page of 400, 450 exceeds the page, so the
    // content becomes 460 high and scrolls by 60. A text 200 high ends at 300 and fits, so the
    // content is 410 high and scrolls by 10.
    if (page.Height() < top + content.height) {
        memDetail->SetFrame({frame.origin.x, frame.origin.y, content.width, content.height});
        scrollView->SetContentSize({memDetail->Bounds().Width(), top + content.height + kScrollReserve});
    } else {
        memDetail->SetFrame({frame.origin.x, frame.origin.y, content.width, page.Height()});
        scrollView->SetContentSize({page.Width(), page.Height() + kScrollReserve});
    }
}

// Light grey applies once the page has moved down; at the top, or pulled beyond it where the
// offset is negative, the background is dark grey.
void MySmsBusinessUnsubs::OnScrolled() {
    const auto& settings = orlen::AppSettings::Instance();
    scrollView->SetBackgroundColor(scrollView->ContentOffset().y > 0 ? settings.LightGreyColor()
                                                                     : settings.DarkGreyColor());
}

// The confirming button is passed ahead of the list with the other one, and OnConfirmClicked takes
// index 0 as consent, so the order of the two must not change.
std::shared_ptr<platform::AlertView> MySmsBusinessUnsubs::TwoButtonAlert(std::string message) {
    return std::make_shared<platform::AlertView>(
        std::string(widgets_texts::kAlertTitle), std::move(message), std::string(texts::kUnsubsConfirmButton),
        std::vector<std::string>{std::string(widgets_texts::kAlertButton)});
}

void MySmsBusinessUnsubs::btnOnlineUnsubsClick(platform::Object*) {
    // Held in a member so that the alert outlives this method and can still report its click.
    alert_ =
        TwoButtonAlert(std::string(texts::kUnsubsConfirmGreeting) +
                       orlen::SessionHub::Instance().UserNumber() + std::string(texts::kUnsubsConfirmAction) +
                       item_.ItemText2() + std::string(texts::kUnsubsConfirmQuestion));
    alert_->Clicked().Connect([this](int index) { OnConfirmClicked(index); });
    alert_->Show();
}

// The delay lets the alert close before the blocking request starts.
void MySmsBusinessUnsubs::OnConfirmClicked(int buttonIndex) {
    // Index 0 goes on to the cancellation; the other button, index 1, ends the chain with nothing
    // sent.
    if (buttonIndex != 0) return;
    // The timer does not repeat, so one confirmation leads to one call of Unsubscribe.
    unsubscribeTimer_ = platform::Timer::ScheduleFor<MySmsBusinessUnsubs>(
        *this, 1.0, false,
        [](MySmsBusinessUnsubs& screen, platform::Timer&) { screen.OnUnsubscribeTimer(); });
}

void MySmsBusinessUnsubs::OnUnsubscribeTimer() {
    Unsubscribe();
}

// Nobody logged in: the login screen; logged in but not authorised: the authorisation
// confirmation. Nothing is sent then, and never with an empty number.
void MySmsBusinessUnsubs::Unsubscribe() {
    auto& session = orlen::SessionHub::Instance();
    auto* navigation = GetNavigationController();
    if (session.UserNumber().empty() || session.AuthState().Value() == 0) {
        if (!navigation) return;
        ScreenFactory::OpenOrNotSupported(*navigation, session.UserNumber().empty()
                                                           ? screen_names::kClientLoginView
                                                           : screen_names::kPopedomConfrimView);
        return;
    }
    // A list cached before these values were kept cannot name the business to the service.
    if (item_.BusinessCode().empty() || item_.ItemType().empty() || item_.SmsText1().empty()) {
        common::MessageHelper::Show(widgets_texts::kAlertTitle, texts::kUnsubsRefreshFirst,
                                    widgets_texts::kAlertButton);
        return;
    }
    busy_->Start();
    try {
        // The catch turns an exception into a log entry so that Stop below is still reached;
        // otherwise the busy view would keep running.
        SendUnsubscribe();
    } catch (const std::exception& error) {
        screen_log::Error(std::string(texts::kUnsubsFailed) + error.what());
    }
    busy_->Stop();
}

void MySmsBusinessUnsubs::SendUnsubscribe() {
    pelcor::PelcorSmsBusinessUnsubscribeRequest request;
    request.SetUserNumber(orlen::SessionHub::Instance().UserNumber());
    request.SetBusinessCode(item_.BusinessCode());
    request.SetSmsValueA(item_.ItemType());
    request.SetSmsValueB(item_.SmsText1());
    const auto outcome = orlen::ServiceRequestPacket::SendTyped(request);
    if (!outcome) return;  // the request sender has told the subscriber
    // Only Success closes the screen, by way of the alert. After a refusal the message is shown
    // and the screen stays, so the subscriber can try again.
    if (outcome->Result() == pelcor::PelcorResultCode::Success) {
        alert_ = TwoButtonAlert(std::string(texts::kUnsubsSucceeded));
        // OnDoneClicked ignores the index, so either button of this alert leaves the screen.
        alert_->Clicked().Connect([this](int index) { OnDoneClicked(index); });
        alert_->Show();
    } else {
        common::MessageHelper::Show(widgets_texts::kAlertTitle,
                                    item_.ItemText2() + std::string(texts::kUnsubsRefused),
                                    widgets_texts::kAlertButton);
    }
}

// The popped screen outlives the alert's event that pops it.
void MySmsBusinessUnsubs::OnDoneClicked(int) {
    const auto keep = shared_from_this();
    if (auto* navigation = GetNavigationController()) navigation->PopViewController(true);
}

}  // namespace application
