/*
 * Tests the waiting alert in two ways: by calling Draw directly on a scratch picture, which gives
 * exact control of the height, and by showing it and letting the run loop display it. The direct
 * draws check the frames and that decoration happens once. The shown alerts check the place above
 * the buttons and the screen text. The last tests call Refresh from a worker thread, where the
 * main loop has to run for the worker to get any further.
 */
#include "uitoolkit/kvn_alert_view.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"

namespace kavrin::pova::common {
namespace {

using platform::Rect;

// The first draw, as the platform runs it, into a scratch picture of the rectangle's size.
void DrawIn(KVNAlertView& alert, Rect rect) {
    auto image = platform::Image::Create(static_cast<int>(rect.Width()), static_cast<int>(rect.Height()));
    cairo_t* cr = cairo_create(image->Surface());
    alert.Draw(cr, rect);
    cairo_destroy(cr);
}

class KVNAlertViewTest : public ::testing::Test {
protected:
    // This body runs before harness_ is destroyed, so alerts left by a test are cleared while the
    // application still exists.
    ~KVNAlertViewTest() override { platform::AlertView::Reset(); }
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

TEST_F(KVNAlertViewTest, TheFirstDrawPlacesTheExtraViewAboveTheBottomOnce) {
    struct Case {
        int kind;
        bool bar, spinner;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        auto alert = std::make_shared<KVNAlertView>();
        alert->SetKind(c.kind);
        EXPECT_EQ(alert->ProgressView(), nullptr) << "nothing before the first draw";
        // With no buttons the views are measured from the bottom of 141: the bar's top is 141 - 50
        // = 91 and the spinner's 141 - 63 = 78.
        DrawIn(*alert, {0, 0, 284, 141});
        std::size_t subviews = alert->SubviewCount();
        // A second placement at height 300 would move the bar to 250 and the spinner to 237. The
        // frames checked below still belong to the first draw.
        DrawIn(*alert, {0, 0, 284, 300});
        EXPECT_EQ(alert->SubviewCount(), subviews) << "a second draw adds nothing";
        ASSERT_EQ(alert->ProgressView() != nullptr, c.bar) << c.kind;
        ASSERT_EQ(alert->ActivityView() != nullptr, c.spinner) << c.kind;
        if (c.bar) {
            EXPECT_EQ(alert->ProgressView()->Frame(), (Rect{30, 91, 225, 11}));
            EXPECT_FLOAT_EQ(alert->ProgressView()->Progress(), 0);
            EXPECT_EQ(alert->ProgressView()->Superview(), alert.get());
        }
        if (c.spinner) {
            EXPECT_EQ(alert->ActivityView()->Frame(), (Rect{121, 78, 37, 37}));
            EXPECT_TRUE(alert->ActivityView()->IsAnimating());
        }
        // Whatever the kind, the first draw decorated it: a later kind changes nothing.
        alert->SetKind(0);
        DrawIn(*alert, {0, 0, 284, 141});
        EXPECT_EQ(alert->ProgressView() != nullptr, c.bar) << c.kind;
    }
}

TEST_F(KVNAlertViewTest, AnIndicatorGivenBeforehandKeepsItsFrame) {
    auto alert = std::make_shared<KVNAlertView>();
    alert->SetKind(1);
    auto own = std::make_shared<platform::ActivityIndicatorView>();
    own->SetFrame({5, 5, 20, 20});
    alert->SetActivityView(own);
    DrawIn(*alert, {0, 0, 284, 141});
    EXPECT_EQ(own->Frame(), (Rect{5, 5, 20, 20}));
    EXPECT_EQ(own->Superview(), alert.get());
}

TEST_F(KVNAlertViewTest, ShowingDrawsItAndTheScreenPrintShowsTheExtraView) {
    auto bar = std::make_shared<KVNAlertView>();
    bar->SetTitle("正在下载业务数据，请稍候");
    bar->AddButton("取消");
    bar->Show();
    // Show alone does not decorate the alert; the extra view appears when the loop runs the first
    // display.
    harness_.RunUntilIdle();
    ASSERT_NE(bar->ProgressView(), nullptr) << "the alert's first display drew it";
    EXPECT_NE(platform::inspect::RenderScreen().text.find("!! 正在下载业务数据，请稍候\n  progress 0%"),
              std::string::npos)
        << platform::inspect::RenderScreen().text;
    bar->Close(false);
    EXPECT_TRUE(platform::AlertView::VisibleAlerts().empty()) << "closed at once";
    harness_.RunUntilIdle();
}

TEST_F(KVNAlertViewTest, OnAShownAlertTheExtraViewStaysAboveItsButtons) {
    for (int kind : {0, 1}) {
        for (int buttons : {0, 1, 2}) {  // two buttons stand side by side
            auto alert = std::make_shared<KVNAlertView>();
            alert->SetKind(kind);
            alert->SetMessage("正在获取位置…");
            for (int i = 0; i < buttons; ++i) alert->AddButton("取消");
            alert->Show();
            harness_.RunUntilIdle();
            // Both views are taken as plain views so that the same frame checks serve the bar and
            // the spinner.
            const auto extra = kind == 0 ? std::static_pointer_cast<platform::View>(alert->ProgressView())
                                         : std::static_pointer_cast<platform::View>(alert->ActivityView());
            ASSERT_NE(extra, nullptr) << kind << " " << buttons;
            const Rect frame = extra->Frame();
            EXPECT_GE(frame.Y(), 30) << "below the message's line: " << kind << " " << buttons;
            // Measured from the foot of what is drawn, the bar ends 50 - 11 = 39 points up and the
            // spinner 63 - 37 = 26, so both keep the 10 points asked for here. Buttons can only
            // push them higher.
            EXPECT_LE(frame.Y() + frame.Height(), alert->Frame().Height() - 10) << kind << " " << buttons;
            for (const auto& button : alert->ButtonViews())
                EXPECT_LE(frame.Y() + frame.Height(), button->Frame().Y()) << kind << " " << buttons;
            alert->Close(false);
            harness_.RunUntilIdle();
        }
    }
}

TEST_F(KVNAlertViewTest, RefreshWithoutABarNeitherMarksNorWaits) {
    for (int kind : {0, 1}) {
        auto alert = std::make_shared<KVNAlertView>();
        alert->SetKind(kind);
        // The two cases lack a bar for different reasons: kind 0 has not been drawn yet, and kind
        // 1 has been drawn but got a spinner.
        if (kind == 1) DrawIn(*alert, {0, 0, 284, 141});
        // Counted after the draw, so that only a mark made by Refresh could raise it.
        int requests = alert->DisplayRequests();
        // From another thread while the main thread runs nothing: it would hang if it waited.
        std::thread worker([&] { alert->Refresh(); });
        worker.join();
        EXPECT_EQ(alert->DisplayRequests(), requests) << kind;
    }
}

TEST_F(KVNAlertViewTest, RefreshMarksTheBarThenTheAlertFromAWorkerOrTheMainThread) {
    auto alert = std::make_shared<KVNAlertView>();
    DrawIn(*alert, {0, 0, 284, 141});
    auto bar = alert->ProgressView();
    ASSERT_NE(bar, nullptr);

    alert->Refresh();  // on the main thread: at once, no deadlock
    EXPECT_EQ(bar->DisplayRequests(), 1);
    EXPECT_EQ(alert->DisplayRequests(), 1);

    std::atomic<bool> done{false};
    // A plain int is enough: the worker writes it before it ends, and it is read here only after
    // join.
    int barSeen = -1;
    std::thread worker([&] {
        alert->Refresh();
        barSeen = bar->DisplayRequests();  // both marks are made once Refresh returns
        done = true;
        // Wakes the loop so that it looks at the condition again after done has changed.
        harness_.Loop().Wake();
    });
    // The loop must run before join. The worker is waiting inside Refresh for the main thread, and
    // joining first would leave each waiting for the other.
    harness_.Loop().WaitUntil([&] { return done.load(); });
    worker.join();
    // One mark from the call on the main thread and one from the worker.
    EXPECT_EQ(barSeen, 2);
    EXPECT_EQ(alert->DisplayRequests(), 2);
    EXPECT_TRUE(bar->NeedsDisplay());
}

}  // namespace
}  // namespace kavrin::pova::common
