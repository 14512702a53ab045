/*
 * Registers the classes of the business screens in the shared class registry under string names,
 * each with the name of its base, and ties outlet and action names to C++ members. Table sources
 * and picker helpers get entries of their own, apart from the screens they serve. At the end a
 * builder for the SMS screen goes into ScreenFactory, which fills the screen from named arguments.
 * The compiler checks the member pointers but not the strings, so a renamed member needs its
 * string considered separately.
 */
#include "screens/business/business_classes.h"

#include <string>

#include "platform/runtime/class_registry.h"
#include "screens/business/business_category_view.h"
#include "screens/business/business_category_view_data_source.h"
#include "screens/business/business_detail_view.h"
#include "screens/business/business_list_view.h"
#include "screens/business/business_ranking_list_view.h"
#include "screens/business/business_ranking_list_view_data_source.h"
#include "screens/business/business_search.h"
#include "screens/business/business_search_view_data_source.h"
#include "screens/business/business_select_accept_type_view.h"
#include "screens/business/business_select_accept_type_view_source.h"
#include "screens/business/business_sms_property_edit_picker_desc.h"
#include "screens/business/business_sms_property_edit_picker_view.h"
#include "screens/business/business_sms_property_edit_view.h"
#include "screens/business/business_sms_property_edit_view_data_source.h"
#include "screens/business/business_sms_send_view.h"
#include "screens/business/business_sms_send_view_data_source.h"
#include "screens/business/business_sub_menu_view.h"
#include "screens/business/business_sub_menu_view_data_source.h"
#include "screens/business/business_view_data_source.h"
#include "screens/business/new_business_detail.h"
#include "screens/business/sms_choice_picker.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"

