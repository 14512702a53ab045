#pragma once

#include <memory>

#include "platform/ui/table_view.h"
#include "screens/account/account_query_screen.h"

namespace application {

// The use of the three package items (operation 19, the fees tab's package module), by the
// account query pattern; the table is refilled only by a refresh.
class MyPackageView : public AccountQueryScreen {
public:
    MyPackageView();

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    void Query() override;
    void ClearShownData() override;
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
