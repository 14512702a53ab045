/*
 * Makes the account screens and their table data sources known under text names, so that they can
 * be found by name at run time. Each chain ties a runtime name and a superclass name to a C++
 * type, then adds outlets bound to members, actions bound to methods, and the selectors the class
 * answers. Outlet and action targets are member pointers checked by the compiler, but names and
 * selectors are plain strings, where a misspelling still builds. One screen is also entered in
 * ScreenFactory, with a function that builds it from arguments.
 */
#include "screens/account/account_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/account/my_bill_list_view.h"
#include "screens/account/my_fee_info.h"
#include "screens/account/my_fee_use_info.h"
#include "screens/account/my_integral_view.h"
#include "screens/account/my_mobile_business.h"
#include "screens/account/my_mobile_menu.h"
#include "screens/account/my_package_view.h"
#include "screens/account/my_sms_business.h"
#include "screens/account/my_sms_business_unsubs.h"
#include "screens/account/other_my_mobile_list_view.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"

namespace application {

void RegisterAccountClasses() {
    // Held by reference so that the entries go into the shared registry itself.
    auto& r = platform::ClassRegistry::Shared();

    // Outside the home area, the subscribed businesses and SMS businesses, and the cancellation.
    r.Register<OtherMyMobileListView>("OtherMyMobileListView", "KVNListViewPlainView")
        .Selectors({"viewDidLoad", "didReceiveMemoryWarning"});
    r.Register<MyMobileBusiness>("MyMobileBusiness", "ViewController")
        .Outlet("tableView", &MyMobileBusiness::tableView)
        .Selectors({"viewDidAppear:", "viewDidLoad"});
    // These are the two methods a UIKit table requires of its data source. No section count is
    // registered, and UIKit takes one section when a source gives none.
    r.Register<MyMobileBusinessDataSource>("Application.MyMobileBusinessDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:"});
    r.Register<MySmsBusiness>("MySmsBusiness", "ViewController")
        .Outlet("tableView", &MySmsBusiness::tableView)
        .Selectors({"viewDidAppear:", "viewDidLoad"});
    // In UIKit row selection is a delegate call, not a data source call, so this object must serve
    // the table in both roles for taps to arrive.
    r.Register<MySmsBusinessDataSource>("Application.MySmsBusinessDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    // The colon in "btnOnlineUnsubsClick:" is part of the selector and marks one argument, the
    // sender; without it the string names a different method.
    r.Register<MySmsBusinessUnsubs>("MySmsBusinessUnsubs", "ViewController")
        .Outlet("btnOnlineUnsubs", &MySmsBusinessUnsubs::btnOnlineUnsubs)
        .Outlet("imgBusiness", &MySmsBusinessUnsubs::imgBusiness)
        .Outlet("lblBusinessName", &MySmsBusinessUnsubs::lblBusinessName)
        .Outlet("lblOrderDate", &MySmsBusinessUnsubs::lblOrderDate)
        .Outlet("memDetail", &MySmsBusinessUnsubs::memDetail)
        .Outlet("scrollView", &MySmsBusinessUnsubs::scrollView)
        .Action("btnOnlineUnsubsClick:", &MySmsBusinessUnsubs::btnOnlineUnsubsClick)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    // Registering builds no screen. The function captures nothing, so it can safely run long after
    // this one has returned.
    ScreenFactory::Register(
        std::string(screen_names::kOtherMyMobileListView), [](const ScreenArguments& arguments) {
            // A missing argument becomes an empty text instead of an error; the group comes first,
            // then the icon path.
            return OtherMyMobileListView::ForGroup(ArgumentOr(arguments, screen_names::kGroupKey, ""),
                                                   ArgumentOr(arguments, screen_names::kIconPath, ""));
        });
    // Fees, fee usage, bills, points and package.
    r.Register<MyFeeUseInfo>("MyFeeUseInfo", "ViewController")
        .Outlet("tableView", &MyFeeUseInfo::tableView)
        .Selectors({"viewDidLoad", "viewDidAppear:", "didReceiveMemoryWarning"});
    // A sectioned table: UIKit asks for the number of sections first, then for the title and rows
    // of each, counting from 0. Row height is again a delegate call.
    r.Register<MyFeeUseInfoDataSource>("Application.MyFeeUseInfoDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "numberOfSectionsInTableView:",
                    "tableView:titleForHeaderInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:heightForRowAtIndexPath:"});
    r.Register<MyMobileMenu>("MyMobileMenu", "ViewController")
        .Outlet("tableView", &MyMobileMenu::tableView)
        .Selectors({"viewDidLoad"});
    // Answers row selection as well, so it too must be the table's delegate.
    r.Register<MyMobileMenuViewDataSource>("Application.MyMobileMenuViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    // Has no outlet, and no data source of its own is registered here.
    r.Register<MyZumoraListView>("MyZumoraListView", "ViewController").Selectors({"viewDidLoad"});
    // The list is not in call order: UIKit calls viewDidLoad once the view is loaded, then
    // viewWillAppear: and viewDidAppear: at each showing, and viewWillDisappear: when it is left.
    r.Register<MyFeeInfo>("MyFeeInfo", "ViewController")
        .Outlet("tableView", &MyFeeInfo::tableView)
        .Selectors({"viewDidLoad", "viewWillDisappear:", "viewWillAppear:", "viewDidAppear:"});
    r.Register<MyFeeInfoMenuDataSource>("Application.MyFeeInfoMenuDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "numberOfSectionsInTableView:",
                    "tableView:titleForHeaderInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:heightForRowAtIndexPath:"});
    r.Register<MyIntegralView>("MyIntegralView", "ViewController")
        .Outlet("tableView", &MyIntegralView::tableView)
        .Selectors({"viewDidAppear:", "viewDidLoad"});
    r.Register<MyIntegralViewDataSource>("Application.MyIntegralViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:"});
    r.Register<MyPackageView>("MyPackageView", "ViewController")
        .Outlet("tableView", &MyPackageView::tableView)
        .Selectors({"viewDidLoad"});
    // The runtime name holds the owning view's name and a '+', which the C++ type name lacks; a
    // lookup has to use the whole string.
    r.Register<MyPackageViewDataSource>("Application.MyPackageView+MyPackageViewDataSource",
                                        "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "numberOfSectionsInTableView:",
                    "tableView:titleForHeaderInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:heightForRowAtIndexPath:"});
    r.Register<MyBillListVIew>("MyBillListVIew", "ViewController")
        .Outlet("tableView", &MyBillListVIew::tableView)
        .Selectors({"viewDidLoad"});
    r.Register<MyBillListVIewDataSource>("Application.MyBillListVIewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    r.Register<MyBillDetailView>("MyBillDetailView", "ViewController")
        .Outlet("tableView", &MyBillDetailView::tableView)
        .Selectors({"viewDidAppear:", "viewDidLoad"});
    // Registers titles and sections but no row height, unlike the other sectioned sources here.
    r.Register<MyBillDetailViewDataSource>("Application.MyBillDetailViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "numberOfSectionsInTableView:",
                    "tableView:titleForHeaderInSection:", "tableView:cellForRowAtIndexPath:"});
}

}  // namespace application