namespace application {

void RegisterBusinessClasses() {
    // The reference matters: the entries have to land in the shared registry itself, not in a
    // copy.
    auto& r = platform::ClassRegistry::Shared();
    // The first string is the registered name and the second the base's name. Selectors are plain
    // strings without a member pointer, so overriding another life-cycle method in the class does
    // not add it here.
    r.Register<BusinessListView>("BusinessListView", "ViewController")
        .Outlet("tableView", &BusinessListView::tableView)
        .Selectors({"viewDidLoad"});
    // The table sources carry an "Application." prefix that the screens lack, so a lookup by name
    // has to include it.
    r.Register<BusinessViewDataSource>("Application.BusinessViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    // Of the two segment actions, segmentBrandChange: refilters the list, while segmentBarndClick:
    // only writes a debug line. The spelling "Barnd" is the same in the string and the member;
    // changing the string also affects whatever refers to the action by name.
    r.Register<BusinessCategoryView>("BusinessCategoryView", "ViewController")
        .Outlet("tableView", &BusinessCategoryView::tableView)
        .Outlet("segmentControl", &BusinessCategoryView::segmentControl)
        .Action("segmentBrandChange:", &BusinessCategoryView::SegmentBrandChange)
        .Action("segmentBarndClick:", &BusinessCategoryView::SegmentBarndClick)
        .Selectors({"viewDidLoad"});
    // The three selectors match the class's three overrides: row count, cell and selection.
    // Refilter() is not among them because the view calls it directly in C++.
    r.Register<BusinessCategoryViewDataSource>("Application.BusinessCategoryViewDataSource",
                                               "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    // This screen lists appearing, disappearing and unloading besides viewDidLoad, where the
    // category screen lists viewDidLoad alone.
    r.Register<BusinessSearch>("BusinessSearch", "ViewController")
        .Outlet("tableView", &BusinessSearch::tableView)
        .Outlet("searchBar", &BusinessSearch::searchBar)
        .Selectors({"viewDidLoad", "viewDidAppear:", "viewWillDisappear:", "viewDidUnload"});
    r.Register<BusinessSearchViewDataSource>("Application.BusinessSearchViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    // The double l in segmentControll is part of the outlet name, the action name and both
    // members, so keep them in step. Unlike the search screen, this one also lists
    // viewWillAppear:.
    r.Register<BusinessRankingListView>("BusinessRankingListView", "ViewController")
        .Outlet("tableView", &BusinessRankingListView::tableView)
        .Outlet("segmentControll", &BusinessRankingListView::segmentControll)
        .Action("segmentControllChange:", &BusinessRankingListView::SegmentControllChange)
        .Selectors(
            {"viewDidLoad", "viewWillAppear:", "viewDidAppear:", "viewWillDisappear:", "viewDidUnload"});
    r.Register<BusinessRankingListViewDataSource>("Application.BusinessRankingListViewDataSource",
                                                  "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    r.Register<BusinessSubMenuView>("BusinessSubMenuView", "ViewController")
        .Outlet("tableView", &BusinessSubMenuView::tableView)
        .Selectors({"viewDidLoad"});
    // The sub menu screen registers no action of its own; a tap on a row is covered by the
    // selection selector of this source.
    r.Register<BusinessSubMenuViewDataSource>("Application.BusinessSubMenuViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    // The two buttons are registered twice: as outlets, through which the screen reaches the
    // controls, and as actions, through which a tap reaches the screen.
    r.Register<BusinessDetailView>("BusinessDetailView", "ViewController")
        .Outlet("imgBusiness", &BusinessDetailView::imgBusiness)
        .Outlet("lblBusinessName", &BusinessDetailView::lblBusinessName)
        .Outlet("lblInfo", &BusinessDetailView::lblInfo)
        .Outlet("memDetail", &BusinessDetailView::memDetail)
        .Outlet("scrollView", &BusinessDetailView::scrollView)
        .Outlet("btnAcceptBusiness", &BusinessDetailView::btnAcceptBusiness)
        .Outlet("btnDownload", &BusinessDetailView::btnDownload)
        .Action("btnAcceptBusinessClick:", &BusinessDetailView::BtnAcceptBusinessClick)
        .Action("btnDownloadClick:", &BusinessDetailView::BtnDownloadClick)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    // This has the outlets of the detail screen plus imgStar. Its download action is spelled
    // btnDownlaodClick: where the detail screen has btnDownloadClick:, so the action names of the
    // two screens are not interchangeable.
    r.Register<NewBusinessDetail>("NewBusinessDetail", "ViewController")
        .Outlet("memDetail", &NewBusinessDetail::memDetail)
        .Outlet("lblBusinessName", &NewBusinessDetail::lblBusinessName)
        .Outlet("lblInfo", &NewBusinessDetail::lblInfo)
        .Outlet("imgBusiness", &NewBusinessDetail::imgBusiness)
        .Outlet("scrollView", &NewBusinessDetail::scrollView)
        .Outlet("btnAcceptBusiness", &NewBusinessDetail::btnAcceptBusiness)
        .Outlet("imgStar", &NewBusinessDetail::imgStar)
        .Outlet("btnDownload", &NewBusinessDetail::btnDownload)
        .Action("btnAcceptBusinessClick:", &NewBusinessDetail::BtnAcceptBusinessClick)
        .Action("btnDownlaodClick:", &NewBusinessDetail::BtnDownlaodClick)
        .Selectors({"viewDidLoad", "viewWillAppear:"});
    r.Register<BusinessSelectAcceptTypeView>("BusinessSelectAcceptTypeView", "ViewController")
        .Outlet("tableView", &BusinessSelectAcceptTypeView::tableView)
        .Selectors({"viewDidLoad"});
    // Section, height and footer selectors are listed here because this table has two sections,
    // taller explanation rows and a footer. There is no selection selector, as the buttons in the
    // rows take the taps.
    r.Register<BusinessSelectAcceptTypeViewSource>("Application.BusinessSelectAcceptTypeViewSource",
                                                   "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:heightForRowAtIndexPath:", "tableView:heightForFooterInSection:",
                    "tableView:viewForFooterInSection:", "tableView:cellForRowAtIndexPath:"});
    r.Register<BusinessSmsPropertyEditView>("BusinessSmsPropertyEditView", "ViewController")
        .Outlet("tableView", &BusinessSmsPropertyEditView::tableView)
        .Selectors({"viewDidLoad"});
    // Only the row count and the cells are listed, so a tap on a row has no selector in this
    // entry.
    r.Register<BusinessSmsPropertyEditViewDataSource>("Application.BusinessSmsPropertyEditViewDataSource",
                                                      "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:"});
    r.Register<BusinessSmsPropertyEditPickerView>("BusinessSmsPropertyEditPickerView", "ViewController")
        .Outlet("edtMsisdn", &BusinessSmsPropertyEditPickerView::edtMsisdn)
        .Outlet("lblMsisdnName", &BusinessSmsPropertyEditPickerView::lblMsisdnName)
        .Outlet("pickerSelectNumber", &BusinessSmsPropertyEditPickerView::pickerSelectNumber)
        .Selectors({"viewDidLoad"});
    // The picker outlet is packerSelectData here but pickerSelectNumber on the screen before, so
    // the outlet names cannot be carried over from one to the other.
    r.Register<BusinessSmsPropertyEditPickerDesc>("BusinessSmsPropertyEditPickerDesc", "ViewController")
        .Outlet("lblTitle", &BusinessSmsPropertyEditPickerDesc::lblTitle)
        .Outlet("lblDesc", &BusinessSmsPropertyEditPickerDesc::lblDesc)
        .Outlet("packerSelectData", &BusinessSmsPropertyEditPickerDesc::packerSelectData)
        .Outlet("scrollView", &BusinessSmsPropertyEditPickerDesc::scrollView)
        .Selectors({"viewDidLoad"});
    // Picker support is split over two classes: this one answers for the counts of components and
    // rows, and the delegate after it supplies the titles and receives the choice.
    r.Register<BusinessSmsPropertyEditPickerDataSource>("Application.BusinessSmsPropertyEditPickerDataSource",
                                                        "PickerViewDataSource")
        .Selectors({"numberOfComponentsInPickerView:", "pickerView:numberOfRowsInComponent:"});
    r.Register<BusinessSmsPropertyEditPickerDelegate>("Application.BusinessSmsPropertyEditPickerDelegate",
                                                      "PickerViewDelegate")
        .Selectors({"pickerView:titleForRow:forComponent:", "pickerView:didSelectRow:inComponent:"});
    // btnSendSmsClick: has no matching outlet: the button can reach the screen, but the screen
    // registers no reference to the button.
    r.Register<BusinessSmsSendView>("BusinessSmsSendView", "ViewController")
        .Outlet("tableView", &BusinessSmsSendView::tableView)
        .Action("btnSendSmsClick:", &BusinessSmsSendView::BtnSendSmsClick)
        .Selectors({"viewDidLoad"});
    // The rows only display the name, command and numbers, so no selection selector is listed.
    r.Register<BusinessSmsSendViewDataSource>("Application.BusinessSmsSendViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:"});

    // The entries above describe classes to the registry; this builder is separate and lets a
    // caller create the SMS screen by name with string arguments.
    ScreenFactory::Register(std::string(screen_names::kBusinessSmsSendView),
                            [](const ScreenArguments& arguments) {
                                // Each call makes a new screen, so nothing carries over from an
                                // earlier opening.
                                auto screen = std::make_shared<BusinessSmsSendView>();
                                // A missing argument falls back to an empty string, so the screen
                                // is still built and just that field stays empty.
                                screen->BusinessName = ArgumentOr(arguments, screen_names::kBusinessName, "");
                                screen->SmsCommand = ArgumentOr(arguments, screen_names::kSmsCommand, "");
                                screen->SmsNumber = ArgumentOr(arguments, screen_names::kSmsNumber, "");
                                // The three fields are filled before the screen is handed over, so
                                // they are in place before the caller can show it.
                                return screen;
                            });
}

}  // namespace application
