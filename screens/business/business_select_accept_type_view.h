#pragma once

#include <memory>

#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

class BusinessAcceptAction;

// How to subscribe: online or by SMS, one section each with an explanation and a button that
// runs the channel on the action.
class BusinessSelectAcceptTypeView : public platform::ViewController {
public:
    BusinessSelectAcceptTypeView();

    void ViewDidLoad() override;
    // A channel button: tag 0 online, any other SMS.
    void ChannelTapped(int tag);

    std::shared_ptr<BusinessAcceptAction> Action;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

}  // namespace application
