/*
 * Shows the opener's texts as a table with one checked row. The chosen index lives in the view,
 * while the data source remembers the path of the checked row so that a tap can move the mark
 * without a reload. Both start from SelectedIndex when the view loads, so the opener sets it
 * before that.
 */
#include "screens/widgets/kvn_list_view.h"

#include "screens/widgets/texts.h"

namespace application {

KVNListView::KVNListView() : ViewController("KVNListView") {}

void KVNListView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSource(std::make_shared<KVNListViewDataSource>(*this));
}

KVNListViewDataSource::KVNListViewDataSource(KVNListView& owner) : owner_(&owner) {
    if (owner.SelectedIndex() > -1) checked_ = platform::IndexPath{0, owner.SelectedIndex()};
}

int KVNListViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return static_cast<int>(owner_->Items().size());
}

std::shared_ptr<platform::TableViewCell> KVNListViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string identifier(widgets_texts::kChoiceCellId);
    auto cell = table.DequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, identifier);
    // Set on both branches, because a reused cell may still carry the mark of another row.
    cell->SetAccessory(path.row == owner_->SelectedIndex() ? platform::CellAccessory::Checkmark
                                                           : platform::CellAccessory::None);
    cell->TextLabel()->SetText(owner_->Items().at(static_cast<std::size_t>(path.row)));
    cell->SetSelectionStyle(platform::CellSelectionStyle::None);
    return cell;
}

void KVNListViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                    const platform::IndexPath& path) {
    // The old mark goes before the new one is set: tapping the checked row again clears it and
    // then restores it. A row without a cell is skipped and gets its mark from SelectedIndex when
    // its cell is next built.
    if (checked_) {
        if (auto previous = table.CellForRowAtIndexPath(*checked_))
            previous->SetAccessory(platform::CellAccessory::None);
    }
    checked_ = path;
    // Stored before the signal, so subscribers already read the new index from the view.
    owner_->SetSelectedIndex(path.row);
    if (auto cell = table.CellForRowAtIndexPath(path)) cell->SetAccessory(platform::CellAccessory::Checkmark);
    table.DeselectRow(path, true);
    if (owner_->RowSelected().HasSubscribers()) owner_->RowSelected().Emit(path.row);
}

}  // namespace application
