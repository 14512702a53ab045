#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appdata/business_catalog.h"
#include "foundation/net/net_xml_message.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

class BusinessAcceptTypeAction;

// A form of the values an SMS command needs: one labelled field per row of the parameter
// description. Confirm checks each value against its condition, puts the values into the
// command template and hands the command to the SMS composer.
class BusinessSmsPropertyEditView : public platform::ViewController {
public:
    BusinessSmsPropertyEditView();
    ~BusinessSmsPropertyEditView() override;

    void ViewDidLoad() override;
    void Confirm();

    int RowCount() const;
    // The value typed into a row, kept by the screen (a row scrolled out of sight still counts).
    const std::string& Value(int row) const;
    void SetValue(int row, std::string value);

    // Set by the opener.
    std::shared_ptr<kavrin::net::NetXmlMessage> PropertyMessage;
    std::shared_ptr<kavrin::pova::orlen::BusinessItem> Business;
    // Made when the view loads.
    std::shared_ptr<BusinessAcceptTypeAction> Action;
    std::string CommandTemplate;
    std::string SmsNumber;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    std::vector<std::string> values_;
};

}  // namespace application
