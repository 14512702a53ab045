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

// A picker of values under a title and a long description: Confirm puts the chosen value into the
// command template and sends it to the default number.
class BusinessSmsPropertyEditPickerDesc : public platform::ViewController {
public:
    BusinessSmsPropertyEditPickerDesc();
    ~BusinessSmsPropertyEditPickerDesc() override;

    void ViewDidLoad() override;
    void Confirm();
    BusinessSmsPropertyEditPickerDelegate* PickerDelegate() const { return delegate_.get(); }

    std::shared_ptr<kavrin::net::NetXmlMessage> PropertyMessage;
    std::shared_ptr<kavrin::pova::orlen::BusinessItem> Business;
    std::shared_ptr<BusinessAcceptTypeAction> Action;
    std::string CommandTemplate;

    // Outlets.
    std::shared_ptr<platform::Label> lblTitle;
    std::shared_ptr<platform::TextView> lblDesc;
    std::shared_ptr<platform::PickerView> packerSelectData;
    std::shared_ptr<platform::ScrollView> scrollView;

private:
    std::shared_ptr<BusinessSmsPropertyEditPickerDelegate> delegate_;
};

}  // namespace application
