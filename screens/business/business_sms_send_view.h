#pragma once

#include <memory>
#include <string>

#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The SMS command of a business (or a function): its name, the command and the number, and the
// Send button that hands them to the SMS composer.
class BusinessSmsSendView : public platform::ViewController {
public:
    BusinessSmsSendView();

    void ViewDidLoad() override;
    void BtnSendSmsClick(platform::Object* sender);

    // Filled by the opener; the number may list several recipients separated by commas.
    std::string BusinessName;
    std::string SmsCommand;
    std::string SmsNumber;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

}  // namespace application
