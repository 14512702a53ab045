#include "screens/account/subscribed_list_screen.h"

#include <exception>

#include "appdata/cached_data_module.h"
#include "appdata/session_hub.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/texts.h"

namespace application {

using kavrin::pova::orlen::SessionHub;

SubscribedListScreen::SubscribedListScreen(std::string nibName, std::string title)
    : ViewController(std::move(nibName)) {
    SetTitle(std::move(title));
}

bool SubscribedListScreen::BelongsToSubscriber() {
    return Module().Owner() == SessionHub::Instance().UserNumber();
}

void SubscribedListScreen::ViewDidLoad() {
    ViewController::ViewDidLoad();
    if (!BelongsToSubscriber()) Module().Load();
    busy_ = BusyView::Create(*this);
    refreshButton_ = std::make_shared<platform::BarButtonItem>(std::string(widgets_texts::kRefreshCaption));
    refreshButton_->Clicked().Connect([this](platform::Object* sender) { OnRefreshClicked(sender); });
    GetNavigationItem()->SetRightBarButtonItem(refreshButton_);
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    PrepareTable(*tableView);
    tableView->SetSource(NewSource());
    if (!BelongsToSubscriber()) {
        firstRefresh_ = platform::Timer::ScheduleFor<SubscribedListScreen>(
            *this, 1.0, false,
            [](SubscribedListScreen& screen, platform::Timer&) { screen.OnFirstRefreshTimer(); });
    }
}

void SubscribedListScreen::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    ReloadTable();
}

void SubscribedListScreen::OnFirstRefreshTimer() {
    Refresh();
}

void SubscribedListScreen::OnRefreshClicked(platform::Object*) {
    refreshButton_->SetEnabled(false);
    Module().Clear();
    Refresh();
}

void SubscribedListScreen::Refresh() {
    if (!busy_) busy_ = BusyView::Create(*this);
    busy_->Start();
    try {
        if (!BelongsToSubscriber()) Query(SessionHub::Instance().UserNumber());
    } catch (const std::exception& error) {
        // A list received but not kept (the cache refused to save it) is still shown.
        screen_log::Error(std::string(FailureLine()) + error.what());
    }
    ReloadTable();
    busy_->Stop();
    if (refreshButton_) refreshButton_->SetEnabled(true);
}

void SubscribedListScreen::ReloadTable() {
    tableView->SetSource(NewSource());
    tableView->ReloadData();
}

}  // namespace application
