#pragma once

#include <memory>

#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// Who is logged in, and the button that logs out: the session forgets the subscriber and a
// fresh login screen takes this screen's place on the stack.
class LogoutView : public platform::ViewController {
public:
    LogoutView();

    void ViewDidLoad() override;
    void Logout();

    const std::shared_ptr<platform::BarButtonItem>& LogoutButton() const { return logoutButton_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    std::shared_ptr<platform::BarButtonItem> logoutButton_;
};

class LogoutViewDataSource : public platform::TableViewSource {
public:
    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
};

}  // namespace application
