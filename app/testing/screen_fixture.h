#pragma once

// The fixture of the screens' tests: the real application (every class registered, launched
// by its delegate) on a virtual clock in a temporary home, talking to the demo service started
// in the test process on a loopback port, driven through the user-input API and looked at as
// the user sees it.
//
//   class NoticeListTest : public application::testing::ScreenTest {};
//   TEST_F(NoticeListTest, ...) {
//       Service().Script(commands::kListNotices, ScriptedReply::Refusal());  // before Launch
//       Launch();                           // launching and the start-up traffic, settled
//       Tap("公告通知");                    // a row, button or tab by its visible text
//       EXPECT_THAT(Screen(), HasSubstr("..."));
//   }

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "platform/base/temp_folder.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/navigation.h"
#include "tools/demo-service/demo_service.h"

namespace application::testing {

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest();
    ~ScreenTest() override;

    // Starts the application and waits until the start-up traffic (and the update check it
    // starts) has ended and the main thread has nothing left to do.
    void Launch();
    // Waits for every thread of the program, then runs the main thread until idle.
    void Settle();
    // Moves the virtual clock (timers fire on the way), then runs until idle.
    void Advance(double seconds) { harness_.Advance(seconds); }
    void RunUntilIdle() { harness_.RunUntilIdle(); }

    platform::AppHarness& Harness() { return harness_; }
    halvex::demo::DemoService& Service() { return *service_; }
    AppDelegate& App();
    // The folder the demo service lists for the update check: one sub-folder per group.
    std::filesystem::path UpdateFolder() const { return peerFolder_.Path() / "update-files"; }
    // Puts a file of the given size into a group of the update folder, dated after the client's
    // default data stamp.
    void PutUpdateFile(const std::string& relative, std::size_t bytes = 100) const;
    std::filesystem::path Documents() const { return harness_.Home() / "Documents"; }

    // What the user sees: the screen print of the terminal.
    static std::string Screen();
    // The selected tab's stack and the screen on top of it.
    platform::NavigationController& SelectedStack();
    platform::ViewController* TopScreen();
    template <class T>
    T* TopAs() {
        return dynamic_cast<T*>(TopScreen());
    }
    // Registered names of the selected stack's screens, bottom to top.
    std::vector<std::string> SelectedStackNames();

    // A person's taps: the one target with that visible text (a row, a button, a tab), as the
    // terminal's quoted targets; then the main thread runs until idle. Fails the test when the
    // text names no target or several.
    void Tap(const std::string& text);
    void SelectTab(int index);
    void PressAlertButton(int index);
    void GoBack();

    // Logs a demo subscriber in as the login screen would leave the session.
    static void LogIn(const std::string& number);

private:
    platform::TempFolder peerFolder_;
    platform::AppHarness harness_;
    std::unique_ptr<halvex::demo::DemoService> service_;
};

}  // namespace application::testing
