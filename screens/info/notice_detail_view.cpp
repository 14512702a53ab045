#include "screens/info/notice_detail_view.h"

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

NoticeDetailView::NoticeDetailView() : ViewController("NoticeDetailView") {}

void NoticeDetailView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(texts::kNoticeDetailTitle));
    fileName_ = detail_file::NameFor(ct::files::kNoticeDetailPrefix, noticeId_);
    busy_ = BusyView::Create(*this);
    hasDetailFile_ = detail_file::Exists(fileName_);
    if (hasDetailFile_) ShowDetail();
}

void NoticeDetailView::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    if (!hasDetailFile_) {
        if (!QueryDetail()) return;
        ShowDetail();
        hasDetailFile_ = true;
    }
    detail_file::FitText(*memDetail, *scrollView);
    scrolled_ = scrollView->Scrolled().Connect([this] { OnScrolled(); });
}

bool NoticeDetailView::QueryDetail() {
    busy_->Start();
    bool done = false;
    try {
        pelcor::PelcorNoticeDetailRequest request;
        request.SetNoticeId(noticeId_);
        auto reply = orlen::ServiceRequestPacket::Send(request);
        if (const auto* detail = dynamic_cast<const pelcor::PelcorNoticeDetailResponse*>(reply.get())) {
            if (detail->Result() == pelcor::PelcorResultCode::Success) {
                if (fileName_.empty()) {
                    fetched_ = Fetched{detail->Title(), detail->Body()};
                } else {
                    detail_file::Write(fileName_, ct::columns::kNoticeTitle, detail->Title(),
                                       ct::columns::kNoticeText, detail->Body());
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

void NoticeDetailView::ShowDetail() {
    std::string title;
    std::string text;
    if (fetched_) {
        title = fetched_->title;
        text = fetched_->text;
    } else {
        orlen::NoticeDetailFile file(noticeId_);
        title = file.Title();
        text = file.Text();
        if (!detail_file::WasRead(title, text)) {
            title = std::string(ct::kNoticeTitleDefault);
            text = std::string(ct::kNoticeTextDefault);
        }
    }
    lblTitle->SetText(title);
    memDetail->SetFont(memDetail->GetFont().WithSize(14));
    memDetail->SetText(text);
    const auto frame = memDetail->Frame();
    memDetail->SetFrame({frame.origin.x, frame.origin.y, frame.Width(), 2 * memDetail->Bounds().Height()});
}

void NoticeDetailView::OnScrolled() {
    const auto& settings = orlen::AppSettings::Instance();
    scrollView->SetBackgroundColor(scrollView->ContentOffset().y > 0 ? settings.LightGreyColor()
                                                                     : settings.DarkGreyColor());
}

}  // namespace application
