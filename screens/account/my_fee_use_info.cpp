#include "screens/account/my_fee_use_info.h"

#include <exception>
#include <string>

#include "appdata/account_list_modules.h"
#include "appdata/account_record_modules.h"
#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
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
    if (period.size() < 4) return period;
    return period.substr(0, 4) + std::string(account_texts::kChartLabelSeparator) + period.substr(4);
}

MyFeeUseInfo::MyFeeUseInfo() : ViewController("MyFeeUseInfo") {
    SetTitle(std::string(account_texts::kMyFeeUseInfoTitle));
}

void MyFeeUseInfo::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    auto& session = SessionHub::Instance();
    LoadWhenForeign(session.FeeInfoModule());
    LoadWhenForeign(session.FeeUseModule());
    busy_ = BusyView::Create(*this);
    SetTitle(std::string(account_texts::kMyFeeUseInfoTitle));
    refreshButton_ = std::make_shared<platform::BarButtonItem>(std::string(widgets_texts::kRefreshCaption));
    refreshButton_->Clicked().Connect([this](platform::Object*) { OnRefreshClicked(); });
    GetNavigationItem()->SetRightBarButtonItem(refreshButton_);
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MyFeeUseInfoDataSource>(*this));
    if (!IsCurrent(session.FeeInfoModule()) || !IsCurrent(session.FeeUseModule())) {
        firstRefresh_ = platform::Timer::ScheduleFor<MyFeeUseInfo>(
            *this, kFirstRefreshSeconds, false,
            [](MyFeeUseInfo& screen, platform::Timer&) { screen.OnFirstRefreshTimer(); });
    }
}

void MyFeeUseInfo::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    Fill();
}

void MyFeeUseInfo::Fill() {
    tableView->SetSource(std::make_shared<MyFeeUseInfoDataSource>(*this));
    tableView->ReloadData();
}

void MyFeeUseInfo::OnRefreshClicked() {
    refreshButton_->SetEnabled(false);
    auto& session = SessionHub::Instance();
    session.FeeInfoModule().Clear();
    session.FeeUseModule().Clear();
    Refresh();
}

void MyFeeUseInfo::Refresh() {
    if (!busy_) busy_ = BusyView::Create(*this);
    busy_->Start();
    bool feeDone = false;
    bool listDone = false;
    auto& session = SessionHub::Instance();
    try {
        if (!session.IsLoggedIn()) throw std::runtime_error("nobody logged in");
        if (IsCurrent(session.FeeInfoModule())) {
            feeDone = true;
        } else {
            const FeeQuery fee = QueryFeeInfo(session.FeeInfoModule());
            if (fee == FeeQuery::NoReply) {
                // The sender told the user; the list is not asked for.
                refreshButton_->SetEnabled(true);
                busy_->Stop();
                return;
            }
            feeDone = fee == FeeQuery::Stored;
        }
        auto& usage = session.FeeUseModule();
        if (IsCurrent(usage)) {
            listDone = true;
        } else {
            const std::string number = session.UserNumber();
            pelcor::PelcorFeeUseListRequest request;
            request.SetUserNumber(number);
            const auto list = orlen::ServiceRequestPacket::SendTyped(request);
            if (list && list->Result() == pelcor::PelcorResultCode::Success && list->ItemCount() > 0) {
                // The module keeps the periods newest first, the reverse of the reply's order.
                usage.Items().Clear();
                usage.SetOwner(number);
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
        if (!message.empty())
            common::MessageHelper::Show(widgets_texts::kAlertTitle, message, widgets_texts::kAlertButton);
    }
    refreshButton_->SetEnabled(true);
    busy_->Stop();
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
    return path.section == 0 ? orlen::AppSettings::Instance().RowHeight() : 150;
}

std::shared_ptr<platform::TableViewCell> MyFeeUseInfoDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    if (path.section == 0)
        return FeeSummaryCell(
            table, path.row, {{130, 25, 160, 32}, {190, 17, 232, 28}, {120, 5, 260, 32}, {118, 20, 260, 32}});
    const std::string id =
        std::string(account_texts::kFeeCellId) + "1" + std::string(account_texts::kCellSeparator) + "0";
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, id);
    cell->SetSelectionStyle(platform::CellSelectionStyle::None);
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
        for (const auto& item : usage.Items().Items()) {
            builder.AddValue(item.Amount());
            builder.AddLabel(ChartLabel(item.Period()));
        }
        chart->SetImage(builder.Render());
        chart->SetContentMode(platform::ViewContentMode::TopLeft);
    }
    cell->ContentView()->AddSubview(chart);
    return cell;
}

}  // namespace application
