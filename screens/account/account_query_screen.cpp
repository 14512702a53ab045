/*
 * Runs a screen's query between showing and hiding the busy overlay. A tap on the button and a
 * plain Refresh both end in Run; the tap also disables the button and has the shown data
 * forgotten. Whichever way Run ends, the button is enabled again, by EndQuery or by the failure
 * branch of BeginQuery.
 */
#include "screens/account/account_query_screen.h"

#include "screens/account/texts.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/message_helper.h"

namespace application {

void AccountQueryScreen::AddRefreshButton(platform::NavigationItem& item) {
    refreshButton_ = std::make_shared<platform::BarButtonItem>(std::string(widgets_texts::kRefreshCaption));
    refreshButton_->Clicked().Connect([this](platform::Object*) { OnRefreshClicked(); });
    item.SetRightBarButtonItem(refreshButton_);
}

// Fired timers stay in the vector, since its size is what FirstRefreshesScheduled reports.
void AccountQueryScreen::ScheduleFirstRefresh() {
    firstRefreshes_.push_back(platform::Timer::ScheduleFor<AccountQueryScreen>(
        *this, kFirstRefreshSeconds, false,
        [](AccountQueryScreen& screen, platform::Timer&) { screen.OnFirstRefreshTimer(); }));
}

void AccountQueryScreen::OnRefreshClicked() {
    if (refreshButton_) refreshButton_->SetEnabled(false);
    Run(true);
}

void AccountQueryScreen::Refresh() {
    Run(false);
}

// The data are forgotten only once the overlay is up: a refresh that cannot begin leaves the
// screen showing what it showed.
void AccountQueryScreen::Run(bool forgetShownData) {
    if (!BeginQuery()) return;
    if (forgetShownData) ClearShownData();
    try {
        Query();
    } catch (...) {
        // What escapes Query still goes to the caller, but not before the overlay is down and the
        // button usable.
        EndQuery();
        throw;
    }
    EndQuery();
}

bool AccountQueryScreen::BeginQuery() {
    // Covers a refresh that comes before AddBusyView; EndQuery uses busy_ without a check.
    if (!busy_) busy_ = BusyView::Create(*this);
    try {
        busy_->Start();
    } catch (const std::exception& error) {
        EnableRefreshButton();
        ShowRefreshFailure(error);
        return false;
    }
    return true;
}

void AccountQueryScreen::EndQuery() {
    busy_->Stop();
    EnableRefreshButton();
}

void AccountQueryScreen::EnableRefreshButton() {
    if (refreshButton_) refreshButton_->SetEnabled(true);
}

void AccountQueryScreen::ShowRefreshFailure(const std::exception& error) {
    screen_log::Error(std::string(account_texts::kRefreshNotBegun) + error.what());
    kavrin::pova::common::MessageHelper::Show(widgets_texts::kAlertTitle, account_texts::kQueryFailed,
                                              widgets_texts::kAlertButton);
}

}  // namespace application
