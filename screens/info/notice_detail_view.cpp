/*
 * Shows one notice, either from a kept or shipped file or after one exchange with the service. The
 * notice id must be set before the view loads, because loading derives the file name from it.
 * Loading shows a detail that is already there; otherwise the first appearance queries, shows and
 * then fits the text.
 */
#include "screens/info/notice_detail_view.h"

#include "appdata/catalog_texts.h"
#include "appdata/detail_files.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/info/detail_file.h"
#include "screens/info/texts.h"
#include "screens/widgets/busy_view.h"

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
        // Without an answer the flag stays false, so the next appearance asks again. A refusal
        // counts as an answer: the screen goes on and shows the defaults.
        if (!QueryDetail()) return;
        ShowDetail();
        hasDetailFile_ = true;
    }
    // Fitting comes after ShowDetail because it measures the text that is in the view.
    detail_file::FitText(*memDetail, *scrollView);
    scrolled_ = scrollView->Scrolled().Connect([this] { OnScrolled(); });
}

bool NoticeDetailView::QueryDetail() {
    pelcor::PelcorNoticeDetailRequest request;
    request.SetNoticeId(noticeId_);
    return detail_file::Query(*busy_, request,
                              {fileName_, ct::columns::kNoticeTitle, ct::columns::kNoticeText}, fetched_);
}

void NoticeDetailView::ShowDetail() {
    detail_file::Show(*lblTitle, *memDetail,
                      fetched_ ? *fetched_
                               : detail_file::FromFile(orlen::NoticeDetailFile(noticeId_),
                                                       ct::kNoticeTitleDefault, ct::kNoticeTextDefault));
}

void NoticeDetailView::OnScrolled() {
    detail_file::ShadeForOffset(*scrollView);
}

}  // namespace application
