/*
 * Shows the rows of a menu file in a table and hands each tap to the subclass. The view makes its
 * source once, on load; the source reads the file in its constructor and answers the table from
 * that list afterwards, so a later change to the file does not show. The source holds a plain
 * pointer back to the view for the cell id and the taps, so it must not be used after the view is
 * gone.
 */
#include "screens/widgets/place_menu_view.h"

#include <exception>

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
using kavrin::pova::common::FilePathHelper;

PlaceMenuView::PlaceMenuView(std::string nibName, PlaceMenuTexts texts)
    : ViewController(std::move(nibName)), texts_(std::move(texts)) {}

void PlaceMenuView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(MakeSource());
}

void PlaceMenuView::ViewWillAppear(bool animated) {
    SetTitle(texts_.title);
    ViewController::ViewWillAppear(animated);
    // The back item is set on this screen, not on the pushed ones, as the button there takes its
    // text from here.
    if (texts_.setsBackButton) {
        GetNavigationItem()->SetBackBarButtonItem(std::make_shared<platform::BarButtonItem>(
            std::string(widgets_texts::kBackText), platform::BarButtonStyle::Bordered));
    }
}

PlaceMenuDataSource::PlaceMenuDataSource(PlaceMenuView& owner) : owner_(&owner) {
    try {
        menu_.Load(owner.Texts().menuFile);
    } catch (const std::exception& error) {
        // Drops whatever the failed load may have left, so the screen opens with no rows rather
        // than some of them.
        menu_ = orlen::MenuItemList();
        screen_log::Error(owner.Texts().menuFile + ": " + error.what());
    }
}

int PlaceMenuDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return menu_.Count();
}

std::shared_ptr<platform::TableViewCell> PlaceMenuDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    auto cell = table.DequeueReusableCell(owner_->Texts().cellId);
    if (!cell)
        cell =
            std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, owner_->Texts().cellId);
    // The row is not checked here; it fits because the row count comes from the same list.
    const auto& item = menu_.GetItem(path.row);
    cell->TextLabel()->SetText(item->Title());
    cell->DetailTextLabel()->SetText(item->Detail());
    cell->GetImageView()->SetImage(FilePathHelper::LoadImage(
        std::string(orlen::catalog_texts::pictures::kMenuIcons) + item->IconName()));
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void PlaceMenuDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                  const platform::IndexPath& path) {
    owner_->RowSelected(path.row);
    table.DeselectRow(path, true);
}

}  // namespace application
