/*
 * Shows the logged-in subscriber's fee summary and package items in one table, under a navigation
 * bar that the screen draws itself. Each appearance fits the table to the view, loads the
 * session's fee and package modules where they are foreign, fills the table and schedules a query
 * if either module is still not current. Query() asks only for what is not current and then fills
 * the table again. The modules belong to the session, not to the screen. When nobody is logged in,
 * the appearance ends by pushing the login screen.
 */
#include "screens/account/my_fee_info.h"

#include <algorithm>
#include <exception>
#include <string>

#include "appdata/account_record_modules.h"
#include "appdata/app_settings.h"
#include "appdata/session_hub.h"
#include "platform/base/console.h"
#include "screens/account/account_queries.h"
#include "screens/account/fee_summary_cells.h"
#include "screens/account/package_cells.h"
#include "screens/account/texts.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/ui_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
using orlen::SessionHub;

// The bar item exists from construction on, so BarItem() can be used before the view loads;
// OwnBar() is null until ViewDidLoad().
MyFeeInfo::MyFeeInfo()
    : AccountQueryScreen("MyFeeInfo"), barItem_(std::make_shared<platform::NavigationItem>()) {
    SetTitle(std::string(account_texts::kMyFeeInfoTitle));
}

void MyFeeInfo::ViewDidLoad() {
    ViewController::ViewDidLoad();
    AddBusyView();
    barItem_->SetTitle(Title());
    AddRefreshButton(*barItem_);
    bar_ = std::make_shared<platform::NavigationBar>();
    bar_->SetTintColor(orlen::AppSettings::Instance().BarTintColor());
    // The bar must have its size before its height is read below to place the table.
    bar_->SizeToFit();
    bar_->SetItems({barItem_}, true);
    GetView()->AddSubview(bar_);
    const auto frame = tableView->Frame();
    const double barHeight = bar_->Frame().Height();
    // The table gives up the bar's height at its top: with a bar of 44 and a table of 460 it
    // starts at 44 and is 416 high.
    tableView->SetFrame({0, barHeight, frame.Width(), frame.Height() - barHeight});
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
}

void MyFeeInfo::ViewWillAppear(bool animated) {
    // The stack's bar would stand above the screen's own one. ViewWillDisappear() brings it back
    // for the next screen, so the two calls must stay paired.
    if (auto* navigation = GetNavigationController()) navigation->SetNavigationBarHidden(true, false);
    ViewController::ViewWillAppear(animated);
}

void MyFeeInfo::ViewWillDisappear(bool animated) {
    if (auto* navigation = GetNavigationController()) navigation->SetNavigationBarHidden(false, false);
    ViewController::ViewWillDisappear(animated);
}

void MyFeeInfo::ViewDidAppear(bool animated) {
    // The view has grown by the hidden stack bar's height; the table grows with it, as a table
    // that stretches with its view does on the phone, rather than leave a blank band above the
    // tab bar. Only now has the view its final size.
    const double barHeight = bar_->Frame().Height();
    // The lower bound of 0 keeps the height from turning negative when the view is shorter than
    // the bar.
    tableView->SetFrame(
        {0, barHeight, tableView->Frame().Width(), std::max(0.0, GetView()->Frame().Height() - barHeight)});
    auto& session = SessionHub::Instance();
    // Loading comes before Fill() and before the IsCurrent() checks, so a record it brings in is
    // shown at once and needs no query.
    if (session.IsLoggedIn()) {
        LoadWhenForeign(session.PackageModule());
        LoadWhenForeign(session.FeeInfoModule());
    }
    Fill();
    if (session.IsLoggedIn() &&
        (!IsCurrent(session.FeeInfoModule()) || !IsCurrent(session.PackageModule()))) {
        ScheduleFirstRefresh();
    }
    // This path calls the base class itself and returns, so the base call is made once on either
    // path. Without a navigation controller there is nothing to push onto, and the filled table
    // stays.
    if (!session.IsLoggedIn()) {
        ViewController::ViewDidAppear(false);
        auto* navigation = GetNavigationController();
        if (!navigation) return;
        auto login = ScreenFactory::Create(screen_names::kClientLoginView);
        // Takes away the button that would lead back to this screen without a login.
        login->GetNavigationItem()->SetHidesBackButton(true);
        navigation->PushViewController(login, true);
        common::UiHelper::PlayTransition(login->GetView(), account_texts::kMenuTransitionType,
                                         account_texts::kMenuTransitionSubtype);
        return;
    }
    ViewController::ViewDidAppear(animated);
}

