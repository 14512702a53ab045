/*
 * Shows one business with its ranking stars and lets the user accept or download it. The session's
 * area, asked on load and again on Accept, decides which record counts: the HomeRanking and
 * Business pair inside the home area, AreaRanking outside it. The opener must set its record
 * before the screen loads, because loading completes the home pair and fills the outlets. The
 * detail text is fitted later, each time the screen is about to appear.
 */
#include "screens/business/new_business_detail.h"

#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/detail_files.h"
#include "appdata/session_hub.h"
#include "platform/ui/application.h"
#include "screens/business/business_accept_type_action.h"
#include "screens/business/business_detail_layout.h"
#include "screens/business/business_navigation.h"
#include "screens/business/business_pictures.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_log.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace layout = business_detail_layout;
namespace nav = business_navigation;

namespace {

// A lookup that throws is logged and gives null, so trouble with the ranking does not keep the
// detail from showing.
std::shared_ptr<orlen::RankingCategory> RankedOf(const std::string& code) {
    try {
        return orlen::RankingCategoryCatalog::Instance()->FindByCode(code);
    } catch (const std::exception& error) {
        screen_log::Error(std::string(business_texts::kFilterFailed) + error.what());
        return nullptr;
    }
}

// Either one is enough: an Area, which holds the SMS command, or the flag.
bool CanSubscribe(const orlen::BusinessItem& business) {
    return !business.Area().empty() || business.Flag();
}

}  // namespace

NewBusinessDetail::NewBusinessDetail() : ViewController("NewBusinessDetail") {}
NewBusinessDetail::~NewBusinessDetail() = default;

void NewBusinessDetail::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(business_texts::kDetailTitle));
    layout::WatchScrolling(*scrollView);
    memDetail->SetFont(platform::Font::Named(orlen::AppSettings::Instance().FontName(), 14));
    lblInfo->SetText("");
    business_pictures::ShowStars(*imgStar);
    if (orlen::SessionHub::Instance().IsHomeArea()) {
        ShowHomeRanking();
    } else {
        ShowAreaRanking();
    }
}

// A ranked code the catalogue lacks keeps what its ranking record gives (name, detail file,
// stars), with the default picture and neither Accept nor Download; a business without a ranking
// record shows its own name and detail text without stars.
void NewBusinessDetail::ShowHomeRanking() {
    // Completes the pair from the half that is set. If Business is set and a ranking is found for
    // its code, that ranking replaces the one the opener gave; if none is found, the opener's
    // stays.
    if (!Business) {
        if (HomeRanking) Business = nav::FindBusiness(HomeRanking->Code());
    } else if (auto ranked = RankedOf(Business->Code())) {
        HomeRanking = ranked;
    }
    // The null check must come first, as CanSubscribe needs a record.
    btnAcceptBusiness->SetHidden(!Business || !CanSubscribe(*Business));
    btnDownload->SetHidden(!Business || Business->ExtraText().empty());

    // The ranking record goes before the catalogue record for both code and name, so the two come
    // from the same source. With neither record both are empty, and the detail file is not read.
    const std::string code =
        HomeRanking ? HomeRanking->Code() : (Business ? Business->Code() : std::string());
    const std::string name =
        HomeRanking ? HomeRanking->Name() : (Business ? Business->Name() : std::string());
    memDetail->SetText(code.empty() ? std::string() : orlen::BusinessDetailFile(code).Text());
    lblBusinessName->SetText(name);
    imgBusiness->SetImage(
        business_pictures::Badged(Business ? Business->BuildDetailImagePath() : std::string()));
    imgStar->SetImage(HomeRanking ? business_pictures::Stars(HomeRanking->MaxValue()) : nullptr);
}

void NewBusinessDetail::ShowAreaRanking() {
    if (!AreaRanking) {
        btnAcceptBusiness->SetHidden(true);
        memDetail->SetText("");
        lblBusinessName->SetText("");
        imgBusiness->SetImage(business_pictures::Badged(""));
        return;
    }
    memDetail->SetText(orlen::NewBusinessDetailFile(AreaRanking->Code()).Text());
    lblBusinessName->SetText(AreaRanking->Name());
    imgBusiness->SetImage(business_pictures::Badged(AreaRanking->BuildImagePath()));
    imgStar->SetImage(business_pictures::Stars(AreaRanking->Rank()));
    // Accept needs the command in Area and Download the address in ExtraText, so each button is
    // hidden when its text is empty.
    btnAcceptBusiness->SetHidden(AreaRanking->Area().empty());
    btnDownload->SetHidden(AreaRanking->ExtraText().empty());
}

void NewBusinessDetail::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    layout::FitDetail(*memDetail, *scrollView, 1.1);
}

void NewBusinessDetail::BtnAcceptBusinessClick(platform::Object*) {
    if (orlen::SessionHub::Instance().IsHomeArea()) {
        // The member keeps the action alive after this handler returns; the next click replaces
        // it.
        Action = std::make_shared<BusinessAcceptTypeAction>(*this);
        // With a ranking, the business is looked up by the ranking's code, so that the two handed
        // to the action belong together; otherwise the screen's own business is used.
        Action->Business = HomeRanking ? nav::FindBusiness(HomeRanking->Code()) : Business;
        Action->Ranking = HomeRanking;
        Action->Run();
        return;
    }
    if (!AreaRanking) return;
    // Area goes out as the command and SubArea as the number, which SmsNumberOrDefault can replace
    // with a default.
    nav::PushSmsSend(*this, AreaRanking->Name(), AreaRanking->Area(),
                     nav::SmsNumberOrDefault(AreaRanking->SubArea()));
}

// The business record goes first; the area entry is used only when no business is set.
void NewBusinessDetail::BtnDownlaodClick(platform::Object*) {
    if (Business) {
        platform::Application::Shared().OpenUrl(Business->ExtraText());
    } else if (AreaRanking) {
        platform::Application::Shared().OpenUrl(AreaRanking->ExtraText());
    }
}

}  // namespace application
