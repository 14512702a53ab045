/*
 * Ties runtime names to C++ classes: each entry gives the class name, its base, its outlets as
 * member pointers and the selectors it answers. View controllers go under their plain names with
 * ViewController as base, their table sources under names starting with "Application." and with
 * TableViewSource as base. A selector list mirrors the overrides of its class, as viewDidLoad and
 * viewDidAppear: do for NoticeDetailView, so the two change together. The last step hands the
 * screen factory a maker for the question list, which can thus be opened by name with arguments.
 */
#include "screens/info/info_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/info/ask_bar_detial_view.h"
#include "screens/info/ask_bar_list_view.h"
#include "screens/info/custom_care_menu_view.h"
#include "screens/info/custom_online_service_view.h"
#include "screens/info/notice_detail_view.h"
#include "screens/info/notice_list_view.h"
#include "screens/info/zumora_detail_view.h"
#include "screens/info/zumora_menu_view.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"

namespace application {

void RegisterInfoClasses() {
    auto& r = platform::ClassRegistry::Shared();
    // The strings are spelled out as std::string so that auto deduces an initializer_list of
    // std::string; bare literals would give a list of char pointers. The list lives until the
    // function returns, long enough for the registrations that share it.
    const auto oneSection = {std::string("tableView:numberOfRowsInSection:"),
                             std::string("tableView:cellForRowAtIndexPath:"),
                             std::string("tableView:didSelectRowAtIndexPath:")};
    r.Register<ZumoraMenuView>("ZumoraMenuView", "ViewController")
        .Outlet("tableView", &ZumoraMenuView::tableView)
        .Selectors({"viewDidLoad"});
    r.Register<ZumoraMenuViewDataSource>("Application.ZumoraMenuViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:", "tableView:heightForRowAtIndexPath:"});
    r.Register<ZumoraDetailView>("ZumoraDetailView", "ViewController")
        .Outlet("imgBusiness", &ZumoraDetailView::imgBusiness)
        .Outlet("lblBusinessName", &ZumoraDetailView::lblBusinessName)
        .Outlet("lblInfo", &ZumoraDetailView::lblInfo)
        .Outlet("memDetail", &ZumoraDetailView::memDetail)
        .Outlet("scrollView", &ZumoraDetailView::scrollView)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    r.Register<CustomCareMenuView>("CustomCareMenuView", "ViewController")
        .Outlet("tableView", &CustomCareMenuView::tableView)
        .Selectors({"viewDidLoad"});
    r.Register<CustomCareMenuViewDataSource>("Application.CustomCareMenuViewDataSource", "TableViewSource")
        .Selectors(oneSection);
    r.Register<AskBarListView>("AskBarListView", "ViewController")
        .Outlet("TableView", &AskBarListView::TableView)
        .Selectors({"viewDidLoad"});
    r.Register<AskBarListViewDataSource>("Application.AskBarListViewDataSource", "TableViewSource")
        .Selectors(oneSection);
    r.Register<AskBarDetialView>("AskBarDetialView", "ViewController")
        .Outlet("tableView", &AskBarDetialView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    // This source also answers for its number of sections and has no selection selector, so the
    // shared list does not fit it.
    r.Register<AskBarDetialViewDataSource>("Application.AskBarDetialViewDataSource", "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:cellForRowAtIndexPath:", "tableView:heightForRowAtIndexPath:"});
    r.Register<CustomOnlineServiceView>("CustomOnlineServiceView", "ViewController")
        .Outlet("memQuestion", &CustomOnlineServiceView::memQuestion)
        .Selectors({"viewDidLoad"});
    r.Register<NoticeListView>("NoticeListView", "ViewController")
        .Outlet("tableView", &NoticeListView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    r.Register<NoticeListViewDataSource>("Application.NoticeListViewDataSource", "TableViewSource")
        .Selectors(oneSection);
    // The notice detail does its fetching in viewDidAppear:, whereas the recommended-service
    // detail uses viewWillAppear:, hence the different selectors.
    r.Register<NoticeDetailView>("NoticeDetailView", "ViewController")
        .Outlet("lblTitle", &NoticeDetailView::lblTitle)
        .Outlet("memDetail", &NoticeDetailView::memDetail)
        .Outlet("scrollView", &NoticeDetailView::scrollView)
        .Selectors({"viewDidLoad", "viewDidAppear:"});
    ScreenFactory::Register(std::string(screen_names::kAskBarListView), [](const ScreenArguments& arguments) {
        auto screen = std::make_shared<AskBarListView>();
        // The button is hidden only by an explicit kNo. A missing argument falls back to kYes,
        // which differs from kNo, so the button is shown.
        screen->SetShowOnlineButton(
            ArgumentOr(arguments, screen_names::kShowOnlineButton, screen_names::kYes) != screen_names::kNo);
        return screen;
    });
}

}  // namespace application
