/*
 * Shows the subscriber's number and three points texts in a table, with the session's integral
 * module as the cache between service and screen. Query sends a request for the logged-in number,
 * copies a successful answer into the module, stamps it with that number as owner and saves it.
 * The data source holds nothing itself and reads the module again for each cell. A first refresh
 * is scheduled only when the module is not current after loading.
 */
#include "screens/account/my_integral_view.h"

#include <exception>
#include <string>

#include "appdata/account_record_modules.h"
#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "platform/base/console.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/account/account_queries.h"
#include "screens/account/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
using orlen::SessionHub;

MyIntegralView::MyIntegralView() : AccountQueryScreen("MyIntegralView") {
    SetTitle(std::string(account_texts::kMyIntegralTitle));
}

void MyIntegralView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    auto& points = SessionHub::Instance().IntegralModule();
    // Runs before the source is installed and before the IsCurrent test below, so both work on the
    // module as this call leaves it.
    LoadWhenForeign(points);
    SetTitle(std::string(account_texts::kMyIntegralTitle));
    AddRefreshButton(*GetNavigationItem());
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MyIntegralViewDataSource>());
    AddBusyView();
    if (!IsCurrent(points)) ScheduleFirstRefresh();
}

void MyIntegralView::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    // A new source and a reload on each appearance pick up changes made to the module while the
    // screen was out of sight, without sending a request.
    tableView->SetSource(std::make_shared<MyIntegralViewDataSource>());
    tableView->ReloadData();
}

void MyIntegralView::ClearShownData() {
    SessionHub::Instance().IntegralModule().Clear();
}

void MyIntegralView::Query() {
    auto& session = SessionHub::Instance();
    try {
        if (session.IsLoggedIn()) {
            // One copy of the number serves both the request and the owner stamp, so the points
            // are filed under the number they were asked for.
            const std::string number = session.UserNumber();
            pelcor::PelcorIntegralRequest request;
            request.SetUserNumber(number);
            const auto points = orlen::ServiceRequestPacket::SendTyped(request);
            // With no answer, or a result other than Success, the module keeps its former texts
            // and owner and nothing is saved.
            if (points && points->Result() == pelcor::PelcorResultCode::Success) {
                auto& module = session.IntegralModule();
                module.SetIntegralText1(points->IntegralText1());
                module.SetIntegralText2(points->IntegralText2());
                module.SetIntegralText3(points->IntegralText3());
                module.SetOwner(number);
                module.Save();
            }
        }
        // Also reached when nobody is logged in or the request was refused; an exception skips it
        // and leaves the table alone.
        tableView->SetSource(std::make_shared<MyIntegralViewDataSource>());
        tableView->ReloadData();
    } catch (const std::exception& error) {
        platform::ConsoleWriteLine(error.what());
    }
}

// Row 0 is the number and rows 1 to 3 are the points, so this count must stay one above the size
// of the values array below.
int MyIntegralViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 4;
}

std::shared_ptr<platform::TableViewCell> MyIntegralViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string id(account_texts::kPointsCellId);
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, id);
    auto& session = SessionHub::Instance();
    const auto& module = session.IntegralModule();
    // Another subscriber's points are never shown.
    const bool current = IsCurrent(module);
    if (path.row == 0) {
        cell->TextLabel()->SetText(std::string(account_texts::kNumberCaption));
        cell->DetailTextLabel()->SetText(session.UserNumber());
        return cell;
    }
    // The row is shifted by one because row 0 has already returned: row 2 reads values[1], the
    // second text.
    const std::string* values[3] = {&module.IntegralText1(), &module.IntegralText2(),
                                    &module.IntegralText3()};
    cell->TextLabel()->SetText(std::string(account_texts::kPointsCaptions[path.row - 1]));
    cell->DetailTextLabel()->SetText(current ? *values[path.row - 1] : std::string());
    cell->DetailTextLabel()->SetTextColor(orlen::AppSettings::Instance().DetailTextColor());
    return cell;
}

}  // namespace application
