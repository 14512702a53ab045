/*
 * Shows the use of a package in three sections of one row each, drawn from the session's package
 * module. ViewDidLoad lets the module load, installs the source and schedules a first refresh only
 * if the module is still not current. Query passes the module to QueryPackage and rebuilds the
 * table when that succeeds; the source only picks the section and leaves the contents to the
 * package helpers.
 */
#include "screens/account/my_package_view.h"

#include <exception>
#include <string>

#include "appdata/account_record_modules.h"
#include "appdata/session_hub.h"
#include "screens/account/account_queries.h"
#include "screens/account/package_cells.h"
#include "screens/account/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
using orlen::SessionHub;

MyPackageView::MyPackageView() : AccountQueryScreen("MyPackageView") {
    SetTitle(std::string(account_texts::kMyPackageTitle));
}

void MyPackageView::ViewDidLoad() {
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    ViewController::ViewDidLoad();
    auto& package = SessionHub::Instance().PackageModule();
    LoadWhenForeign(package);
    SetTitle(std::string(account_texts::kMyPackageTitle));
    AddRefreshButton(*GetNavigationItem());
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MyPackageViewDataSource>());
    AddBusyView();
    if (!IsCurrent(package)) ScheduleFirstRefresh();
}

void MyPackageView::ClearShownData() {
    SessionHub::Instance().PackageModule().Clear();
}

void MyPackageView::Query() {
    try {
        // The login test stands first, so nothing is queried when nobody is logged in. A false
        // result leaves the table as it is.
        if (SessionHub::Instance().IsLoggedIn() && QueryPackage(SessionHub::Instance().PackageModule())) {
            tableView->SetSource(std::make_shared<MyPackageViewDataSource>());
            tableView->ReloadData();
        }
    } catch (const std::exception&) {
        // The sender has told the user; the screen keeps what it shows.
    }
}

// Each section stands for one package item, so the header and the cell choose their item by
// section and not by row.
int MyPackageViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 3;
}

int MyPackageViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 1;
}

std::string MyPackageViewDataSource::TitleForHeaderInSection(platform::TableView&, int section) {
    return PackageHeader(ShownPackage(), section);
}

double MyPackageViewDataSource::HeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) {
    return 52;
}

std::shared_ptr<platform::TableViewCell> MyPackageViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // Section and row are both part of the id, so a cell is reused only for its own position; the
    // third item's id is the prefix, 2, the separator and 0.
    const std::string id = std::string(account_texts::kPackageCellId) + std::to_string(path.section) +
                           std::string(account_texts::kCellSeparator) + std::to_string(path.row);
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default, id);
    cell->SetSelectionStyle(platform::CellSelectionStyle::None);
    // A reused cell can still hold views added for its last use, which would pile up under the new
    // ones. The loop walks a copy of the list because removing a view changes the original; the
    // cell's own two labels stay.
    for (const auto& old : std::vector(cell->ContentView()->Subviews())) {
        if (old != cell->TextLabel() && old != cell->DetailTextLabel()) old->RemoveFromSuperview();
    }
    AddPackageItem(*cell, ShownPackage(), path.section);
    return cell;
}

}  // namespace application
