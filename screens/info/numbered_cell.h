#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"

namespace application {

// The numbered row of the question and recommended-service lists: the badge shows the row's
// position from 1, on new and reused cells alike.
std::shared_ptr<platform::TableViewCell> NumberedCell(platform::TableView& table,
                                                      const platform::IndexPath& path,
                                                      const kavrin::pova::orlen::MenuItem& item);

}  // namespace application
