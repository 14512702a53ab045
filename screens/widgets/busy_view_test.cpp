/*
 * Checks the busy overlay on a launched application: its place between the bars, its hiding, and
 * what is on the screen while a request blocks the main thread. The tests push a plain screen,
 * create the overlay on it and listen to the display's Flushed signal, either to make a flush fail
 * or to record whether the overlay was visible at that moment. The parameterised test repeats one
 * request for a reply, a refusal and a service that cannot be reached.
 */
#include "screens/widgets/busy_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "platform/ui/display.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_requests.h"
#include "testsupport/loopback_ports.h"
#include "transfer/testpeer/peer_process.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
namespace pelcor = kavrin::pova::pelcor;

class BusyViewTest : public testing::ScreenTest {
protected:
    // A plain screen pushed on the selected tab's stack.
    std::shared_ptr<platform::ViewController> PushScreen() {
        auto screen = std::make_shared<platform::ViewController>();
        SelectedStack().PushViewController(screen, false);
        RunUntilIdle();
        return screen;
    }
};

TEST_F(BusyViewTest, TheOverlayIsCentredBetweenTheBarsAndHidden) {
    Launch();
    auto screen = PushScreen();
    auto busy = BusyView::Create(*screen);
    // The 2.0 keeps the half point: 480 - 49 - 44 - 80 = 307, and 307 / 2.0 is 153.5, where an
    // integer division would give 153.
    EXPECT_EQ(busy->Frame(), platform::Rect(85, (480 - 49 - 44 - 80) / 2.0, 150, 80));
    EXPECT_TRUE(busy->Hidden());
    EXPECT_EQ(busy->Superview(), screen->GetView().get());
    EXPECT_EQ(busy->lblMsg->Frame(), platform::Rect(0, 10, 150, 20));
    const platform::Size spinner = busy->activityIndicator->Frame().size;
    EXPECT_EQ(busy->activityIndicator->Frame(),
              platform::Rect((150 - spinner.width) / 2, (80 - spinner.height) / 2 + 10, spinner.width,
                             spinner.height));

    // A screen in no navigation stack and no tab bar: centred on the whole screen.
    platform::ViewController bare;
    // With neither bar to subtract, the top edge is at 200 instead of 153.5.
    EXPECT_EQ(BusyView::Create(bare)->Frame().Y(), (480 - 80) / 2.0);
}

// Screens may call Stop on any path, so it must do no harm before the first Start or after another
// Stop.
TEST_F(BusyViewTest, StopWithoutStartOrTwiceOnlyHides) {
    Launch();
    auto busy = BusyView::Create(*PushScreen());
    busy->Stop();
    EXPECT_TRUE(busy->Hidden());
    busy->Start();
    EXPECT_TRUE(busy->IsVisibleOnScreen());
    busy->Stop();
    busy->Stop();
    EXPECT_TRUE(busy->Hidden());
    EXPECT_FALSE(busy->activityIndicator->IsAnimating());
}

TEST_F(BusyViewTest, AScreenThatCannotBeDrawnIsNotLeftUnderTheOverlay) {
    Launch();
    auto busy = BusyView::Create(*PushScreen());
    {
        // The handler throws from within the flush, so the error passes through Start's catch
        // block. The inner scope disconnects it before the checks below, so later flushes work
        // again.
        platform::ScopedConnection failingFlush =
            platform::Display::Flushed().Connect([] { throw std::runtime_error("屏幕无法刷新"); });
        EXPECT_THROW(busy->Start(), std::runtime_error);
    }
    EXPECT_TRUE(busy->Hidden());
    EXPECT_FALSE(busy->activityIndicator->IsAnimating());
}

// The screens send on the main thread and block it: the overlay must be on the screen when the
// display is flushed before the wait, and gone afterwards, whatever the answer.
enum class Answer { Reply, Refusal, ServiceDown };

class BusyRequestTest : public BusyViewTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(BusyRequestTest, TheOverlayIsSeenWhileABlockingRequestRunsAndGoneAfter) {
    Launch();
    // Lives until the end of the test, so its port number stays valid for the address set below.
    testsupport::RefusingPort closed;
    if (GetParam() == Answer::Refusal)
        Service().Script(pelcor::commands::kListNotices, ScriptedReply::Refusal());
    if (GetParam() == Answer::ServiceDown)
        kavrin::pova::orlen::AppSettings::Instance().SetServiceUrl(
            "http://127.0.0.1:" + std::to_string(closed.Port()) + "/");
    auto busy = BusyView::Create(*PushScreen());
    std::vector<bool> seen;
    // Connected after the push and Create, so that only flushes from Start onwards are counted.
    // Declared after busy and seen, which the handler uses by reference, so it is disconnected
    // before they are destroyed.
    platform::ScopedConnection flushes =
        platform::Display::Flushed().Connect([&] { seen.push_back(busy->IsVisibleOnScreen()); });

    busy->Start();
    pelcor::PelcorNoticeListRequest request;
    auto reply = kavrin::pova::orlen::ServiceRequestPacket::Send(request);
    busy->Stop();

    // A refusal is still an answer and gives a reply object; only an unreachable service gives
    // null.
    EXPECT_EQ(reply != nullptr, GetParam() != Answer::ServiceDown);
    // ASSERT rather than EXPECT, because the next line reads seen[0] and seen[1], which must
    // exist.
    ASSERT_EQ(seen.size(), 2u) << "the overlay's own flush and the sender's before it waits";
    EXPECT_TRUE(seen[0] && seen[1]);
    EXPECT_FALSE(busy->IsVisibleOnScreen());
}

INSTANTIATE_TEST_SUITE_P(Answers, BusyRequestTest,
                         ::testing::Values(Answer::Reply, Answer::Refusal, Answer::ServiceDown));

}  // namespace
}  // namespace application
