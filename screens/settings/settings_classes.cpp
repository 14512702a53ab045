/*
 * Enters the screens and table sources of the settings tab in the shared class registry. Each
 * entry ties a registered name and base name to a C++ type, and where needed adds outlets, as a
 * name with a member pointer, and the selectors the class answers. Nothing registers itself: the
 * entries exist once RegisterSettingsClasses has run.
 */
#include "screens/settings/settings_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/settings/about_view.h"
#include "screens/settings/client_setting_view.h"
#include "screens/settings/debug_log_view.h"
#include "screens/settings/friend_recommend_view.h"
#include "screens/settings/setting_menu_view.h"
#include "screens/settings/suggest_submit_view.h"
#include "screens/settings/update_file_list_view.h"

namespace application {

void RegisterSettingsClasses() {
    // Each Register call begins a new entry, and the calls chained to it add to that entry. The
    // compiler checks the member pointers but not the strings, so a renamed member or method needs
    // its string looked at by hand.
    auto& r = platform::ClassRegistry::Shared();
    r.Register<SettingMenuView>("SettingMenuView", "ViewController")
        .Outlet("tableView", &SettingMenuView::tableView)
        .Selectors({"viewDidLoad"});
    // The registered name has the form of a nested class, though the C++ type stands on its own in
    // the namespace. The type adds no methods, so the selectors are answered by what it inherits.
    r.Register<SettingMenuViewDataSource>("Application.SettingMenuView+SettingMenuViewDataSource",
                                          "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    r.Register<UpdateFileListView>("UpdateFileListView", "ViewController")
        .Outlet("tableView", &UpdateFileListView::tableView)
        .Selectors({"viewDidLoad", "viewDidAppear:"});
    r.Register<UpdateFileListViewSource>("Application.UpdateFileListView+UpdateFileListViewSource",
                                         "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});

    r.Register<ClientSettingView>("ClientSettingView", "ViewController")
        .Outlet("tableView", &ClientSettingView::tableView)
        .Selectors({"viewDidLoad", "viewWillAppear:", "viewWillDisappear:"});
    r.Register<ClientSettingViewDataSource>("Application.ClientSettingViewDataSource", "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:titleForHeaderInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});

    // No outlets or selectors are entered for this screen, unlike the styled one below.
    r.Register<AboutView>("AboutView", "ViewController");
    r.Register<AboutTextStyleView>("AboutTextStyleView", "ViewController")
        .Outlet("tableView", &AboutTextStyleView::tableView)
        .Selectors({"viewDidLoad"});
    // The row height selector is listed because the rows differ: the title row is 80 high and the
    // one below it 60.
    r.Register<AboutTextStyleViewDataSource>("Application.AboutTextStyleViewDataSource", "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:cellForRowAtIndexPath:", "tableView:heightForRowAtIndexPath:"});

    // ViewDidLoad uses memSuggest and edtContact without a null check, and the editing handlers do
    // the same with lblInputCount, so the outlets must be connected before the view loads.
    r.Register<SuggestSubmitView>("SuggestSubmitView", "ViewController")
        .Outlet("memSuggest", &SuggestSubmitView::memSuggest)
        .Outlet("lblInputCount", &SuggestSubmitView::lblInputCount)
        .Outlet("edtContact", &SuggestSubmitView::edtContact)
        .Selectors({"viewDidLoad"});

    // Both outlets are used in ViewDidLoad without a null check, so they too must be connected by
    // then.
    r.Register<FriendRecommendView>("FriendRecommendView", "ViewController")
        .Outlet("tableView", &FriendRecommendView::tableView)
        .Outlet("searchBar", &FriendRecommendView::searchBar)
        .Selectors({"viewDidLoad"});
    // The seven selectors match the seven table methods the class overrides. The two for the
    // section index belong together: one gives the letters, the other turns a tapped letter into a
    // section.
    r.Register<FriendRecommendViewDataSource>("Application.FriendRecommendViewDataSource", "TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:titleForHeaderInSection:", "sectionIndexTitlesForTableView:",
                    "tableView:sectionForSectionIndexTitle:atIndex:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});

    r.Register<DebugLogView>("DebugLogView", "ViewController")
        .Outlet("tableView", &DebugLogView::tableView)
        .Selectors({"viewDidLoad"});
    r.Register<DebugLogViewDataSource>("Application.DebugLogViewDataSource", "TableViewSource")
        .Selectors({"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:",
                    "tableView:didSelectRowAtIndexPath:"});
    // The detail screen has no table and so no source; its text goes into the single outlet.
    r.Register<DebugLogDetailView>("DebugLogDetailView", "ViewController")
        .Outlet("memLog", &DebugLogDetailView::memLog)
        .Selectors({"viewDidLoad"});
}

}  // namespace application
