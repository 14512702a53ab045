/*
 * Enters the shell's screens, its mode alert, the picker helpers and the table sources in the
 * shared class registry. A registration gives the class's name and its base's name as strings,
 * then the outlets as a name with a member pointer, and the selectors the class answers to.
 */
#include "screens/shell/shell_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/login_mode_alert_view.h"
#include "screens/shell/login_user_area_select_view.h"
#include "screens/shell/logout_view.h"
#include "screens/shell/main_menu_view.h"
#include "screens/shell/menu_data_source.h"
#include "screens/shell/popedom_confrim_view.h"

namespace application {

void RegisterShellClasses() {
    auto& r = platform::ClassRegistry::Shared();
    // The outlet's name is a plain string while the member pointer is checked by the compiler:
    // renaming the member stops the build here, but a misspelt name does not.
    r.Register<MainMenuView>("MainMenuView", "ViewController")
        .Outlet("tableView", &MainMenuView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:", "viewDidAppear:"});
    // The four selectors stand for the four methods MenuDataSource overrides.
    r.Register<MenuDataSource>("Application.MenuDataSource", "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:cellForRowAtIndexPath:", "tableView:didSelectRowAtIndexPath:"});
    r.Register<ClientLoginView>("ClientLoginView", "ViewController")
        .Outlet("tableView", &ClientLoginView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:", "inputAccessoryView"});
    // The plus sign joins the screen's name to that of a class listed as nested in it, though in
    // C++ the source is named on its own.
    r.Register<ClientLoginViewDataSource>("Application.ClientLoginView+ClientLoginViewDataSource",
                                          "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:viewForFooterInSection:", "tableView:heightForFooterInSection:",
                    "tableView:cellForRowAtIndexPath:", "tableView:didSelectRowAtIndexPath:"});
    // The registered name differs from the C++ class's name, so a lookup by name has to use
    // UITableAlertView.
    r.Register<LoginModeAlertView>("UITableAlertView", "AlertView").Selectors({"UITableAlertView:", "init"});
    r.Register<LoginModeAlertDataSource>("Application.LoginModeAlertView+TableAlertDataSource",
                                         "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    r.Register<LoginUserAreaSelectView>("LoginUserAreaSelectView", "ViewController")
        .Outlet("pickerView", &LoginUserAreaSelectView::pickerView)
        .Selectors({"viewDidLoad", "viewDidAppear:"});
    // The picker's work is split in two: the delegate gives titles and takes the selection, the
    // data source below gives the counts.
    r.Register<AreaPickerDelegate>("Application.LoginUserAreaSelectView+AreaPickerDelegate",
                                   "PickerViewDelegate")
        .Selectors({"pickerView:titleForRow:forComponent:", "pickerView:didSelectRow:inComponent:"});
    r.Register<AreaPickerDataSource>("Application.LoginUserAreaSelectView+AreaPickerDataSource",
                                     "PickerViewDataSource")
        .Selectors({"pickerView:numberOfRowsInComponent:", "numberOfComponentsInPickerView:"});
    r.Register<PopedomConfrimView>("PopedomConfrimView", "ViewController")
        .Outlet("tableView", &PopedomConfrimView::tableView)
        .Outlet("btnGetPassword", &PopedomConfrimView::btnGetPassword)
        .Selectors({"viewDidLoad", "viewWillDisappear:", "viewDidDisappear:", "viewDidAppear:"});
    // No selector for a selected row: the screen turns selection off in ViewDidLoad, and the
    // source does not override that method.
    r.Register<PopedomConfrimViewDataSource>("Application.PopedomConfrimViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "numberOfSectionsInTableView:",
                    "tableView:cellForRowAtIndexPath:"});
    r.Register<LogoutView>("LogoutView", "ViewController")
        .Outlet("tableView", &LogoutView::tableView)
        .Selectors({"viewDidLoad"});
    r.Register<LogoutViewDataSource>("Application.LogoutViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "numberOfSectionsInTableView:",
                    "tableView:cellForRowAtIndexPath:"});
}

}  // namespace application
