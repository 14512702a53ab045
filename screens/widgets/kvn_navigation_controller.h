#pragma once

#include <memory>

#include "platform/ui/navigation.h"

namespace application {

// The navigation stack of every tab: a navigation controller whose bar wears the settings' bar
// tint.
class KVNNavigationController : public platform::NavigationController {
public:
    KVNNavigationController();
    // With the root screen pushed, not animated, as its only screen.
    explicit KVNNavigationController(std::shared_ptr<platform::ViewController> root);
};

}  // namespace application
