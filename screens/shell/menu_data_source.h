#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"

namespace application {

class MainMenuView;

// The home menu's table: section 0 the rows of the home menu file (read when the source is
// made; a file that cannot be read gives no rows), section 1 the subscriber's row.
class MenuDataSource : public platform::TableViewSource {
public:
    explicit MenuDataSource(MainMenuView& owner);

    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    std::shared_ptr<platform::TableViewCell> MenuCell(const platform::IndexPath& path);
    std::shared_ptr<platform::TableViewCell> SubscriberCell();
    void Open(const platform::IndexPath& path);

    MainMenuView* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

}  // namespace application
