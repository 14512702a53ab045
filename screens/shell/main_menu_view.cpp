#include "screens/shell/main_menu_view.h"

#include "appdata/app_settings.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation.h"
#include "screens/shell/menu_data_source.h"
#include "screens/shell/texts.h"
#include "screens/widgets/notice_store_sync.h"

namespace application {

using kavrin::pova::orlen::AppSettings;

MainMenuView::MainMenuView() : ViewController("MainMenuView") {
    SetTitle(AppSettings::Instance().AppTitle());
}

void MainMenuView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    newVersionTimer_ = platform::Timer::ScheduleFor<MainMenuView>(
        *this, 1.0, true, [](MainMenuView& menu, platform::Timer& timer) { menu.CheckNewVersion(timer); });
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MenuDataSource>(*this));
}

void MainMenuView::ViewWillAppear(bool animated) {
    if (auto* navigation = GetNavigationController()) navigation->SetNavigationBarHidden(false, false);
    ViewController::ViewWillAppear(animated);
    GetNavigationItem()->SetBackBarButtonItem(std::make_shared<platform::BarButtonItem>(
        std::string(shell_texts::kHomeTitle), platform::BarButtonStyle::Bordered));
}

// The menu file is read again on every appearance: a menu the data update replaced shows at once.
void MainMenuView::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    tableView->ReloadData();
    tableView->SetSource(std::make_shared<MenuDataSource>(*this));
    tableView->ReloadData();
    MergeNotices();
}

void MainMenuView::MergeNotices() {
    SyncNoticeStore();
    if (IsViewLoaded()) tableView->ReloadData();
}

void MainMenuView::CheckNewVersion(platform::Timer& timer) {
    auto& settings = AppSettings::Instance();
    if (!settings.NewVersionAvailable()) return;
    // Over an alert not yet answered (a failed request's, say), the offer would bring that one
    // back once answered itself, as if it were told twice: it waits for a tick with none up.
    if (!platform::AlertView::VisibleAlerts().empty()) return;
    timer.Invalidate();
    settings.SetNewVersionAvailable(false);
    newVersionAlert_ = std::make_shared<platform::AlertView>(
        std::string(shell_texts::kNewVersionTitle),
        settings.AppTitle() + std::string(shell_texts::kNewVersionMessage),
        std::string(shell_texts::kNewVersionLater),
        std::vector<std::string>{std::string(shell_texts::kNewVersionDownload)});
    newVersionAlert_->Clicked().Connect([](int index) {
        if (index == 1) platform::Application::Shared().OpenUrl(AppSettings::Instance().DownloadPageUrl());
    });
    newVersionAlert_->Show();
}

}  // namespace application
