/*
 * Feeds the shared search screen from the hall catalogue: each search replaces results_, and the
 * count, the row texts and the opened hall are read from that same list, so a row opens the hall
 * it names.
 */
#include "screens/halls/velmora_hall_search_view.h"

#include "platform/ui/navigation.h"
#include "screens/halls/texts.h"
#include "screens/halls/velmora_hall_queue_view.h"

namespace application {

using kavrin::pova::orlen::HallCatalog;

VelmoraHallSearchView::VelmoraHallSearchView()
    : PlaceSearchView("VelmoraHallSearchView", std::string(halls_texts::kSearchTitle),
                      std::string(halls_texts::kSearchCellId)) {}

std::shared_ptr<PlaceSearchDataSource> VelmoraHallSearchView::MakeSource() {
    return std::make_shared<VelmoraHallSearchViewDataSource>(*this);
}

void VelmoraHallSearchView::Search(std::string_view text) {
    results_ = HallCatalog::Instance()->Search(text);
}

int VelmoraHallSearchView::ResultCount() const {
    // Zero before the first search, when there is no list yet.
    return results_ ? results_->Count() : 0;
}

std::string VelmoraHallSearchView::ResultName(int row) const {
    // Needs a finished search and a row below ResultCount(); neither is checked here.
    return results_->GetItem(row)->Name();
}

std::string VelmoraHallSearchView::ResultAddress(int row) const {
    return results_->GetItem(row)->Address();
}

void VelmoraHallSearchView::OpenResult(int row) {
    auto hall = std::make_shared<VelmoraHallQueueView>();
    hall->SetHall(results_->GetItem(row));
    if (auto* navigation = GetNavigationController()) navigation->PushViewController(hall, true);
}

}  // namespace application
