#pragma once

#include <memory>
#include <string>

#include "appdata/business_catalog.h"
#include "foundation/net/net_xml_message.h"
#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"

namespace application {

class BusinessAcceptTypeAction;
class BusinessSmsPropertyEditPickerDelegate;

// A number field and a picker of values: Confirm checks the number, puts the chosen value and the
// number into the command template and hands the command to the SMS composer.
class BusinessSmsPropertyEditPickerView : public platform::ViewController {
public:
    BusinessSmsPropertyEditPickerView();
    ~BusinessSmsPropertyEditPickerView() override;

    void ViewDidLoad() override;
    void Confirm();
    BusinessSmsPropertyEditPickerDelegate* PickerDelegate() const { return delegate_.get(); }

    std::string SelectedValue;
    std::string Number;
    // Set by the opener.
    std::shared_ptr<kavrin::net::NetXmlMessage> PropertyMessage;
    std::shared_ptr<kavrin::pova::orlen::BusinessItem> Business;
    std::shared_ptr<BusinessAcceptTypeAction> Action;
    std::string CommandTemplate;
    std::string SmsNumber;
    std::string Condition;

    // Outlets.
    std::shared_ptr<platform::TextField> edtMsisdn;
    std::shared_ptr<platform::Label> lblMsisdnName;
    std::shared_ptr<platform::PickerView> pickerSelectNumber;

private:
    std::shared_ptr<BusinessSmsPropertyEditPickerDelegate> delegate_;
};

}  // namespace application
