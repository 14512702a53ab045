/*
 * Shows a cached list at once and queries only while the cache's owner differs from the session's
 * user number. ViewDidLoad reads the cache, prepares the table and schedules a first refresh if
 * that is still needed. Query, successful or not, ends in ReloadTable, which gives the table a new
 * source.
 */
#include "screens/account/subscribed_list_screen.h"

#include <exception>

#include "appdata/cached_data_module.h"
#include "appdata/session_hub.h"
#include "screens/widgets/screen_log.h"

namespace application {

using kavrin::pova::orlen::SessionHub;

SubscribedListScreen::SubscribedListScreen(std::string nibName, std::string title)
    : AccountQueryScreen(std::move(nibName)) {
    SetTitle(std::move(title));
}

bool SubscribedListScreen::BelongsToSubscriber() {
    return Module().Owner() == SessionHub::Instance().UserNumber();
}

void SubscribedListScreen::ViewDidLoad() {
    ViewController::ViewDidLoad();
    if (!BelongsToSubscriber()) Module().Load();
    AddBusyView();
    AddRefreshButton(*GetNavigationItem());
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    PrepareTable(*tableView);
    tableView->SetSource(NewSource());
    // Tested again because Load may have brought in this subscriber's saved list, which makes a
    // query needless.
    if (!BelongsToSubscriber()) ScheduleFirstRefresh();
}

void SubscribedListScreen::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    ReloadTable();
}

void SubscribedListScreen::Query() {
    try {
        if (!BelongsToSubscriber()) QueryList(SessionHub::Instance().UserNumber());
    } catch (const std::exception& error) {
        // A list received but not kept (the cache refused to save it) is still shown.
        screen_log::Error(std::string(FailureLine()) + error.what());
    }
    ReloadTable();
}

void SubscribedListScreen::ClearShownData() {
    // Clearing also drops the owner, so the query that follows passes the ownership test in Query.
    Module().Clear();
}

void SubscribedListScreen::ReloadTable() {
    tableView->SetSource(NewSource());
    tableView->ReloadData();
}

}  // namespace application
