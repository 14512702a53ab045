/*
 * Lists the SMS businesses cached in a session module and opens a detail screen for those that can
 * be cancelled online. QueryList refills the module from the service and the data source draws its
 * rows straight from it. A tap goes from the source to OpenItem, which looks the row up in the
 * same module again and gives the item to the detail screen.
 */
#include "screens/account/my_sms_business.h"

#include "appdata/account_list_modules.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "screens/account/my_sms_business_unsubs.h"
#include "screens/account/order_date_text.h"
#include "screens/account/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;

namespace {

orlen::MySmsBusinessModule& SmsBusinesses() {
    return orlen::SessionHub::Instance().MySmsBusinessModule();
}

}  // namespace

MySmsBusiness::MySmsBusiness()
    : SubscribedListScreen("MySmsBusiness", std::string(account_texts::kMySmsBusinessTitle)) {}

orlen::CachedDataModule& MySmsBusiness::Module() {
    return SmsBusinesses();
}

void MySmsBusiness::QueryList(const std::string& number) {
    pelcor::PelcorMySmsBusinessListRequest request;
    request.SetUserNumber(number);
    const auto list = orlen::ServiceRequestPacket::SendTyped(request);
    // All three tests come before Clear, so the old list survives an answer that is missing,
    // refused or empty.
    if (!list || list->Result() != pelcor::PelcorResultCode::Success || list->ItemCount() < 1) return;
    auto& module = SmsBusinesses();
    module.Items().Clear();
    module.SetOwner(number);
    for (int i = 0; i < list->ItemCount(); ++i) {
        if (const auto* item = list->GetItem(i)) module.Items().Add(orlen::MySmsBusinessItem::From(*item));
    }
    // Saved once after the loop, so the stored copy has the full list together with its owner.
    module.Save();
}

std::shared_ptr<platform::TableViewSource> MySmsBusiness::NewSource() {
    // The source keeps a plain pointer to this screen for passing on taps, so the screen must
    // outlive it.
    return std::make_shared<MySmsBusinessDataSource>(*this);
}

std::string_view MySmsBusiness::FailureLine() const {
    return account_texts::kMySmsBusinessQueryFailed;
}

void MySmsBusiness::OpenItem(int row) {
    const orlen::MySmsBusinessItem* item = SmsBusinesses().Items().GetItem(row);
    auto* navigation = GetNavigationController();
    // A row the cache does not hold gives a null item. Flag is the same value by which the detail
    // screen shows or hides its cancel button.
    if (!item || !item->Flag() || !navigation) return;
    auto detail = std::make_shared<MySmsBusinessUnsubs>();
    // The item has to be set before the push, because the detail screen reads it while its view
    // loads.
    detail->SetItem(*item);
    navigation->PushViewController(detail, true);
}

int MySmsBusinessDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return SmsBusinesses().Items().Count();
}

std::shared_ptr<platform::TableViewCell> MySmsBusinessDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string id(account_texts::kSmsBusinessCellId);
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, id);
    const orlen::MySmsBusinessItem* item = SmsBusinesses().Items().GetItem(path.row);
    // Starts empty for each row, so a reused cell never keeps an earlier row's text. With a date
    // the line is caption, date, suffix and fee; without one it is the fee alone.
    std::string detail;
    if (item) {
        if (const auto date = order_date_text::WithSeparators(item->ItemText4())) {
            detail = std::string(account_texts::kOrderDateCaption) + *date +
                     std::string(account_texts::kSmsDateSuffix);
        }
        detail += item->FeeText();
    }
    cell->TextLabel()->SetText(item ? item->ItemText2() : std::string());
    cell->DetailTextLabel()->SetText(detail);
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

// A row that opens nothing stays selected.
void MySmsBusinessDataSource::DidSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) {
    owner_->OpenItem(path.row);
}

}  // namespace application