// The source points back at the screen without owning it, so it must not be used once the screen
// is gone.
void MyFeeInfo::Fill() {
    tableView->SetSource(std::make_shared<MyFeeInfoMenuDataSource>(*this));
    tableView->ReloadData();
}

// Query() skips a module that is still current, so both have to be emptied for a refresh to ask
// for both again.
void MyFeeInfo::ClearShownData() {
    auto& session = SessionHub::Instance();
    session.FeeInfoModule().Clear();
    session.PackageModule().Clear();
}

// The flags are set only for the queries this refresh completed.
void MyFeeInfo::Query() {
    // A fee record that was current beforehand leaves feeDone false. If the package query then
    // throws, the alert is the general one, not the package one.
    bool feeDone = false;
    bool packageDone = false;
    auto& session = SessionHub::Instance();
    try {
        if (session.IsLoggedIn()) {
            if (!IsCurrent(session.FeeInfoModule())) {
                const FeeQuery fee = QueryFeeInfo(session.FeeInfoModule());
                // No reply ends the refresh here: the package is not asked for and the table is
                // not filled again. Any other result that is not Stored only leaves feeDone false,
                // and the package query still goes out.
                if (fee == FeeQuery::NoReply) return;
                feeDone = fee == FeeQuery::Stored;
            }
            if (!IsCurrent(session.PackageModule())) packageDone = QueryPackage(session.PackageModule());
        }
        tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
        Fill();
        tableView->SizeToFit();
    } catch (const std::exception&) {
        platform::ConsoleWriteLine(account_texts::kRefreshFailedLine);
        std::string_view message;
        if (!feeDone && !packageDone) {
            message = account_texts::kQueryFailed;
        } else if (feeDone && !packageDone) {
            message = account_texts::kPackageFailed;
        } else if (!feeDone) {
            message = account_texts::kFeeInfoFailed;
        }
        // The message is empty when both queries were stored and the exception came later, while
        // the table was being filled; then only the console line is written.
        if (!message.empty())
            common::MessageHelper::Show(widgets_texts::kAlertTitle, message, widgets_texts::kAlertButton);
    }
}

int MyFeeInfoMenuDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 4;
}

int MyFeeInfoMenuDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    return section == 0 ? 4 : 1;
}

std::string MyFeeInfoMenuDataSource::TitleForHeaderInSection(platform::TableView&, int section) {
    if (section == 0) return std::string(account_texts::kFeeSectionTitle);
    // Sections 1 to 3 hold one package item each, so section 1 is item 0 and section 3 is item 2.
    // CellForRowAtIndexPath() uses the same offset, which keeps header and row on the same item.
    return PackageHeader(ShownPackage(), section - 1);
}

double MyFeeInfoMenuDataSource::HeightForRowAtIndexPath(platform::TableView&,
                                                        const platform::IndexPath& path) {
    if (path.section != 0) return 52;
    // The four summary rows are 60, 32, 32 and 40 high, 164 together.
    return path.row == 0 ? 60 : path.row == 3 ? 40 : 32;
}

std::shared_ptr<platform::TableViewCell> MyFeeInfoMenuDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // The first two frames lie 13 lower than on the fee usage screen (38 against 25, 30 against
    // 17); the last two are the same on both.
    if (path.section == 0)
        return FeeSummaryCell(table, path.row,
                              {{110, 38, 160, 32}, {170, 30, 232, 28}, {100, 5, 260, 32}, {98, 20, 260, 32}});
    const std::string id(account_texts::kPackageCellId);
    (void)table.DequeueReusableCell(id);
    // A new cell each time means AddPackageItem() draws on an empty one, with no views left from
    // an earlier fill.
    auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default, id);
    cell->SetSelectionStyle(platform::CellSelectionStyle::None);
    AddPackageItem(*cell, ShownPackage(), path.section - 1);
    return cell;
}

}  // namespace application
