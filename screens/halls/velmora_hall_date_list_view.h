#pragma once

#include <memory>

#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The times of day a visit can be booked for (two fixed rows); no screen opens it yet.
class VelmoraHallDateListView : public platform::ViewController {
public:
    VelmoraHallDateListView();
    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class VelmoraHallDateListViewDataSource : public platform::TableViewSource {
public:
    explicit VelmoraHallDateListViewDataSource(VelmoraHallDateListView&) {}
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
};

}  // namespace application
