/*
 * Fills one business's page at load and sizes it at each appearance. The opener sets Business
 * beforehand, because ViewDidLoad reads the record for the texts, the picture and the visibility
 * of both buttons. The two button handlers read the same record later: one hands it to a new
 * action, the other opens its address.
 */
#include "screens/business/business_detail_view.h"

#include <string>

#include "appdata/app_settings.h"
#include "appdata/detail_files.h"
#include "platform/ui/application.h"
#include "screens/business/business_accept_type_action.h"
#include "screens/business/business_detail_layout.h"
#include "screens/business/business_pictures.h"
#include "screens/business/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace layout = business_detail_layout;

BusinessDetailView::BusinessDetailView() : ViewController("BusinessDetailView") {}
BusinessDetailView::~BusinessDetailView() = default;

void BusinessDetailView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(business_texts::kDetailTitle));
    const auto& settings = orlen::AppSettings::Instance();
    layout::WatchScrolling(*scrollView);
    memDetail->SetFont(platform::Font::Named(settings.FontName(), 14));
    lblInfo->SetTextColor(settings.DetailTextColor());
    if (!Business) {
        // Nothing to subscribe: the page stays empty.
        btnAcceptBusiness->SetHidden(true);
        memDetail->SetText("");
        lblBusinessName->SetText("");
        lblInfo->SetText("");
        imgBusiness->SetImage(business_pictures::Badged(""));
        return;
    }
    orlen::BusinessDetailFile detail(Business->Code());
    // No command and no online flag means there is no channel to subscribe through; a record with
    // "KT" and false keeps the button.
    if (Business->Area().empty() && !Business->Flag()) btnAcceptBusiness->SetHidden(true);
    if (!Business->ExtraText().empty()) btnDownload->SetHidden(false);
    memDetail->SetText(detail.Text());
    lblBusinessName->SetText(Business->Name());
    imgBusiness->SetImage(business_pictures::Badged(Business->BuildDetailImagePath()));
    lblInfo->SetText(Business->KindText());
    // Comes after the channel check, so this code hides the button even when the record has a
    // command and the flag.
    if (Business->Code() == business_texts::kHallOnlyCode) btnAcceptBusiness->SetHidden(true);
}

void BusinessDetailView::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    layout::FitDetail(*memDetail, *scrollView, 1.0);
}

void BusinessDetailView::BtnAcceptBusinessClick(platform::Object*) {
    // Held in the member because a local pointer would not keep the action beyond this handler.
    Action = std::make_shared<BusinessAcceptTypeAction>(*this);
    Action->Business = Business;
    Action->Run();
}

void BusinessDetailView::BtnDownloadClick(platform::Object*) {
    if (Business) platform::Application::Shared().OpenUrl(Business->ExtraText());
}

}  // namespace application
