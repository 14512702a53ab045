#pragma once

#include <memory>

#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The about screen: its whole content is its nib.
class AboutView : public platform::ViewController {
public:
    AboutView();
};

// A second about screen in a table of styled rows; no screen opens it.
class AboutTextStyleView : public platform::ViewController {
public:
    AboutTextStyleView();

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class AboutTextStyleViewDataSource : public platform::TableViewSource {
public:
    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
};

}  // namespace application
