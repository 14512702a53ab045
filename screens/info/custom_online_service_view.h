#pragma once

#include <memory>

#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/view_controller.h"

namespace application {

// A question to the service by text message: the send button hands the typed question to the
// composer, addressed to the service's number. The question stays for another send.
class CustomOnlineServiceView : public platform::ViewController {
public:
    CustomOnlineServiceView();

    void ViewDidLoad() override;
    void OnSendClicked();
    void OnQuestionEditingStarted();
    void OnQuestionEditingEnded();

    // Outlets.
    std::shared_ptr<platform::TextView> memQuestion;
};

}  // namespace application
