#include "screens/info/zumora_detail_view.h"

#include <exception>

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/detail_files.h"
#include "appdata/service_request_packet.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/info/detail_file.h"
#include "screens/info/texts.h"
#include "screens/widgets/busy_view.h"
#include "screens/widgets/screen_log.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
namespace ct = orlen::catalog_texts;
namespace texts = info_texts;

ZumoraDetailView::ZumoraDetailView() : ViewController("ZumoraDetailView") {}

void ZumoraDetailView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(texts::kZumoraDetailTitle));
    busy_ = BusyView::Create(*this);
    fileName_ = detail_file::NameFor(ct::files::kRecommendedDetailPrefix, serviceKey_);
    hasDetailFile_ = detail_file::Exists(fileName_);
    if (hasDetailFile_) ShowDetail();
}

void ZumoraDetailView::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    if (!hasDetailFile_) {
        if (!QueryDetail()) return;
        ShowDetail();
        hasDetailFile_ = true;
    }
    detail_file::FitText(*memDetail, *scrollView);
    scrolled_ = scrollView->Scrolled().Connect([this] { OnScrolled(); });
}

bool ZumoraDetailView::QueryDetail() {
    busy_->Start();
    bool done = false;
    try {
        pelcor::PelcorZumoraDetailRequest request;
        request.SetZumoraId(serviceKey_);
        auto reply = orlen::ServiceRequestPacket::Send(request);
        if (const auto* detail = dynamic_cast<const pelcor::PelcorZumoraDetailResponse*>(reply.get())) {
            if (detail->Result() == pelcor::PelcorResultCode::Success) {
                if (fileName_.empty()) {
                    fetched_ = Fetched{detail->Title(), detail->Body()};
                } else {
                    detail_file::Write(fileName_, ct::columns::kRecommendedName, detail->Title(),
                                       ct::columns::kRecommendedText, detail->Body());
                }
            }
            done = true;
        }
    } catch (const std::exception& error) {
        screen_log::Error(std::string(texts::kDetailQueryFailed) + error.what());
        done = false;
    }
    busy_->Stop();
    return done;
}

void ZumoraDetailView::ShowDetail() {
    std::string name;
    std::string text;
    if (fetched_) {
        name = fetched_->name;
        text = fetched_->text;
    } else {
        orlen::ZumoraDetailFile file(serviceKey_);
        name = file.Title();
        text = file.Text();
        if (!detail_file::WasRead(name, text)) {
            name = std::string(ct::kRecommendedNameDefault);
            text = std::string(ct::kRecommendedTextDefault);
        }
    }
    lblBusinessName->SetText(name);
    memDetail->SetFont(memDetail->GetFont().WithSize(14));
    memDetail->SetText(text);
    const auto frame = memDetail->Frame();
    memDetail->SetFrame({frame.origin.x, frame.origin.y, frame.Width(), 2 * memDetail->Bounds().Height()});
}

void ZumoraDetailView::OnScrolled() {
    const auto& settings = orlen::AppSettings::Instance();
    scrollView->SetBackgroundColor(scrollView->ContentOffset().y > 0 ? settings.LightGreyColor()
                                                                     : settings.DarkGreyColor());
}

}  // namespace application
