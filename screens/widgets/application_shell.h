#pragma once

#include <memory>

#include "platform/ui/tab_bar.h"

namespace application {

// What the screens may ask of the application delegate, which keeps itself in the settings
// (AppSettings::AppDelegateObject): the tab bar, and the tab set rebuilt after the user chose
// another home area.
class ApplicationShell {
public:
    virtual ~ApplicationShell() = default;
    virtual platform::TabBarController* TabBarController() const = 0;
    virtual void ApplyHomeArea() = 0;

    // The application delegate of the settings, or none (no shell built yet, a test without one).
    static ApplicationShell* Current();
};

}  // namespace application
