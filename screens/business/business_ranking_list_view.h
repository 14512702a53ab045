#pragma once

#include <memory>

#include "appdata/ranking_catalog.h"
#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The ranking tab's root: inside the home area the ranked businesses of one of three rankings
// (the segment control in the navigation bar), outside it the other areas' fixed ranking list.
class BusinessRankingListView : public platform::ViewController {
public:
    BusinessRankingListView();

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidUnload() override;

    // Builds the ranking of the current area again (the home area changed).
    void ReloadList();
    int SelectedRanking() const;
    // The segment control's action: applies the selected ranking (inside the home area).
    void SegmentControllChange(platform::Object* sender);

    // The list shown inside the home area; null until a ranking was applied.
    std::shared_ptr<kavrin::pova::orlen::RankingCategoryCatalog> RankedList;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
    std::shared_ptr<platform::SegmentedControl> segmentControll;
};

}  // namespace application
