/*
 * Lists the past months and shows the bill of the one picked. The list hands the detail screen a
 * month key, and that key finds the bill in the session's registry or, if it is not there, goes
 * into a query to the service. The reply is stored in the registry under the same key, so opening
 * the month again needs no query. The detail table reads the bill through Module(), which checks
 * at each call that it belongs to the subscriber logged in now.
 */
#include "screens/account/my_bill_list_view.h"

#include <cstdio>
#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "foundation/common/date_time.h"
#include "platform/ui/navigation.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "screens/account/texts.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
namespace pelcor = kavrin::pova::pelcor;
using orlen::SessionHub;

namespace {

kavrin::DateTime MonthOfRow(int row) {
    // Row 0 is last month and not the running one, hence row + 1: in March it is February, and row
    // 2 is December.
    return kavrin::DateTime::Now().AddMonths(-(row + 1));
}

std::string YuanText(double amount) {
    char text[32];
    // Two decimals, so 12.5 reads "12.50" before the unit; snprintf cuts a longer text off at the
    // buffer's end.
    std::snprintf(text, sizeof text, "%.2f", amount);
    return std::string(text) + std::string(account_texts::kYuan);
}

}  // namespace

// ---- The list of months.

MyBillListVIew::MyBillListVIew() : ViewController("MyBillListVIew") {
    SetTitle(std::string(account_texts::kMyBillListTitle));
}

void MyBillListVIew::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(account_texts::kMyBillListTitle));
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MyBillListVIewDataSource>(*this));
}

std::string MyBillListVIew::MonthKey(int row) {
    return MonthOfRow(row).ToString(account_texts::kBillMonthKeyFormat);
}

std::string MyBillListVIew::MonthText(int row) {
    return MonthOfRow(row).ToString(account_texts::kBillMonthShownFormat);
}

int MyBillListVIewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return MyBillListVIew::kMonths;
}

std::shared_ptr<platform::TableViewCell> MyBillListVIewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string id(account_texts::kBillCellId);
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, id);
    cell->TextLabel()->SetText(MyBillListVIew::MonthText(path.row));
    // Set for each cell, None included: a reused cell may still carry the check mark of another
    // month.
    cell->SetAccessory(selected_ && *selected_ == path ? platform::CellAccessory::Checkmark
                                                       : platform::CellAccessory::None);
    return cell;
}

void MyBillListVIewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                       const platform::IndexPath& path) {
    if (selected_) {
        // There may be no cell for the old row, for instance when it is scrolled away. It needs no
        // change then, because CellForRowAtIndexPath draws the mark from selected_. Tapping the
        // same row again removes the mark and sets it back.
        if (auto previous = table.CellForRowAtIndexPath(*selected_))
            previous->SetAccessory(platform::CellAccessory::None);
    }
    selected_ = path;
    if (auto cell = table.CellForRowAtIndexPath(path)) cell->SetAccessory(platform::CellAccessory::Checkmark);
    auto detail = std::make_shared<MyBillDetailView>();
    // Set before the push, since the detail screen looks its bill up while loading.
    detail->SetBillMonth(MyBillListVIew::MonthKey(path.row));
    if (auto* navigation = owner_->GetNavigationController()) navigation->PushViewController(detail, true);
}

// ---- One month's bill.

MyBillDetailView::MyBillDetailView() : AccountQueryScreen("MyBillDetailView") {
    SetTitle(std::string(account_texts::kBillDetailTitle));
}

void MyBillDetailView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    SetTitle(std::string(account_texts::kBillDetailTitle));
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MyBillDetailViewDataSource>(*this));
    AddBusyView();
    // A bill found in the registry is shown at once and without a query. The check goes through
    // Module() and not module_, so another subscriber's bill counts as none and the first refresh
    // is scheduled.
    module_ = SessionHub::Instance().IsLoggedIn() ? FetchModule() : nullptr;
    if (!Module()) ScheduleFirstRefresh();
}

