#pragma once

#include "screens/business/business_accept_action.h"

namespace application {

// The accept action that first lets the subscriber choose the channel.
class BusinessAcceptTypeAction : public BusinessAcceptAction {
public:
    explicit BusinessAcceptTypeAction(platform::ViewController& owner) : BusinessAcceptAction(owner) {}

    // Opens the channel choice on the owner's stack.
    void Run() override;
};

}  // namespace application
