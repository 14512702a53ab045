/*
 * Lists the rows of a menu file and reports a tap to the subclass as a bare row number. The file
 * is read while the source is being made, during the view's load, and the list then stays as it
 * is. Because only the position counts, moving a row in the file also moves it to another action
 * unless the subclass is changed with it.
 */
#include "screens/widgets/position_menu_view.h"

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/widgets/menu_file.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
using kavrin::pova::common::FilePathHelper;

PositionMenuView::PositionMenuView(std::string nibName, PositionMenuTexts texts)
    : ViewController(std::move(nibName)), texts_(std::move(texts)) {}

void PositionMenuView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(MakeSource());
}

void PositionMenuView::ViewWillAppear(bool animated) {
    // Setting an empty title would wipe the one the opener gave.
    if (!texts_.title.empty()) SetTitle(texts_.title);
    ViewController::ViewWillAppear(animated);
    if (texts_.setsBackButton) {
        GetNavigationItem()->SetBackBarButtonItem(std::make_shared<platform::BarButtonItem>(
            std::string(widgets_texts::kBackText), platform::BarButtonStyle::Bordered));
    }
}

// No error is caught here: the empty list for an unreadable file has to come from LoadMenuFile.
PositionMenuDataSource::PositionMenuDataSource(PositionMenuView& owner)
    : owner_(&owner), menu_(LoadMenuFile(owner.Texts().menuFile)) {}

int PositionMenuDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return menu_.Count();
}

std::shared_ptr<platform::TableViewCell> PositionMenuDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    auto cell = table.DequeueReusableCell(owner_->Texts().cellId);
    if (!cell)
        cell =
            std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, owner_->Texts().cellId);
    const auto& item = MenuRow(menu_, path.row);
    cell->TextLabel()->SetText(item.Title());
    cell->DetailTextLabel()->SetText(item.Detail());
    // The folder and the icon name are joined as they stand, with no separator added between them.
    cell->GetImageView()->SetImage(
        FilePathHelper::LoadImage(std::string(orlen::catalog_texts::pictures::kMenuIcons) + item.IconName()));
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void PositionMenuDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                     const platform::IndexPath& path) {
    // The subclass acts first; the highlight is then taken off, so the row is not still marked on
    // return.
    owner_->RowSelected(path.row);
    table.DeselectRow(path, true);
}

}  // namespace application