void MyBillDetailView::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    // Refills on each appearance, which is what removes the lines of a bill whose subscriber has
    // logged out meanwhile.
    Fill();
}

// A module of another subscriber (kept in the registry of this session) is not shown.
const orlen::BillDetailModule* MyBillDetailView::Module() const {
    const auto& session = SessionHub::Instance();
    // module_ shares ownership, so the bill outlives a registry that the session has replaced.
    // Callers get a plain pointer, good as long as module_ is not reassigned.
    if (!module_ || !module_->Items() || !session.IsLoggedIn()) return nullptr;
    return module_->Items()->Owner() == session.UserNumber() ? module_.get() : nullptr;
}

// A new registry knows no key yet: the month is named before it is asked for.
std::shared_ptr<orlen::BillDetailModule> MyBillDetailView::FetchModule() const {
    auto& registry = SessionHub::Instance().BillDetailRegistry();
    registry.SetCurrentKey(billMonth_);
    return registry.GetModule(billMonth_);
}

void MyBillDetailView::Fill() {
    tableView->SetSource(std::make_shared<MyBillDetailViewDataSource>(*this));
    tableView->ReloadData();
}

void MyBillDetailView::Query() {
    auto& session = SessionHub::Instance();
    try {
        // Thrown to the catch below, so that this reason gets the same lead text as any other
        // failure.
        if (!session.IsLoggedIn()) throw std::runtime_error(std::string(account_texts::kNobodyLoggedIn));
        // A copy, so the owner stored with the bill is the number that was asked about, whatever
        // the session holds once the reply is in.
        const std::string number = session.UserNumber();
        pelcor::PelcorBillDetailRequest request;
        request.SetUserNumber(number);
        request.SetBillPeriod(billMonth_);
        const auto bill = orlen::ServiceRequestPacket::SendTyped(request);
        // A missing reply, a result other than Success or a total of 0 changes nothing here and
        // shows no alert.
        if (bill && bill->Result() == pelcor::PelcorResultCode::Success && bill->Total() > 0) {
            auto module = FetchModule();
            if (!module) {
                module = std::make_shared<orlen::BillDetailModule>(billMonth_);
                session.BillDetailRegistry().Add(billMonth_, module);
            }
            if (!module->Items()) module->SetItems(std::make_unique<orlen::BillDetailItemList>());
            auto& items = *module->Items();
            // A module of another subscriber left in the registry is replaced, not added to.
            if (items.Owner() != number) items.Clear();
            module->SetOwner(number);
            // Module() compares the owner of the list, not that of the module; without this line
            // the bill would be stored but never shown.
            items.SetOwner(number);
            items.SetBillKey(billMonth_);
            items.SetTotal(bill->Total());
            for (int i = 0; i < bill->ItemCount(); ++i)
                items.Add(orlen::BillDetailItem::From(*bill->GetItem(i)));
            // Fill reads through Module(), so module_ has to be set first. Save comes last: if it
            // throws, the bill is already in the table.
            module_ = module;
            Fill();
            module->Save();
        }
    } catch (const std::exception& error) {
        common::MessageHelper::Show(widgets_texts::kAlertTitle,
                                    std::string(account_texts::kBillQueryFailed) + error.what(),
                                    widgets_texts::kAlertButton);
    }
}

// Query reports its own std::exceptions and returns normally, so Refresh does not tell how it
// went; module_ is therefore read from the registry afterwards.
void MyBillDetailView::OnFirstRefreshTimer() {
    try {
        Refresh();
        module_ = FetchModule();
    } catch (const std::exception& error) {
        ShowRefreshFailure(error);
    }
}

// Replaces the base class's alert with one that shows the error text itself. Reached from
// BeginQuery when the overlay fails and from the first refresh; in both cases the screen is left
// without a bill.
void MyBillDetailView::ShowRefreshFailure(const std::exception& error) {
    module_ = nullptr;
    common::MessageHelper::Show(account_texts::kBillErrorTitle, error.what(),
                                account_texts::kBillErrorButton);
}

int MyBillDetailViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return owner_->Module() ? 2 : 1;
}

// Section 0 has its three rows with or without a bill; the lines in section 1 exist just while
// Module() gives one.
int MyBillDetailViewDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    if (section == 0) return 3;
    return owner_->Module() ? owner_->Module()->Items()->Count() : 0;
}

std::string MyBillDetailViewDataSource::TitleForHeaderInSection(platform::TableView&, int section) {
    return section == 0 ? std::string() : std::string(account_texts::kBillDetailTitle);
}

std::shared_ptr<platform::TableViewCell> MyBillDetailViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string id(account_texts::kBillCellId);
    (void)table.DequeueReusableCell(id);
    // A new cell for each row: the sub-lines below add a label of their own, which a reused cell
    // would still carry into its next row.
    auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, id);
    const platform::Color theme = orlen::AppSettings::Instance().DetailTextColor();
    const auto* items = owner_->Module() ? owner_->Module()->Items() : nullptr;
    if (path.section == 0) {
        cell->TextLabel()->SetTextColor(platform::Color::Black());
        cell->DetailTextLabel()->SetTextColor(theme);
        const std::string& month = owner_->BillMonth();
        switch (path.row) {
            case 0:
                cell->TextLabel()->SetText(std::string(account_texts::kNumberCaption));
                cell->DetailTextLabel()->SetText(SessionHub::Instance().UserNumber());
                break;
            case 1:
                cell->TextLabel()->SetText(std::string(account_texts::kBillMonthCaption));
                // "202702" is split after the year into "2027" and "02", with the separator
                // between and the suffix behind. A key of four characters or fewer has no month
                // part and is shown as it is.
                cell->DetailTextLabel()->SetText(
                    month.size() > 4 ? month.substr(0, 4) + std::string(account_texts::kBillMonthSeparator) +
                                           month.substr(4) + std::string(account_texts::kBillMonthSuffix)
                                     : month);
                break;
            default:
                cell->TextLabel()->SetText(std::string(account_texts::kBillTotalCaption));
                // Without a bill the caption stands alone, with no amount that could be taken for
                // a real total.
                if (items) {
                    cell->DetailTextLabel()->SetText(YuanText(items->Total()));
                    cell->DetailTextLabel()->SetTextColor(platform::Color::Red());
                }
                break;
        }
        return cell;
    }
    // The rows of a bill that is no longer shown (a logout) stay empty until the next reload.
    const auto* line = items ? items->GetItem(path.row) : nullptr;
    if (!line) return cell;
    // Lines of kind 1 use the cell's own labels in black. The others are sub-lines in the theme
    // colour, with a label of their own for the name, and leave the cell's text label empty.
    if (line->Kind() == 1) {
        cell->TextLabel()->SetText(line->ItemText3());
        cell->DetailTextLabel()->SetText(YuanText(line->Amount()));
        cell->DetailTextLabel()->SetTextColor(platform::Color::Black());
        return cell;
    }
    auto name = std::make_shared<platform::Label>(platform::Rect{16, 8, 250, 25});
    name->SetFont(name->GetFont().WithSize(platform::Font::kSystemFontSize));
    name->SetLineBreakMode(platform::LineBreak::TailTruncation);
    name->SetNumberOfLines(2);
    name->SetTextColor(theme);
    name->SetBackgroundColor(platform::Color::Clear());
    name->SetText(line->ItemText3());
    cell->ContentView()->AddSubview(name);
    cell->TextLabel()->SetTextColor(theme);
    cell->DetailTextLabel()->SetTextAlignment(platform::Alignment::Right);
    // Takes the font given to the name above, so the name and its amount keep the same size.
    cell->DetailTextLabel()->SetFont(name->GetFont());
    cell->DetailTextLabel()->SetTextColor(theme);
    cell->DetailTextLabel()->SetText(YuanText(line->Amount()));
    return cell;
}

}  // namespace application
