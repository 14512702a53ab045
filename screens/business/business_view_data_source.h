#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"

namespace application {

class BusinessListView;

// The catalogue menu's table: one row per row of the menu file, read when the source is made
// (a file that cannot be read gives no rows).
class BusinessViewDataSource : public platform::TableViewSource {
public:
    explicit BusinessViewDataSource(BusinessListView& owner);

    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    BusinessListView* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

}  // namespace application
