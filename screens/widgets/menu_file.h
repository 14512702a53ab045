#pragma once

#include <string_view>

#include "appdata/menu_item_list.h"

// How the menu screens read their menu files, so that every menu fails the same way.
namespace application {

// The rows of the menu file (the Documents copy first). A file that cannot be read gives no
// rows, not the rows read before the fault, and one diary line that names the file.
kavrin::pova::orlen::MenuItemList LoadMenuFile(std::string_view fileName);

// The item of a row; an empty item outside the list, so a cell asked for a row the list does
// not have shows nothing instead of failing the table.
const kavrin::pova::orlen::MenuItem& MenuRow(const kavrin::pova::orlen::MenuItemList& menu, int row);

}  // namespace application
