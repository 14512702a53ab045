#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The customer-care menu: what a row opens depends on its position alone (service halls,
// questions and answers, WLAN hotspots, online question); the menu file gives the texts.
class CustomCareMenuView : public platform::ViewController {
public:
    CustomCareMenuView();

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class CustomCareMenuViewDataSource : public platform::TableViewSource {
public:
    // Reads the menu file; a file that cannot be read gives no rows.
    explicit CustomCareMenuViewDataSource(CustomCareMenuView& owner);

    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    void Open(int row);

    CustomCareMenuView* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

}  // namespace application
