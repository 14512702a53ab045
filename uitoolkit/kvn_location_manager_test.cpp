/*
 * Drives the process's one location manager through a simulated device. A test feeds in fixes,
 * failures or button presses, lets the harness run its loop so that they take effect, then reads
 * what came out: the alerts, the console text, the navigation stack or the address opened. The
 * fixture drops the manager before and after each test, so no fix or pending screen passes from
 * one test to the next.
 */
#include "uitoolkit/kvn_location_manager.h"

#include <gtest/gtest.h>

#include <locale>

#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/navigation.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "uitoolkit/device_kind_helper.h"
#include "uitoolkit/message_helper.h"

namespace kavrin::pova::common {
namespace {

using platform::DeviceLocation;
using platform::LocationCoordinate2D;
using platform::inspect::AlertsShown;
using platform::inspect::VisibleAlert;

class KVNLocationManagerTest : public ::testing::Test {
protected:
    // The harness member is already built here. The manager itself is made by a test's first call
    // of Manager, once the application has started.
    KVNLocationManagerTest() {
        harness_.Start("ApplicationDelegate");
        KVNLocationManager::Reset();
    }
    // This body runs before harness_ is destroyed, so the manager goes while the harness still
    // exists. The identifier source is emptied too, as it is static and would otherwise outlast
    // the test that set it.
    ~KVNLocationManagerTest() override {
        KVNLocationManager::Reset();
        DeviceKindHelper::SetIdentifierSource({});
        MessageHelper::OnAlertClicked(nullptr, 0);
    }
    // Asks Instance on each call and keeps no reference, so a test may Reset midway and still
    // reach the new manager.
    KVNLocationManager& Manager() { return KVNLocationManager::Instance(); }
    LocationCoordinate2D Current() { return Manager().CurrentLocation()->Coordinate(); }

    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

TEST_F(KVNLocationManagerTest, TheFirstFixReplacesTheDefaultPositionAndClosesTheWaitingAlert) {
    EXPECT_EQ(Current(), (LocationCoordinate2D{23.13, 113.37}));
    EXPECT_DOUBLE_EQ(Manager().DesiredAccuracy(), -1.0);
    EXPECT_DOUBLE_EQ(Manager().DistanceFilter(), 5.0);
    Manager().StartUpdatingLocation();
    harness_.RunUntilIdle();
    ASSERT_NE(VisibleAlert(), nullptr);
    EXPECT_EQ(VisibleAlert()->Message(), "正在获取位置…");
    EXPECT_NE(platform::inspect::RenderScreen().text.find("(busy)"), std::string::npos) << "its spinner";

    DeviceLocation::Fix({23.2, 113.4});
    harness_.RunUntilIdle();
    EXPECT_EQ(Current(), (LocationCoordinate2D{23.2, 113.4}));
    EXPECT_TRUE(Manager().HasFix());
    EXPECT_EQ(VisibleAlert(), nullptr);
    EXPECT_NE(harness_.Console().find("HasFix=true\n"), std::string::npos);

    // The fix is still held, so this start returns before making an alert. AlertsShown also counts
    // closed alerts, which is why it stays at one while none is visible.
    Manager().StartUpdatingLocation();
    harness_.RunUntilIdle();
    EXPECT_EQ(VisibleAlert(), nullptr) << "a start after the first fix shows nothing";
    EXPECT_EQ(AlertsShown().size(), 1u);

    Manager().StopUpdatingLocation();
    EXPECT_FALSE(Manager().HasFix());
    EXPECT_FALSE(Manager().IsUpdating());
    EXPECT_EQ(harness_.Console().find("HasFix=false"), std::string::npos) << "the stop clears it silently";
}

TEST_F(KVNLocationManagerTest, OnTheSimulatorFixesKeepTheDefaultPosition) {
    auto device = platform::Device::Current();
    platform::Device::Set({"id", "name", "4.3", "Mobile Simulator"});
    // Each identifier needs a new manager, because the one before still holds its fix. The fix at
    // 23.5, 113.5 sets HasFix and closes the waiting alert, yet the position stays at 23.13,
    // 113.37.
    for (const char* simulator : {"i386", "x86_64"}) {
        DeviceKindHelper::SetIdentifierSource([simulator] { return std::optional<std::string>(simulator); });
        int kind = DeviceKindHelper::DeviceKind();
        ASSERT_TRUE(kind == 9 || kind == 10) << kind;
        KVNLocationManager::Reset();
        Manager().StartUpdatingLocation();
        DeviceLocation::Fix({23.5, 113.5});
        harness_.RunUntilIdle();
        EXPECT_TRUE(Manager().HasFix());
        EXPECT_EQ(Current(), (LocationCoordinate2D{23.13, 113.37}));
        EXPECT_EQ(VisibleAlert(), nullptr);
        DeviceLocation::Reset();
    }
    platform::Device::Set(device);
}

TEST_F(KVNLocationManagerTest, APendingScreenIsPushedOnItsHostsStackAFifthOfASecondAfterTheFirstFix) {
    // The push goes to the host's navigation stack, so the host is made the root of one. That root
    // makes the size 1 before a push and 2 after it.
    auto host = std::make_shared<platform::ViewController>();
    auto stack = std::make_shared<platform::NavigationController>(host);
    auto window = std::make_shared<platform::Window>();
    window->AddSubview(stack->GetView());
    window->MakeKeyAndVisible();
    harness_.RunUntilIdle();

    // Only a target: nothing is pushed.
    auto target = std::make_shared<platform::ViewController>();
    Manager().SetPendingTarget(target);
    Manager().StartUpdatingLocation();
    DeviceLocation::Fix({23.2, 113.4});
    // A whole second is five times the push delay, so a push wrongly scheduled would have shown by
    // now.
    harness_.Advance(1);
    EXPECT_EQ(stack->ViewControllers().size(), 1u);
    // Stopping forgets the fix, which makes the next one the first of its cycle again. The target
    // is still set, so the next round only has to add the host.
    Manager().StopUpdatingLocation();

    Manager().SetPendingHost(host);
    Manager().StartUpdatingLocation();
    DeviceLocation::Fix({23.21, 113.41});
    harness_.RunUntilIdle();
    // With a delay of 0.2 s, 0.1 s is too early, and the further 0.15 s brings the clock to 0.25
    // s, just past it.
    harness_.Advance(0.1);
    EXPECT_EQ(stack->ViewControllers().size(), 1u) << "not yet";
    harness_.Advance(0.15);
    ASSERT_EQ(stack->ViewControllers().size(), 2u);
    EXPECT_EQ(stack->TopViewController(), target.get());
    EXPECT_EQ(Manager().PendingHost(), nullptr);
    EXPECT_EQ(Manager().PendingTarget(), nullptr);

    // Fields cleared before the timer fires push nothing.
    stack->PopViewController(false);
    Manager().StopUpdatingLocation();
    Manager().SetPendingHost(host);
    Manager().SetPendingTarget(std::make_shared<platform::ViewController>());
    Manager().StartUpdatingLocation();
    DeviceLocation::Fix({23.22, 113.42});
    harness_.RunUntilIdle();
    // The fix has already scheduled the push. The timer reads the fields when it fires, so
    // clearing the target now is enough to cancel it.
    Manager().SetPendingTarget(nullptr);
    harness_.Advance(0.5);
    EXPECT_EQ(stack->ViewControllers().size(), 1u);
    platform::Window::CloseAll();
}

TEST_F(KVNLocationManagerTest, AFailureClosesTheAlertStopsAndTellsTheUserWhenAsked) {
    // Both rounds use the same manager. The failure leaves it stopped and without a fix, so the
    // second start shows the waiting alert again.
    for (bool show : {false, true}) {
        DeviceLocation::SetServicesEnabled(true);  // the device fails no more since the round before
        Manager().SetShowErrors(show);
        Manager().StartUpdatingLocation();
        harness_.RunUntilIdle();
        ASSERT_NE(VisibleAlert(), nullptr);
        // Counted once the waiting alert is up, so only an error alert can raise it: 1 stays 1 in
        // the silent round, and 2 becomes 3 in the other.
        std::size_t before = AlertsShown().size();
        DeviceLocation::Fail();
        harness_.RunUntilIdle();
        EXPECT_FALSE(Manager().IsUpdating()) << show;
        EXPECT_FALSE(Manager().HasFix());
        EXPECT_EQ(AlertsShown().size(), before + (show ? 1 : 0)) << show;
        if (show) {
            EXPECT_EQ(AlertsShown().back().title, "定位失败");
            platform::UserPressAlertButton(0);
            harness_.RunUntilIdle();
        }
        EXPECT_EQ(VisibleAlert(), nullptr);
    }
    // A failure leaves this console line, whereas StopUpdatingLocation alone clears the fix
    // without one.
    EXPECT_NE(harness_.Console().find("HasFix=false\n"), std::string::npos);
}

TEST_F(KVNLocationManagerTest, TheWaitingAlertsButtonStopsTheUpdatesAndKeepsThePendingScreens) {
    // The manager holds the host weakly, so this local pointer is what keeps PendingHost from
    // turning null before the last check.
    auto host = std::make_shared<platform::ViewController>();
    auto target = std::make_shared<platform::ViewController>();
    Manager().SetPendingHost(host);
    Manager().SetPendingTarget(target);
    Manager().StartUpdatingLocation();
    harness_.RunUntilIdle();
    platform::UserPressAlertButton(0);
    harness_.RunUntilIdle();
    EXPECT_EQ(VisibleAlert(), nullptr);
    EXPECT_FALSE(Manager().IsUpdating());
    EXPECT_EQ(Manager().PendingTarget(), target);
    EXPECT_EQ(Manager().PendingHost(), host);
}

TEST_F(KVNLocationManagerTest, ServicesOffStartNothingAndHaveTheirMessage) {
    DeviceLocation::SetServicesEnabled(false);
    EXPECT_FALSE(KVNLocationManager::IsServiceEnabled());
    // With services off, the start gives up before both the alert and the updates. The message is
    // a separate call, left to the caller.
    Manager().StartUpdatingLocation();
    harness_.RunUntilIdle();
    EXPECT_FALSE(Manager().IsUpdating());
    EXPECT_TRUE(AlertsShown().empty());
    Manager().ShowMessage();
    harness_.RunUntilIdle();
    ASSERT_EQ(AlertsShown().size(), 1u);
    EXPECT_EQ(AlertsShown()[0].title, "提示");
    EXPECT_EQ(AlertsShown()[0].message, "定位服务未开启，请先在设置中开启。");
}

// A decimal comma for every number a stream formats.
struct CommaPoint : std::numpunct<char> {
    // Only the decimal point changes; the base class groups no digits, so no thousands separators
    // come in.
    char do_decimal_point() const override { return ','; }
};

TEST_F(KVNLocationManagerTest, TheRouteGoesFromTheCurrentLocationWithNumbersAlwaysInDots) {
    // The locale takes ownership of the facet, so nothing here deletes it. The call returns the
    // former global locale, kept for putting back.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    Manager().SetCurrentLocation(std::make_shared<platform::Location>(23.123456789012345, 113.3));
    Manager().OpenRoute(platform::Location(22.5, -0.000125), 17.5f);
    // Put back before the first assertion, so a failing one cannot leave the comma to later tests.
    std::locale::global(previous);
    ASSERT_EQ(platform::inspect::UrlsOpened().size(), 1u);
    // Coordinates keep up to 15 significant digits, so 23.123456789012345 loses its last two.
    // Small values appear without an exponent, and whole ones without a decimal part, as 17.0
    // gives 17 below.
    EXPECT_EQ(platform::inspect::UrlsOpened()[0],
              "https://maps.pova.test/maps?saddr=23.1234567890123,113.3&daddr=22.5,-0.000125&z=17.5");
    EXPECT_EQ(Manager().RouteUrl(platform::Location(1, 2), 17.0f),
              "https://maps.pova.test/maps?saddr=23.1234567890123,113.3&daddr=1,2&z=17");
}

TEST(KVNLongTouchAnnotationTest, ItsTextsAndACoordinateThatStaysAtZeroUntilSet) {
    KVNLongTouchAnnotation annotation("这里", "长按处");
    EXPECT_EQ(annotation.Title(), "这里");
    EXPECT_EQ(annotation.Subtitle(), "长按处");
    EXPECT_EQ(annotation.Coordinate(), (LocationCoordinate2D{0, 0}));
    // The setter is the only way to place the annotation, as the constructor takes just the two
    // texts.
    annotation.SetCoordinate({23.1, 113.2});
    EXPECT_EQ(annotation.Coordinate(), (LocationCoordinate2D{23.1, 113.2}));
}

}  // namespace
}  // namespace kavrin::pova::common
