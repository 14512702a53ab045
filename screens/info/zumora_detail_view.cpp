/*
 * Shows one recommended service, from its detail file or after an exchange with the service. The
 * service key must be set before the view loads, since the file name is derived from it there. A
 * detail found at loading is shown at once; otherwise the query runs while the screen is about to
 * appear, and the text is fitted afterwards.
 */
#include "screens/info/zumora_detail_view.h"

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
        // No answer leaves the flag false and the text unfitted, and the next appearance tries
        // again.
        if (!QueryDetail()) return;
        ShowDetail();
        hasDetailFile_ = true;
    }
    detail_file::FitText(*memDetail, *scrollView);
    // The handler captures this, so the connection is held in a member of the screen.
    scrolled_ = scrollView->Scrolled().Connect([this] { OnScrolled(); });
}

bool ZumoraDetailView::QueryDetail() {
    pelcor::PelcorZumoraDetailRequest request;
    request.SetZumoraId(serviceKey_);
    // The name and text columns given here are the fields under which a successful reply is
    // written to the file.
    return detail_file::Query(
        *busy_, request, {fileName_, ct::columns::kRecommendedName, ct::columns::kRecommendedText}, fetched_);
}

void ZumoraDetailView::ShowDetail() {
    detail_file::Show(*lblBusinessName, *memDetail,
                      fetched_
                          ? *fetched_
                          : detail_file::FromFile(orlen::ZumoraDetailFile(serviceKey_),
                                                  ct::kRecommendedNameDefault, ct::kRecommendedTextDefault));
}

void ZumoraDetailView::OnScrolled() {
    detail_file::ShadeForOffset(*scrollView);
}

}  // namespace application
