#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The settings tab's root: the rows of the settings menu file. What a row opens depends on its
// position alone (area, client settings, suggestion, update files, about, debug log); the file
// gives the texts and pictures.
class SettingMenuView : public platform::ViewController {
public:
    SettingMenuView();

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class SettingMenuViewDataSource : public platform::TableViewSource {
public:
    // Reads the menu file; a file that cannot be read gives no rows.
    explicit SettingMenuViewDataSource(SettingMenuView& owner);

    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    void Open(int row);

    SettingMenuView* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

}  // namespace application
