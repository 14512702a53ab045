/*
 * Reads menu rows from a data file and writes them back as the same kind of list. One field table
 * serves both directions, so a column added there is both loaded and saved.
 */
#include "appdata/menu_item_list.h"

#include "appdata/catalog_texts.h"

namespace kavrin::pova::orlen {

namespace columns = catalog_texts::columns;

using net::Field;

HALVEX_FIELDS(MenuItem, Field<cells::Text, &R::title_>(columns::kMenuTitle),
              Field<cells::Text, &R::detail_>(columns::kMenuDetail),
              Field<cells::Text, &R::iconName_>(columns::kMenuIcon),
              Field<cells::Text, &R::note_>(columns::kMenuNote),
              Field<cells::Text, &R::targetKey_>(columns::kMenuTarget))

std::string MenuItem::ToString() const {
    std::string text = title_;
    // Empty fields still get their separator, so the text always has five positions.
    for (const std::string* field : {&detail_, &iconName_, &note_, &targetKey_}) {
        text += catalog_texts::kSeparator;
        text += *field;
    }
    return text;
}

void MenuItemList::Load(std::string_view fileName) {
    ReadRecords<MenuItem>(fileName, [this](Item item) { Add(std::move(item)); });
}

void MenuItemList::Save(const std::string& path) const {
    net::NetXmlMessage file;
    net::StartList(file, MenuItem::Fields());
    const MenuItem empty;
    int row = 1;
    // Rows are numbered from 1. A null item is written as an empty row, so the items after it keep
    // their positions.
    for (const Item& item : items_) net::WriteRow(file, row++, MenuItem::Fields(), item ? *item : empty);
    file.SaveToFile(path);
}

}  // namespace kavrin::pova::orlen
