/*
 * Shows the fee summary above a chart of the subscriber's fee usage per period, both kept in
 * session modules. Loading the screen loads foreign modules and schedules the first query if
 * either is still not current. Query() settles the fee record first and the usage list second,
 * saves a new list and fills the table again. The chart cell reads the usage module when the table
 * asks for the cell, so a change to the module reaches the screen through Fill(). An exception on
 * the way ends in a console line and an alert chosen by which half is done.
 */
#include "screens/account/my_fee_use_info.h"

#include <exception>
#include <string>

#include "appdata/account_list_modules.h"
#include "appdata/account_record_modules.h"
#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "foundation/common/utf8.h"
#include "platform/base/console.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/account/account_queries.h"
#include "screens/account/fee_summary_cells.h"
#include "screens/account/texts.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/chart_image_builder.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
namespace pelcor = kavrin::pova::pelcor;
using orlen::SessionHub;

std::string ChartLabel(const std::string& period) {
    constexpr std::size_t kYearLength = 4;
    // Exactly four characters still get the separator, so "2012" becomes "2012." while "12" comes
    // back unchanged. Length and cuts are in characters, so a label such as "二〇一二年四月" is not split
    // inside one.
    if (kavrin::utf8::Length(period) < kYearLength) return period;
    return kavrin::utf8::Left(period, kYearLength) + std::string(account_texts::kChartLabelSeparator) +
           kavrin::utf8::Substring(period, kYearLength);
}

MyFeeUseInfo::MyFeeUseInfo() : AccountQueryScreen("MyFeeUseInfo") {
    SetTitle(std::string(account_texts::kMyFeeUseInfoTitle));
}

void MyFeeUseInfo::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    auto& session = SessionHub::Instance();
    // Both loads come before the check at the end of this method, so a stored record of this
    // subscriber spares the query.
    LoadWhenForeign(session.FeeInfoModule());
    LoadWhenForeign(session.FeeUseModule());
    AddBusyView();
    SetTitle(std::string(account_texts::kMyFeeUseInfoTitle));
    AddRefreshButton(*GetNavigationItem());
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MyFeeUseInfoDataSource>(*this));
    // Decided once per loaded view, not on each appearance as on the fees tab; coming back to the
    // screen only fills the table again.
    if (!IsCurrent(session.FeeInfoModule()) || !IsCurrent(session.FeeUseModule())) ScheduleFirstRefresh();
}

void MyFeeUseInfo::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    Fill();
}

void MyFeeUseInfo::Fill() {
    tableView->SetSource(std::make_shared<MyFeeUseInfoDataSource>(*this));
    tableView->ReloadData();
}

// Both modules are emptied because Query() leaves a current one alone; one left out here would
// keep its old data through a refresh.
void MyFeeUseInfo::ClearShownData() {
    auto& session = SessionHub::Instance();
    session.FeeInfoModule().Clear();
    session.FeeUseModule().Clear();
}

