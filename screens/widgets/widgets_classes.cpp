/*
 * Registers the shared widget classes with the object runtime, each under a string name and with
 * the name of a base. Outlets tie a name to a member pointer, selectors list method names, and an
 * action ties a selector to a handler. The platform and map classes go in first, and the entries
 * after them name bases such as View, MapView and ViewController.
 */
#include "screens/widgets/widgets_classes.h"

#include "platform/map/map_view.h"
#include "platform/runtime/class_registry.h"
#include "platform/ui/platform_classes.h"
#include "screens/widgets/busy_view.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/kvn_list_view.h"
#include "screens/widgets/kvn_list_view_plain_view.h"
#include "screens/widgets/kvn_map_view.h"
#include "screens/widgets/kvn_navigation_controller.h"
#include "screens/widgets/kvn_view.h"
#include "screens/widgets/test_screen.h"

namespace application {

void RegisterWidgetsClasses() {
    platform::RegisterPlatformClasses();
    platform::RegisterMapClasses();
    auto& r = platform::ClassRegistry::Shared();
    // The braces make this a std::initializer_list of strings. Its backing array lives as long as
    // this local, so two entries below can use it.
    const auto touches = {std::string("touchesBegan:withEvent:")};

    r.Register<BusyView>("BusyView", "View")
        .Outlet("activityIndicator", &BusyView::activityIndicator)
        .Outlet("lblMsg", &BusyView::lblMsg);
    r.Register<KVNNavigationController>("Application.KVNNavigationController", "NavigationController");
    r.Register<KVNView>("KVNView", "View").Selectors(touches);
    r.Register<KVNTableView>("KVNTableView", "TableView").Selectors(touches);
    // The map lists all four touch phases, began, moved, ended and cancelled, where the two views
    // above list only the first.
    r.Register<KVNMapView>("KVNMapView", "MapView")
        .Selectors(
            {"touchesBegan:withEvent:", "touchesCancelled:withEvent:", "hitTest:withEvent:",
             "pointInside:withEvent:", "addGestureRecognizer:", "convertPoint:toCoordinateFromView:",
             "convertCoordinate:toPointToView:", "touchesMoved:withEvent:", "touchesEnded:withEvent:"});

    r.Register<KVNListView>("KVNListView", "ViewController")
        .Outlet("tableView", &KVNListView::tableView)
        .Selectors({"viewDidLoad"});
    // The plus sign sets the source's name under its screen's, while in C++ the source is a class
    // at namespace level.
    r.Register<KVNListViewDataSource>("Application.KVNListView+KVNListViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    r.Register<KVNListViewPlainView>("KVNListViewPlainView", "ViewController")
        .Outlet("segmentControl", &KVNListViewPlainView::segmentControl)
        .Outlet("tableView", &KVNListViewPlainView::tableView)
        .Selectors({"viewDidLoad"});
    r.Register<KVNListViewPlainDataSource>("Application.KVNListViewPlainView+KVNListViewPlainDataSource",
                                           "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:titleForHeaderInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});

    r.Register<KVNDetailMessageView>("KVNDetailMessageView", "ViewController")
        .Outlet("memContent", &KVNDetailMessageView::memContent)
        .Outlet("scrollView", &KVNDetailMessageView::scrollView)
        .Outlet("lblTitle", &KVNDetailMessageView::lblTitle)
        .Selectors({"viewDidLoad"});
    // The base is the message screen registered just above, whose outlets and selector are not
    // listed again here.
    r.Register<MessageFunctionNotSupportView>("MessageFunctionNotSupportView", "KVNDetailMessageView");
    // The only entry here with an action: the selector string leads to the member function that
    // handles the click.
    r.Register<test>("test", "ViewController")
        .Outlet("btn2", &test::btn2)
        .Outlet("btn1", &test::btn1)
        .Action("btn1Click:", &test::btn1Click);
}

}  // namespace application
