#include "screens/account/my_package_view.h"

#include <exception>
#include <string>

#include "appdata/account_record_modules.h"
#include "appdata/session_hub.h"
#include "screens/account/account_queries.h"
#include "screens/account/package_cells.h"
#include "screens/account/texts.h"
#include "screens/widgets/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
using orlen::SessionHub;

namespace {

// Another subscriber's package is never shown.
const orlen::PackageModule& ShownPackage() {
    static const orlen::PackageModule kNone;
    const auto& module = SessionHub::Instance().PackageModule();
    return IsCurrent(module) ? module : kNone;
}

}  // namespace

MyPackageView::MyPackageView() : ViewController("MyPackageView") {
    SetTitle(std::string(account_texts::kMyPackageTitle));
}

void MyPackageView::ViewDidLoad() {
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    ViewController::ViewDidLoad();
    auto& package = SessionHub::Instance().PackageModule();
    LoadWhenForeign(package);
    SetTitle(std::string(account_texts::kMyPackageTitle));
    refreshButton_ = std::make_shared<platform::BarButtonItem>(std::string(widgets_texts::kRefreshCaption));
    refreshButton_->Clicked().Connect([this](platform::Object*) { OnRefreshClicked(); });
    GetNavigationItem()->SetRightBarButtonItem(refreshButton_);
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MyPackageViewDataSource>());
    busy_ = BusyView::Create(*this);
    if (!IsCurrent(package)) {
        firstRefresh_ = platform::Timer::ScheduleFor<MyPackageView>(
            *this, kFirstRefreshSeconds, false,
            [](MyPackageView& screen, platform::Timer&) { screen.OnFirstRefreshTimer(); });
    }
}

void MyPackageView::OnRefreshClicked() {
    refreshButton_->SetEnabled(false);
    SessionHub::Instance().PackageModule().Clear();
    Refresh();
}

void MyPackageView::Refresh() {
    if (!busy_) busy_ = BusyView::Create(*this);
    busy_->Start();
    try {
        if (SessionHub::Instance().IsLoggedIn() && QueryPackage(SessionHub::Instance().PackageModule())) {
            tableView->SetSource(std::make_shared<MyPackageViewDataSource>());
            tableView->ReloadData();
        }
    } catch (const std::exception&) {
        // The sender has told the user; the screen keeps what it shows.
    }
    busy_->Stop();
    refreshButton_->SetEnabled(true);
}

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
    const std::string id = std::string(account_texts::kPackageCellId) + std::to_string(path.section) +
                           std::string(account_texts::kCellSeparator) + std::to_string(path.row);
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default, id);
    cell->SetSelectionStyle(platform::CellSelectionStyle::None);
    for (const auto& old : std::vector(cell->ContentView()->Subviews())) {
        if (old != cell->TextLabel() && old != cell->DetailTextLabel()) old->RemoveFromSuperview();
    }
    AddPackageItem(*cell, ShownPackage(), path.section);
    return cell;
}

}  // namespace application
