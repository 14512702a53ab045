/*
 * Declares the points screen and the table source it installs. The screen supplies the query and
 * clearing steps of the account pattern, while the source turns the session's data into rows.
 */
#pragma once

#include <memory>

#include "platform/ui/table_view.h"
#include "screens/account/account_query_screen.h"

namespace application {

// The subscriber's points (operation 17), by the account query pattern.
class MyIntegralView : public AccountQueryScreen {
public:
    MyIntegralView();

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    void Query() override;
    void ClearShownData() override;
};

// Has no fields, so the screen can replace one instance with another without losing anything.
class MyIntegralViewDataSource : public platform::TableViewSource {
public:
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
};

}  // namespace application
