/*
 * Shows a prepared SMS command in a table and hands it to SmsHelper when the send handler runs.
 * The opener fills the public strings; the data source attached in ViewDidLoad displays them, and
 * BtnSendSmsClick passes the number and the command on as they stand.
 */
#include "screens/business/business_sms_send_view.h"

#include "screens/business/business_sms_send_view_data_source.h"
#include "screens/business/texts.h"
#include "uitoolkit/sms_helper.h"

namespace application {

BusinessSmsSendView::BusinessSmsSendView() : ViewController("BusinessSmsSendView") {}

void BusinessSmsSendView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(business_texts::kSmsSendTitle));
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<BusinessSmsSendViewDataSource>(*this));
}

void BusinessSmsSendView::BtnSendSmsClick(platform::Object*) {
    kavrin::pova::common::SmsHelper::Send(*this, SmsNumber, SmsCommand);
}

}  // namespace application
