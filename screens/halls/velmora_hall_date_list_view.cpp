/*
 * Shows a fixed two-row table, each row a caption with a grey detail text and a disclosure arrow.
 * The controller prepares the table once its view has loaded and gives it a data source that keeps
 * no state: the texts follow from the row number alone.
 */
#include "screens/halls/velmora_hall_date_list_view.h"

#include "screens/halls/texts.h"

namespace application {

VelmoraHallDateListView::VelmoraHallDateListView() : ViewController("VelmoraHallDateListView") {}

void VelmoraHallDateListView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(halls_texts::kDateListTitle));
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<VelmoraHallDateListViewDataSource>(*this));
}

int VelmoraHallDateListViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 2;
}

std::shared_ptr<platform::TableViewCell> VelmoraHallDateListViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string id(halls_texts::kDateListCellId);
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, id);
    // Row 0 takes the first pair of texts and any other row the second, so a larger row count
    // would only repeat row 1.
    cell->TextLabel()->SetText(
        std::string(path.row == 0 ? halls_texts::kDateToday : halls_texts::kDateLater));
    cell->DetailTextLabel()->SetText(
        std::string(path.row == 0 ? halls_texts::kDateTodayDetail : halls_texts::kDateLaterDetail));
    cell->DetailTextLabel()->SetTextColor(platform::Color::Gray());
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

}  // namespace application
