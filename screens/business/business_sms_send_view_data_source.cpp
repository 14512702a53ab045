/*
 * Fills the table of the SMS send screen with the business name, the command and the number. The
 * texts are read from the screen each time a cell is asked for, so the screen must outlive this
 * source.
 */
#include "screens/business/business_sms_send_view_data_source.h"

#include <string>

#include "screens/business/business_navigation.h"
#include "screens/business/business_sms_send_view.h"
#include "screens/business/texts.h"

namespace application {

namespace texts = business_texts;

BusinessSmsSendViewDataSource::BusinessSmsSendViewDataSource(BusinessSmsSendView& owner) : owner_(&owner) {}

// Must agree with the switch below, whose default branch serves the last row.
int BusinessSmsSendViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 3;
}

std::shared_ptr<platform::TableViewCell> BusinessSmsSendViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    auto cell = table.DequeueReusableCell(business_navigation::CellId());
    // Nothing to reuse yet, so a new cell is made under the same identifier.
    if (!cell) {
        cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1,
                                                         business_navigation::CellId());
    }
    // A reused cell may come from the name row, which allows two lines, so the limit is reset
    // before the switch.
    cell->DetailTextLabel()->SetNumberOfLines(1);
    switch (path.row) {
        case 0:
            cell->TextLabel()->SetText(std::string(texts::kSmsBusinessLabel));
            cell->DetailTextLabel()->SetText(owner_->BusinessName);
            cell->DetailTextLabel()->SetNumberOfLines(2);
            break;
        case 1:
            cell->TextLabel()->SetText(std::string(texts::kSmsSendTitle));
            cell->DetailTextLabel()->SetText(owner_->SmsCommand);
            break;
        default:
            cell->TextLabel()->SetText(std::string(texts::kSmsNumberLabel));
            cell->DetailTextLabel()->SetText(owner_->SmsNumber);
            break;
    }
    return cell;
}

}  // namespace application
