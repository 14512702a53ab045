#include "screens/shell/shell_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/logout_view.h"
#include "screens/shell/main_menu_view.h"
#include "screens/shell/menu_data_source.h"

namespace application {

void RegisterShellClasses() {
    auto& r = platform::ClassRegistry::Shared();
    r.Register<MainMenuView>("MainMenuView", "ViewController")
        .Outlet("tableView", &MainMenuView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:", "viewDidAppear:"});
    r.Register<MenuDataSource>("Application.MenuDataSource", "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:cellForRowAtIndexPath:", "tableView:didSelectRowAtIndexPath:"});
    r.Register<ClientLoginView>("ClientLoginView", "ViewController");
    r.Register<LogoutView>("LogoutView", "ViewController");
}

}  // namespace application
