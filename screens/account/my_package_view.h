#pragma once

#include <memory>

#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

// The use of the three package items (operation 19, the fees tab's package module), by the
// account query pattern; the table is refilled only by a refresh.
class MyPackageView : public platform::ViewController {
public:
    static constexpr double kFirstRefreshSeconds = 1.0;

    MyPackageView();

    void ViewDidLoad() override;
    void Refresh();
    void OnRefreshClicked();
    void OnFirstRefreshTimer() { Refresh(); }

    const std::shared_ptr<BusyView>& Busy() const { return busy_; }
    const std::shared_ptr<platform::BarButtonItem>& RefreshButton() const { return refreshButton_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::BarButtonItem> refreshButton_;
    std::shared_ptr<platform::Timer> firstRefresh_;
};

class MyPackageViewDataSource : public platform::TableViewSource {
public:
    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::string TitleForHeaderInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
};

}  // namespace application
