/*
 * Keeps a table in step with the text of a search bar. The results live in the subclass: Search
 * replaces them, and the data source only passes on the owner's count, names and addresses when
 * the table asks. A new search must therefore be followed by a reload, or the table may ask for a
 * row that the shorter results no longer have; Refilter keeps that order.
 */
#include "screens/widgets/place_search_view.h"

#include "appdata/app_settings.h"
#include "screens/widgets/place_texts.h"

namespace application {

using kavrin::pova::orlen::AppSettings;

PlaceSearchView::PlaceSearchView(std::string nibName, std::string title, std::string cellId)
    : ViewController(std::move(nibName)), title_(std::move(title)), cellId_(std::move(cellId)) {}

void PlaceSearchView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    searchBar->SetTintColor(AppSettings::Instance().BarTintColor());
    tableView->SetSource(MakeSource());
    // The empty text filters nothing out, so the list starts with every place.
    Search("");
    // The handlers capture a bare this, so both connections are held in members that end with the
    // view.
    searchClicked_ = searchBar->SearchButtonClicked().Connect([this] { OnSearchClicked(); });
    textChanged_ = searchBar->TextChanged().Connect([this](const std::string& text) { OnTextChanged(text); });
}

void PlaceSearchView::ViewWillAppear(bool animated) {
    SetTitle(title_);
    ViewController::ViewWillAppear(animated);
}

void PlaceSearchView::Refilter() {
    Search(searchBar->Text());
    tableView->SetSource(MakeSource());
    tableView->ReloadData();
}

// The text handed over is ignored: Refilter reads the bar itself, so typing and the search button
// give the same results.
void PlaceSearchView::OnTextChanged(const std::string&) {
    Refilter();
}

void PlaceSearchView::OnSearchClicked() {
    Refilter();
}

int PlaceSearchDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return owner_->ResultCount();
}

std::shared_ptr<platform::TableViewCell> PlaceSearchDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    auto cell = table.DequeueReusableCell(owner_->CellId());
    if (!cell)
        cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, owner_->CellId());
    cell->TextLabel()->SetText(owner_->ResultName(path.row));
    cell->DetailTextLabel()->SetText(std::string(place_texts::kAddressPrefix) +
                                     owner_->ResultAddress(path.row));
    cell->DetailTextLabel()->SetTextColor(platform::Color::Gray());
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void PlaceSearchDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                    const platform::IndexPath& path) {
    owner_->OpenResult(path.row);
    table.DeselectRow(path, true);
}

}  // namespace application
