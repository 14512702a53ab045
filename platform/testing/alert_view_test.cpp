// Alerts shown while another is up: one on the screen at a time.
#include <gtest/gtest.h>

#include "platform/runtime/class_registry.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/platform_classes.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Each test gets a fresh harness and one key window. Members are built in the order declared and
// destroyed in reverse, so the harness is there before the window and outlives it.
class AlertQueueTest : public ::testing::Test {
protected:
    AlertQueueTest() {
        window_->SetBackgroundColor(Color::White());
        window_->MakeKeyAndVisible();
    }
    ~AlertQueueTest() override { Window::CloseAll(); }

    // Shows an alert without running the loop, so a test can queue several before any of them
    // settles. The handler holds the fixture's address and adds the title to clicks_, which gives
    // the order of the presses.
    std::shared_ptr<AlertView> Show(const std::string& title) {
        auto alert = std::make_shared<AlertView>(title, "message", "OK");
        alert->Clicked().Connect([this, title](int) { clicks_.push_back(title); });
        alert->Show();
        return alert;
    }
    static std::string OnScreen() {
        auto* alert = inspect::VisibleAlert();
        return alert ? alert->Title() : std::string("none");
    }
    static int AlertsInScreenText() {
        std::string text = inspect::RenderScreen().text;
        int count = 0;
        // Each search starts one past the last hit; starting at the hit itself would find the same
        // marker for ever.
        for (auto at = text.find("!! "); at != std::string::npos; at = text.find("!! ", at + 1)) ++count;
        return count;
    }

    AppHarness harness_{std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata"};
    std::shared_ptr<Window> window_ = std::make_shared<Window>();
    Lines clicks_;
};

TEST_F(AlertQueueTest, TheNewestAlertCoversTheOthersWhichComeBackOneByOne) {
    auto first = Show("first");
    harness_.RunUntilIdle();
    // The loop does not run between these two, so the third alert arrives while the second is
    // still coming up.
    auto second = Show("second");
    auto third = Show("third");
    harness_.RunUntilIdle();

    EXPECT_EQ(AlertView::VisibleAlerts().size(), 1u);
    EXPECT_EQ(OnScreen(), "third");
    EXPECT_TRUE(first->Visible()) << "a covered alert is still shown, only off the screen";
    EXPECT_EQ(AlertsInScreenText(), 1);
    EXPECT_EQ(Window::VisibleWindows().size(), 2u) << "the key window and one alert's";
    EXPECT_EQ(inspect::AlertsShown().back().title, "third");

    // The names are what should be on top after each press: closing "third" uncovers "second", and
    // the last press leaves no alert, which is why the count below is at most one.
    for (const char* next : {"second", "first", "none"}) {
        UserPressAlertButton(0);
        harness_.RunUntilIdle();
        EXPECT_EQ(OnScreen(), next);
        EXPECT_LE(AlertsInScreenText(), 1);
    }
    EXPECT_EQ(clicks_, (Lines{"third", "second", "first"})) << "each press reached the alert on top";
    EXPECT_EQ(inspect::AlertsShown().size(), 3u) << "coming back is not a new showing";
}

TEST_F(AlertQueueTest, ACoveredAlertDismissedByTheProgramNeverComesBack) {
    auto first = Show("first");
    auto second = Show("second");
    harness_.RunUntilIdle();
    first->DismissWithClickedButtonIndex(0, false);
    // Checked before the loop runs: dismissing a covered alert must not disturb the one on top,
    // even for a moment.
    EXPECT_EQ(OnScreen(), "second") << "the alert on the screen stays";
    second->DismissWithClickedButtonIndex(0, false);
    harness_.RunUntilIdle();
    EXPECT_EQ(OnScreen(), "none");
    // A dismissal by the program raises no click, although it names button 0.
    EXPECT_TRUE(clicks_.empty());
}

// A program whose teardown still serves hand-offs, one of which puts an alert up (a worker
// joined on the way out reporting that it finished).
class AlertOnTeardownDelegate : public ApplicationDelegate {
public:
    // The loop has to run here for the alert to come up while the delegate is being destroyed. The
    // result goes into static members because the object is gone when the test looks, and the weak
    // pointer lets the test see whether the alert was released.
    ~AlertOnTeardownDelegate() override {
        auto alert = std::make_shared<AlertView>("Update", "finished", "OK");
        shown = alert;
        alert->Show();
        RunLoop::Main().RunUntilIdle();
        cameUp = inspect::VisibleAlert() == alert.get();
    }
    static inline std::weak_ptr<AlertView> shown;
    static inline bool cameUp = false;
};

TEST(AlertShutdownTest, AnAlertPutUpWhileTheProgramIsTakenDownGoesWithIt) {
    AppHarness harness(std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata");
    RegisterPlatformClasses();
    // Start is given the delegate by its class name, so the class has to be registered first.
    ClassRegistry::Shared().Register<AlertOnTeardownDelegate>("AlertOnTeardownDelegate",
                                                              "ApplicationDelegate");
    harness.Start("AlertOnTeardownDelegate");
    Application::Shutdown();
    ASSERT_TRUE(AlertOnTeardownDelegate::cameUp) << "the alert came up during the teardown";
    EXPECT_TRUE(AlertView::VisibleAlerts().empty());
    EXPECT_TRUE(Window::VisibleWindows().empty());
    EXPECT_TRUE(AlertOnTeardownDelegate::shown.expired()) << "nothing keeps it (nor its window) alive";
}

}  // namespace
}  // namespace platform
