/*
 * Lists the subscriber's businesses from a session module that serves as the cache. QueryList
 * replaces the module's items with the service's answer and saves them, and the data source reads
 * the same module row by row, so the two meet only in that shared state. The base class reaches
 * the module, the query, the source and the failure text through the overrides.
 */
#include "screens/account/my_mobile_business.h"

#include "appdata/account_list_modules.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "screens/account/order_date_text.h"
#include "screens/account/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;

namespace {

orlen::MyBusinessModule& Businesses() {
    return orlen::SessionHub::Instance().MyBusinessModule();
}

}  // namespace

MyMobileBusiness::MyMobileBusiness()
    : SubscribedListScreen("MyMobileBusiness", std::string(account_texts::kMyMobileBusinessTitle)) {}

orlen::CachedDataModule& MyMobileBusiness::Module() {
    return Businesses();
}

void MyMobileBusiness::QueryList(const std::string& number) {
    pelcor::PelcorMyBusinessListRequest request;
    request.SetUserNumber(number);
    const auto list = orlen::ServiceRequestPacket::SendTyped(request);
    // Leaving before Clear means a failed or empty answer keeps the cached items and their owner.
    if (!list || list->Result() != pelcor::PelcorResultCode::Success || list->ItemCount() < 1) return;
    auto& module = Businesses();
    module.Items().Clear();
    module.SetOwner(number);
    for (int i = 0; i < list->ItemCount(); ++i) {
        // Null entries are skipped, so the module can end up with fewer items than ItemCount.
        if (const auto* item = list->GetItem(i)) module.Items().Add(orlen::MyBusinessItem::From(*item));
    }
    module.Save();
}

std::shared_ptr<platform::TableViewSource> MyMobileBusiness::NewSource() {
    return std::make_shared<MyMobileBusinessDataSource>();
}

std::string_view MyMobileBusiness::FailureLine() const {
    return account_texts::kMyBusinessQueryFailed;
}

void MyMobileBusiness::PrepareTable(platform::TableView& table) {
    // The data source handles no selection, so rows are not selectable in or out of editing.
    table.SetAllowsSelection(false);
    table.SetAllowsSelectionDuringEditing(false);
}

int MyMobileBusinessDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return Businesses().Items().Count();
}

// A new cell for every row: the two styles do not share cells.
std::shared_ptr<platform::TableViewCell> MyMobileBusinessDataSource::CellForRowAtIndexPath(
    platform::TableView&, const platform::IndexPath& path) {
    const orlen::MyBusinessItem* item = Businesses().Items().GetItem(path.row);
    if (!item) return std::make_shared<platform::TableViewCell>(platform::CellStyle::Default);
    // The date settles the cell style at creation: with one the cell is a Subtitle with a second
    // line, without one it is Default and the detail label is not touched.
    const auto date = order_date_text::WithMarks(item->ItemText4());
    auto cell = std::make_shared<platform::TableViewCell>(date ? platform::CellStyle::Subtitle
                                                               : platform::CellStyle::Default);
    cell->TextLabel()->SetText(item->ItemText2());
    if (date) cell->DetailTextLabel()->SetText(std::string(account_texts::kOrderDateCaption) + *date);
    return cell;
}

}  // namespace application
