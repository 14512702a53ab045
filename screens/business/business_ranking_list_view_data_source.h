/*
 * Answers the ranking table's questions about rows on behalf of its screen. It keeps no list of
 * its own and reads the screen's current state at each call, so one source serves all segments.
 */
#pragma once

#include <memory>

#include "platform/ui/table_view.h"

namespace application {

class BusinessRankingListView;

// The ranking rows: rank and name, the business picture and the stars of the score.
class BusinessRankingListViewDataSource : public platform::TableViewSource {
public:
    // Public so that tests can find the subviews too; the two values must differ within a cell.
    static constexpr int kNameTag = 11;
    static constexpr int kStarsTag = 12;

    explicit BusinessRankingListViewDataSource(BusinessRankingListView& owner);

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    // Not owned, and never null since it is taken from a reference. The screen must outlive its
    // source.
    BusinessRankingListView* owner_;
};

}  // namespace application
