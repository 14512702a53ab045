/*
 * Enters the hall screens and the objects that serve them in the shared class registry, each under
 * a string name together with the name of its base. A screen also ties its outlet names to member
 * pointers, and each entry lists the selectors of its class. The compiler checks the member
 * pointers but not the strings, so renaming a class, outlet or selector means changing its text
 * here by hand.
 */
#include "screens/halls/halls_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/halls/my_hall_annotation.h"
#include "screens/halls/velmora_hall_date_list_view.h"
#include "screens/halls/velmora_hall_map_view.h"
#include "screens/halls/velmora_hall_menu_view.h"
#include "screens/halls/velmora_hall_queue_detail_view.h"
#include "screens/halls/velmora_hall_queue_view.h"
#include "screens/halls/velmora_hall_search_view.h"
#include "screens/halls/velmora_select_date_business_type_view.h"
#include "screens/widgets/swipe_recognizer_delegate.h"

namespace application {

void RegisterHallsClasses() {
    auto& r = platform::ClassRegistry::Shared();
    // Shared by the menu and the search, whose rows can be tapped; it has no selector for
    // sections, heights, headers or footers.
    const std::initializer_list<std::string> menuTable = {
        "tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
        "tableView:didSelectRowAtIndexPath:"};
    // Sections with headers, footers and row heights, but no selector for a tapped row.
    const std::initializer_list<std::string> detailTable = {
        "numberOfSectionsInTableView:",      "tableView:numberOfRowsInSection:",
        "tableView:cellForRowAtIndexPath:",  "tableView:heightForRowAtIndexPath:",
        "tableView:viewForHeaderInSection:", "tableView:heightForHeaderInSection:",
        "tableView:viewForFooterInSection:", "tableView:heightForFooterInSection:"};

    r.Register<VelmoraHallMenuView>("VelmoraHallMenuView", "ViewController")
        .Outlet("tableView", &VelmoraHallMenuView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    // The string puts the outer class and a plus sign before the source's name, though the C++
    // type stands directly in the namespace.
    r.Register<VelmoraHallMenuViewDataSource>("Application.VelmoraHallMenuView+VelmoraHallMenuViewDataSource",
                                              "TableViewSource")
        .Selectors(menuTable);

    r.Register<VelmoraHallSearchView>("VelmoraHallSearchView", "ViewController")
        .Outlet("tableView", &VelmoraHallSearchView::tableView)
        .Outlet("searchBar", &VelmoraHallSearchView::searchBar)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    r.Register<VelmoraHallSearchViewDataSource>(
         "Application.VelmoraHallSearchView+VelmoraHallSearchViewDataSource", "TableViewSource")
        .Selectors(menuTable);

    // HandleSwipe has no colon because a selector carries one for each argument, and this one
    // takes none.
    r.Register<VelmoraHallMapView>("VelmoraHallMapView", "ViewController")
        .Outlet("mapView", &VelmoraHallMapView::mapView)
        .Selectors({"viewDidLoad", "viewDidAppear:", "viewDidDisappear:", "HandleSwipe"});
    // The coordinate has a getter and a setter here, the title and subtitle a getter only.
    r.Register<MyHallAnnotation>("Application.MyHallAnnotation", "Annotation")
        .Selectors({"coordinate", "setCoordinate:", "title", "subtitle"});
    // Comes from the shared widgets folder, yet is registered here along with the map.
    r.Register<SwipeRecognizerDelegate>("Application.SwipeRecognizerDelegate", "GestureRecognizerDelegate")
        .Selectors({"gestureRecognizer:shouldReceiveTouch:"});

    r.Register<VelmoraHallQueueView>("VelmoraHallQueueView", "ViewController")
        .Outlet("tableView", &VelmoraHallQueueView::tableView)
        .Outlet("imageHall", &VelmoraHallQueueView::imageHall)
        .Selectors({"viewDidLoad", "viewDidAppear:"});
    // Unlike the sources of the menu, the search and the date list, this one's string names no
    // outer class.
    r.Register<VelmoraHallQueueViewDataSource>("Application.VelmoraHallQueueViewDataSource",
                                               "TableViewSource")
        .Selectors(detailTable);
    r.Register<VelmoraHallDateListView>("VelmoraHallDateListView", "ViewController")
        .Outlet("tableView", &VelmoraHallDateListView::tableView)
        .Selectors({"viewDidLoad"});
    // Without the selector for a tapped row, so menuTable would promise too much here.
    r.Register<VelmoraHallDateListViewDataSource>(
         "Application.VelmoraHallDateListView+VelmoraHallDateListViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:"});

    r.Register<VelmoraSelectDateBusinessTypeView>("VelmoraSelectDateBusinessTypeView", "ViewController")
        .Outlet("pickerSelectBusinessType", &VelmoraSelectDateBusinessTypeView::pickerSelectBusinessType)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    // The picker is served by two objects: this one gives the titles and takes the choice, the
    // data source below gives the counts. Both strings end in a shorter name than the C++ type.
    r.Register<VelmoraSelectDateBusinessTypeViewPickerDelegate>(
         "Application.VelmoraSelectDateBusinessTypeView+PickerDelegate", "PickerViewDelegate")
        .Selectors({"pickerView:titleForRow:forComponent:", "pickerView:didSelectRow:inComponent:"});
    r.Register<VelmoraSelectDateBusinessTypeViewPickerDataSource>(
         "Application.VelmoraSelectDateBusinessTypeView+PickerDataSource", "PickerViewDataSource")
        .Selectors({"numberOfComponentsInPickerView:", "pickerView:numberOfRowsInComponent:"});

    r.Register<VelmoraHallQueueDetailView>("VelmoraHallQueueDetailView", "ViewController")
        .Outlet("tableView", &VelmoraHallQueueDetailView::tableView)
        .Selectors({"viewDidLoad"});
    // The same as detailTable but for the two header selectors, hence a list of its own.
    r.Register<VelmoraHallQueueDetailViewSource>(
         "Application.VelmoraHallQueueDetailView+VelmoraHallQueueDetailViewSource", "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:cellForRowAtIndexPath:", "tableView:heightForRowAtIndexPath:",
                    "tableView:viewForFooterInSection:", "tableView:heightForFooterInSection:"});
}

}  // namespace application
