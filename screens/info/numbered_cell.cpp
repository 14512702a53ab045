/*
 * Builds or reuses a badged cell for a list row, doing the fixed styling once per cell and the
 * row's own content on every call.
 */
#include "screens/info/numbered_cell.h"

#include <string>

#include "appdata/catalog_texts.h"
#include "screens/info/texts.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/kvn_badge_view.h"

namespace application {

namespace common = kavrin::pova::common;
namespace ct = kavrin::pova::orlen::catalog_texts;

std::shared_ptr<platform::TableViewCell> NumberedCell(platform::TableView& table,
                                                      const platform::IndexPath& path,
                                                      const kavrin::pova::orlen::MenuItem& item) {
    const std::string identifier(info_texts::kListCellId);
    // The cast gives null both when no cell waits for reuse and when the waiting one is of another
    // class; either way a new badged cell is made.
    auto cell = std::dynamic_pointer_cast<common::KVNBadgedCell>(table.DequeueReusableCell(identifier));
    if (!cell) {
        cell = std::make_shared<common::KVNBadgedCell>(platform::CellStyle::Subtitle, identifier);
        cell->SetBadgeAtLeft(true);
        cell->SetBadgeColor(platform::Color::Blue());
        cell->GetImageView()->SetImage(common::FilePathHelper::LoadImage(ct::pictures::kQuestionMark));
    }
    // Rows count from 0, so row 0 shows 1. It is set outside the branch because a reused cell
    // still carries its former row's number.
    cell->SetBadgeNumber(path.row + 1);
    cell->TextLabel()->SetText(item.Title());
    cell->DetailTextLabel()->SetText(item.Detail());
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

}  // namespace application