void MyFeeUseInfo::Query() {
    // Unlike on the fees tab, a flag is also set when its module was current beforehand. With a
    // current fee record and a failing list request, the alert therefore names the list alone.
    bool feeDone = false;
    bool listDone = false;
    auto& session = SessionHub::Instance();
    try {
        // Thrown with both flags still false, so the catch below shows the general message.
        if (!session.IsLoggedIn()) throw std::runtime_error(std::string(account_texts::kNobodyLoggedIn));
        if (IsCurrent(session.FeeInfoModule())) {
            feeDone = true;
        } else {
            const FeeQuery fee = QueryFeeInfo(session.FeeInfoModule());
            // The sender told the user; the list is not asked for.
            if (fee == FeeQuery::NoReply) return;
            // A reply that was not stored leaves the flag false, but the list is still asked for.
            feeDone = fee == FeeQuery::Stored;
        }
        auto& usage = session.FeeUseModule();
        if (IsCurrent(usage)) {
            listDone = true;
        } else {
            // One copy of the number serves both the request and the module's owner, so the list
            // is filed under the subscriber it was requested for.
            const std::string number = session.UserNumber();
            pelcor::PelcorFeeUseListRequest request;
            request.SetUserNumber(number);
            const auto list = orlen::ServiceRequestPacket::SendTyped(request);
            // Without a reply, or with a refused or empty one, the module keeps its items and
            // owner and nothing is saved.
            if (list && list->Result() == pelcor::PelcorResultCode::Success && list->ItemCount() > 0) {
                // The module keeps the periods newest first, the reverse of the reply's order.
                usage.Items().Clear();
                // Owner and items are both in place before Save(), so the stored list can be
                // recognised as this subscriber's when it is loaded again.
                usage.SetOwner(number);
                // For a reply of six, i runs from 5 down to 0 and the last item received becomes
                // the module's first.
                for (int i = list->ItemCount() - 1; i >= 0; --i)
                    usage.AddItem(orlen::FeeUseItem::From(*list->GetItem(i)));
                usage.Save();
                listDone = true;
            }
        }
        Fill();
    } catch (const std::exception&) {
        platform::ConsoleWriteLine(account_texts::kRefreshFailedLine);
        std::string_view message;
        if (!feeDone && !listDone) {
            message = account_texts::kQueryFailed;
        } else if (feeDone && !listDone) {
            message = account_texts::kFeeUseListFailed;
        } else if (!feeDone) {
            message = account_texts::kFeeInfoFailed;
        }
        // With both flags set the exception came from filling the table; the message is then empty
        // and no alert appears.
        if (!message.empty())
            common::MessageHelper::Show(widgets_texts::kAlertTitle, message, widgets_texts::kAlertButton);
    }
}

int MyFeeUseInfoDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 2;
}

int MyFeeUseInfoDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    return section == 0 ? 4 : 1;
}

std::string MyFeeUseInfoDataSource::TitleForHeaderInSection(platform::TableView&, int section) {
    return std::string(section == 0 ? account_texts::kFeeSectionTitle : account_texts::kFeeChartSectionTitle);
}

double MyFeeUseInfoDataSource::HeightForRowAtIndexPath(platform::TableView&,
                                                       const platform::IndexPath& path) {
    // The chart row's 150 leaves room for the image view, which CellForRowAtIndexPath() makes 140
    // high. Change the two together.
    return path.section == 0 ? orlen::AppSettings::Instance().RowHeight() : 150;
}

std::shared_ptr<platform::TableViewCell> MyFeeUseInfoDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    if (path.section == 0)
        // The number and the two notes start as far left as on the fees tab: from farther right
        // they would run past the cell's right edge.
        return FeeSummaryCell(table, path.row,
                              {{130, 25, 160, 32}, {170, 17, 232, 28}, {100, 5, 260, 32}, {98, 20, 260, 32}});
    const std::string id =
        std::string(account_texts::kFeeCellId) + "1" + std::string(account_texts::kCellSeparator) + "0";
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, id);
    cell->SetSelectionStyle(platform::CellSelectionStyle::None);
    // A reused cell still holds the chart of an earlier fill; without this step the image views
    // would pile up in it.
    for (const auto& old : cell->ContentView()->Subviews()) {
        if (std::dynamic_pointer_cast<platform::ImageView>(old)) old->RemoveFromSuperview();
    }
    auto chart = std::make_shared<platform::ImageView>();
    chart->SetFrame({0, 0, 300, 140});
    auto background = common::FilePathHelper::LoadImage(orlen::catalog_texts::pictures::kFeeChartBackground);
    const auto& usage = SessionHub::Instance().FeeUseModule();
    // Only the current subscriber's series is drawn.
    if (usage.Owner().empty() || !IsCurrent(usage)) {
        chart->SetImage(background);
    } else {
        common::ChartImageBuilder builder(background);
        // Each amount is followed by its own label, which keeps the two series in step. They go in
        // as the module holds them, newest first.
        for (const auto& item : usage.Items().Items()) {
            builder.AddValue(item.Amount());
            builder.AddLabel(ChartLabel(item.Period()));
        }
        chart->SetImage(builder.Render());
        // The rendered picture keeps its own size and starts at the top left corner instead of
        // being scaled to the frame.
        chart->SetContentMode(platform::ViewContentMode::TopLeft);
    }
    cell->ContentView()->AddSubview(chart);
    return cell;
}

}  // namespace application
