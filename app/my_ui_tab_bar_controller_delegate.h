#pragma once

#include "platform/ui/tab_bar.h"

namespace application {

// Keeps the fee and home stacks tidy when their tabs are chosen: inside the home area a second
// tap on the fee tab does not pop a login screen that stands over the fee screen while nobody is
// logged in, choosing the fee tab once somebody has logged in takes a login screen left on it
// away, and choosing the home tab takes one screen off its stack. Outside the home area it does
// nothing.
class MyUITabBarControllerDelegate : public platform::TabBarControllerDelegate {
public:
    void DidSelectViewController(platform::TabBarController& tabs,
                                 platform::ViewController& controller) override;
    bool ShouldSelectViewController(platform::TabBarController& tabs,
                                    platform::ViewController& controller) override;
};

}  // namespace application
