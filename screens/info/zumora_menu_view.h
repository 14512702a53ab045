#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The services the carrier recommends, numbered; a row opens the service's detail.
class ZumoraMenuView : public platform::ViewController {
public:
    ZumoraMenuView();

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class ZumoraMenuViewDataSource : public platform::TableViewSource {
public:
    // Reads the recommended-services list (Documents first); one that cannot be read gives no rows.
    explicit ZumoraMenuViewDataSource(ZumoraMenuView& owner);

    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    ZumoraMenuView* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

}  // namespace application
