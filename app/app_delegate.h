#pragma once

#include <memory>

#include "platform/runloop/run_loop.h"
#include "platform/runloop/thread.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/window.h"
#include "screens/widgets/application_shell.h"
#include "screens/widgets/kvn_navigation_controller.h"

namespace application {

class BusinessRankingListView;
class BusinessSearch;
class MainMenuView;
class MyFeeInfo;
class MyUITabBarControllerDelegate;
class OtherMyMobileListView;
class SettingMenuView;

// The application delegate: builds the window and the tab shell, starts the start-up traffic
// (start-up check, business-data update check, notice list) on a thread of its own, polls once a
// second for new business-data files and offers them, refreshes the login screen when the
// application becomes active, and frees cached data when memory runs low.
class AppDelegate : public platform::ApplicationDelegate, public ApplicationShell {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool DidFinishLaunchingWithOptions(platform::Application& application) override;
    void DidBecomeActive(platform::Application& application) override;
    void DidReceiveMemoryWarning(platform::Application& application) override;

    // The body of the start-up thread. It touches no UI object and holds the delegate only
    // weakly: what it changes on the screen (the poll stopped, the notice store merged) it hands
    // to the main thread.
    static void SendStartupRequests(std::weak_ptr<AppDelegate> self);
    // The notice list: fetched, written into Documents and merged into the session's notice
    // store (on the main thread, where the home menu then shows the new count).
    static void CheckNotices(const std::weak_ptr<AppDelegate>& self);
    // The start-up thread of the last launch, until it is waited for (the process waits for it
    // before it ends, so that it never runs into the program's teardown).
    static std::shared_ptr<platform::Thread> StartupThread();
    // Returns once the start-up thread and the update check it started have ended.
    static void WaitForStartupTraffic();

    // The update poll's tick, and the buttons of the new-files alert.
    void OnBusinessUpdateChecked();
    void ShowUpdateFileList(int buttonIndex);
    void StopUpdatePoll();

    // The tab shell.
    void BuildTabs();
    void SetupTabBarController();
    void ApplyTabs();
    void ApplyHomeArea() override;
    void CreateSettingTab();
    void CreateHomeTab();
    void CreateFeeTab();
    void CreateSearchTab();
    void CreateRankingTab();
    void CreateMyMobileTab();

    platform::TabBarController* TabBarController() const override { return tabBarController_.get(); }
    const std::shared_ptr<platform::Timer>& UpdatePollTimer() const { return updatePollTimer_; }
    const std::shared_ptr<platform::Window>& Window() const { return window_; }
    const std::shared_ptr<KVNNavigationController>& HomeStack() const { return homeStack_; }
    const std::shared_ptr<KVNNavigationController>& FeeStack() const { return feeStack_; }
    const std::shared_ptr<KVNNavigationController>& SearchStack() const { return searchStack_; }
    const std::shared_ptr<KVNNavigationController>& RankingStack() const { return rankingStack_; }
    const std::shared_ptr<KVNNavigationController>& SettingStack() const { return settingStack_; }
    const std::shared_ptr<KVNNavigationController>& MyMobileStack() const { return myMobileStack_; }
    const std::shared_ptr<platform::AlertView>& NewFilesAlert() const { return newFilesAlert_; }

private:
    std::shared_ptr<AppDelegate> Self();

    std::shared_ptr<platform::Timer> updatePollTimer_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::TabBarController> tabBarController_;
    std::shared_ptr<MyUITabBarControllerDelegate> tabBarDelegate_;
    std::shared_ptr<MyFeeInfo> feeScreen_;
    std::shared_ptr<KVNNavigationController> feeStack_;
    std::shared_ptr<MainMenuView> homeScreen_;
    std::shared_ptr<KVNNavigationController> homeStack_;
    std::shared_ptr<BusinessSearch> searchScreen_;
    std::shared_ptr<KVNNavigationController> searchStack_;
    std::shared_ptr<BusinessRankingListView> rankingScreen_;
    std::shared_ptr<KVNNavigationController> rankingStack_;
    std::shared_ptr<SettingMenuView> settingScreen_;
    std::shared_ptr<KVNNavigationController> settingStack_;
    std::shared_ptr<OtherMyMobileListView> myMobileScreen_;
    std::shared_ptr<KVNNavigationController> myMobileStack_;
    std::shared_ptr<platform::AlertView> newFilesAlert_;
};

}  // namespace application
