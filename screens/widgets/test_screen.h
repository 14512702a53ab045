#pragma once

#include <memory>

#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"

namespace application {

// A developer's screen that no other screen opens; its registered name is "test". Its first
// button goes back to the second screen of the stack, passes through the logout screen and
// leaves it again.
class test : public platform::ViewController {
public:
    test();

    void btn1Click(platform::Object* sender);

    // Outlets.
    std::shared_ptr<platform::Button> btn2;
    std::shared_ptr<platform::Button> btn1;
};

}  // namespace application
