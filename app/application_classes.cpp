/*
 * Fills the shared class registry in a fixed order: toolkit, waiting view, screen folders, then
 * the application's two delegates. The function returns nothing and keeps no state of its own; its
 * whole effect is in what the registration calls record.
 */
#include "app/application_classes.h"

#include "app/app_delegate.h"
#include "app/my_ui_tab_bar_controller_delegate.h"
#include "appdata/waiting_view.h"
#include "platform/runtime/class_registry.h"
#include "screens/account/account_classes.h"
#include "screens/business/business_classes.h"
#include "screens/halls/halls_classes.h"
#include "screens/info/info_classes.h"
#include "screens/settings/settings_classes.h"
#include "screens/shell/shell_classes.h"
#include "screens/widgets/widgets_classes.h"
#include "screens/wlan/wlan_classes.h"
#include "uitoolkit/toolkit_classes.h"

namespace application {

void RegisterApplicationClasses() {
    kavrin::pova::common::RegisterToolkitClasses();
    kavrin::pova::orlen::WaitingView::Register();

    // The screen folders, one line each.
    RegisterWidgetsClasses();
    RegisterShellClasses();
    RegisterAccountClasses();
    RegisterBusinessClasses();
    RegisterSettingsClasses();
    RegisterInfoClasses();
    RegisterHallsClasses();
    RegisterWlanClasses();

    // Each entry ties a C++ type to a runtime name, a second name and its selectors. These are
    // plain strings, so the compiler won't notice when one is misspelt or no longer fits its
    // class.
    auto& r = platform::ClassRegistry::Shared();
    r.Register<AppDelegate>("AppDelegate", "ApplicationDelegate")
        .Selectors({"application:didFinishLaunchingWithOptions:", "applicationDidBecomeActive:",
                    "applicationDidReceiveMemoryWarning:"});
    r.Register<MyUITabBarControllerDelegate>("MyUITabBarControllerDelegate", "TabBarControllerDelegate")
        .Selectors(
            {"tabBarController:didSelectViewController:", "tabBarController:shouldSelectViewController:"});
}

}  // namespace application
