/*
 * Shows a ranking table whose content depends on the home area and, inside it, on the selected
 * segment. SegmentControllChange is the one place here that fills RankedList; ViewDidLoad and
 * ReloadList call it directly once a segment is selected. Outside the home area it returns at once
 * and leaves RankedList as it was. The segment control sits in the navigation bar only while this
 * screen is showing.
 */
#include "screens/business/business_ranking_list_view.h"

#include <exception>
#include <string>

#include "appdata/session_hub.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_ranking_list_view_data_source.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_log.h"

namespace application {

namespace orlen = kavrin::pova::orlen;

namespace {
constexpr int kInitialRanking = 1;
}  // namespace

BusinessRankingListView::BusinessRankingListView() : ViewController("BusinessRankingListView") {
    SetTitle(std::string(business_texts::kBusinessRankingTitle));
}

void BusinessRankingListView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(business_texts::kBusinessRankingTitle));
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<BusinessRankingListViewDataSource>(*this));
    if (orlen::SessionHub::Instance().IsHomeArea()) {
        segmentControll->SetSelectedSegment(kInitialRanking);
        SegmentControllChange(segmentControll.get());
    } else {
        tableView->SetSource(std::make_shared<BusinessRankingListViewDataSource>(*this));
    }
}

void BusinessRankingListView::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    segmentControll->SetHidden(!orlen::SessionHub::Instance().IsHomeArea());
}

void BusinessRankingListView::ViewDidAppear(bool animated) {
    // The bar is shared by the screens of the navigation stack, so the control is added on
    // appearing and taken off in ViewWillDisappear; otherwise it would stay over the next screen.
    if (auto* navigation = GetNavigationController())
        navigation->GetNavigationBar()->AddSubview(segmentControll);
    ViewController::ViewDidAppear(animated);
}

void BusinessRankingListView::ViewWillDisappear(bool animated) {
    segmentControll->RemoveFromSuperview();
    ViewController::ViewWillDisappear(animated);
}

void BusinessRankingListView::ViewDidUnload() {
    screen_log::Debug(business_texts::kRankingUnloaded);
    RankedList.reset();
    ViewController::ViewDidUnload();
}

// Coming back into the home area needs a ranking to show, so the selected one is applied again.
void BusinessRankingListView::ReloadList() {
    if (!IsViewLoaded()) return;
    tableView->SetSource(std::make_shared<BusinessRankingListViewDataSource>(*this));
    if (orlen::SessionHub::Instance().IsHomeArea()) {
        // A negative index means that no segment is selected: -1 becomes 1, while a choice of 2 is
        // kept.
        if (segmentControll->SelectedSegment() < 0) segmentControll->SetSelectedSegment(kInitialRanking);
        SegmentControllChange(segmentControll.get());
    }
    tableView->ReloadData();
}

int BusinessRankingListView::SelectedRanking() const {
    return segmentControll ? segmentControll->SelectedSegment() : 0;
}

void BusinessRankingListView::SegmentControllChange(platform::Object*) {
    if (!orlen::SessionHub::Instance().IsHomeArea()) return;
    int ranking = SelectedRanking();
    // Only 0 to 2 name a ranking; -1 or 3 falls back to 0.
    if (ranking < 0 || ranking > 2) ranking = 0;
    // Selecting the first row and deselecting it at once scrolls the table to the top. The row
    // must exist, hence the count check on the list still shown.
    if (RankedList && RankedList->Count() > 0) {
        tableView->SelectRow({0, 0}, false, platform::TableViewScrollPosition::Top);
        tableView->DeselectRow({0, 0}, false);
    }
    try {
        RankedList = orlen::RankingCategoryCatalog::Instance()->SelectByColumn(ranking);
    } catch (const std::exception& error) {
        screen_log::Error(std::string(business_texts::kFilterFailed) + error.what());
        // An empty list replaces the old one, so a failed read does not leave the previous ranking
        // under the new segment.
        RankedList = std::make_shared<orlen::RankingCategoryCatalog>();
    }
    tableView->ReloadData();
}

}  // namespace application
