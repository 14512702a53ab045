/*
 * Opens the channel choice and hands it shared ownership of the action, so Run() needs an action
 * that a shared_ptr already owns.
 */
#include "screens/business/business_accept_type_action.h"

#include "platform/ui/navigation.h"
#include "screens/business/business_select_accept_type_view.h"

namespace application {

void BusinessAcceptTypeAction::Run() {
    auto choice = std::make_shared<BusinessSelectAcceptTypeView>();
    choice->Action = shared_from_this();
    if (auto* navigation = Owner().GetNavigationController()) navigation->PushViewController(choice, true);
}

}  // namespace application
