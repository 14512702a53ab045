#include "screens/account/account_query_screen.h"

#include "screens/widgets/texts.h"

namespace application {

void AccountQueryScreen::AddRefreshButton(platform::NavigationItem& item) {
    refreshButton_ = std::make_shared<platform::BarButtonItem>(std::string(widgets_texts::kRefreshCaption));
    refreshButton_->Clicked().Connect([this](platform::Object*) { OnRefreshClicked(); });
    item.SetRightBarButtonItem(refreshButton_);
}

void AccountQueryScreen::ScheduleFirstRefresh() {
    firstRefreshes_.push_back(platform::Timer::ScheduleFor<AccountQueryScreen>(
        *this, kFirstRefreshSeconds, false,
        [](AccountQueryScreen& screen, platform::Timer&) { screen.OnFirstRefreshTimer(); }));
}

void AccountQueryScreen::OnRefreshClicked() {
    if (refreshButton_) refreshButton_->SetEnabled(false);
    ClearShownData();
    Refresh();
}

void AccountQueryScreen::Refresh() {
    if (!busy_) busy_ = BusyView::Create(*this);
    busy_->Start();
    try {
        Query();
    } catch (...) {
        EndQuery();
        throw;
    }
    EndQuery();
}

void AccountQueryScreen::EndQuery() {
    busy_->Stop();
    if (refreshButton_) refreshButton_->SetEnabled(true);
}

}  // namespace application
