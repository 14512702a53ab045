/*
 * Registers the WLAN screens, their table sources, the hotspot pin and the gesture delegate in the
 * shared class registry. Each entry pairs a C++ class with a string name and a base name, then
 * adds its outlets and selectors. The menu and search sources share one selector list, while the
 * detail's source has its own, with sections, headers, footers and row heights.
 */
#include "screens/wlan/wlan_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/widgets/swipe_recognizer_delegate.h"
#include "screens/wlan/my_hot_annotation.h"
#include "screens/wlan/velmora_wlan_detail_view.h"
#include "screens/wlan/velmora_wlan_menu_view.h"
#include "screens/wlan/velmora_wlan_search_view.h"
#include "screens/wlan/velmora_wlan_view.h"

namespace application {

void RegisterWlanClasses() {
    auto& r = platform::ClassRegistry::Shared();
    // This local keeps the strings alive for both entries that use the list.
    const std::initializer_list<std::string> listTable = {
        "tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
        "tableView:didSelectRowAtIndexPath:"};

    // The base is given as ViewController, although the C++ class derives from PositionMenuView.
    // The outlet's member is inherited from there too.
    r.Register<VelmoraWLanMenuView>("VelmoraWLanMenuView", "ViewController")
        .Outlet("tableView", &VelmoraWLanMenuView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    r.Register<VelmoraWLanMenuViewDataSource>("Application.VelmoraWLanMenuView+VelmoraWLanMenuViewDataSource",
                                              "TableViewSource")
        .Selectors(listTable);

    r.Register<VelmoraWLanSearchView>("VelmoraWLanSearchView", "ViewController")
        .Outlet("searchBar", &VelmoraWLanSearchView::searchBar)
        .Outlet("tableView", &VelmoraWLanSearchView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    r.Register<VelmoraWLanSearchViewDataSource>(
         "Application.VelmoraWLanSearchView+VelmoraWLanSearchViewDataSource", "TableViewSource")
        .Selectors(listTable);

    r.Register<VelmoraWLanDetailView>("VelmoraWLanDetailView", "ViewController")
        .Outlet("tableView", &VelmoraWLanDetailView::tableView)
        .Selectors({"viewDidLoad", "viewDidAppear:"});
    // Named without its screen and a plus sign, unlike the menu and search sources.
    r.Register<VelmoraWLanDetailViewDataSource>("Application.VelmoraWLanDetailViewDataSource",
                                                "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:cellForRowAtIndexPath:", "tableView:heightForRowAtIndexPath:",
                    "tableView:viewForHeaderInSection:", "tableView:heightForHeaderInSection:",
                    "tableView:viewForFooterInSection:", "tableView:heightForFooterInSection:"});

    r.Register<VelmoraWlanView>("VelmoraWlanView", "ViewController")
        .Outlet("mapView", &VelmoraWlanView::mapView)
        .Selectors({"viewDidLoad", "viewDidAppear:", "viewDidDisappear:", "HandleSwipe"});
    // The coordinate is listed with a setter, the title and subtitle without one.
    r.Register<MyHotAnnotation>("Application.MyHotAnnotation", "Annotation")
        .Selectors({"coordinate", "setCoordinate:", "title", "subtitle"});
    // The delegate's code lies with the shared widgets, but it is registered here and not in
    // RegisterWidgetsClasses.
    r.Register<SwipeRecognizerDelegate>("Application.SwipeRecognizerDelegate", "GestureRecognizerDelegate")
        .Selectors({"gestureRecognizer:shouldReceiveTouch:"});
}

}  // namespace application
