/*
 * Supplies hotspot results to the generic search screen. Search stores a new catalog of matches,
 * and the row methods read it by index to fill the table or open a detail. Search therefore has to
 * run before a row is read.
 */
#include "screens/wlan/velmora_wlan_search_view.h"

#include "platform/ui/navigation.h"
#include "screens/wlan/texts.h"
#include "screens/wlan/velmora_wlan_detail_view.h"

namespace application {

using kavrin::pova::orlen::HotspotCatalog;

VelmoraWLanSearchView::VelmoraWLanSearchView()
    : PlaceSearchView("VelmoraWLanSearchView", std::string(wlan_texts::kSearchTitle),
                      std::string(wlan_texts::kSearchCellId)) {}

std::shared_ptr<PlaceSearchDataSource> VelmoraWLanSearchView::MakeSource() {
    return std::make_shared<VelmoraWLanSearchViewDataSource>(*this);
}

void VelmoraWLanSearchView::Search(std::string_view text) {
    // Replaces the whole result, so row numbers from an earlier search no longer apply.
    results_ = HotspotCatalog::Instance()->Search(text);
}

int VelmoraWLanSearchView::ResultCount() const {
    // Null before the first search counts as no rows.
    return results_ ? results_->Count() : 0;
}

std::string VelmoraWLanSearchView::ResultName(int row) const {
    return results_->GetItem(row)->Name();
}

std::string VelmoraWLanSearchView::ResultAddress(int row) const {
    return results_->GetItem(row)->Address();
}

void VelmoraWLanSearchView::OpenResult(int row) {
    auto detail = std::make_shared<VelmoraWLanDetailView>();
    // The detail shares the record with the result list; its picture is left unset.
    detail->SetHotspot(results_->GetItem(row));
    if (auto* navigation = GetNavigationController()) navigation->PushViewController(detail, true);
}

}  // namespace application
