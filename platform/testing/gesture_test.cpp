/*
 * Plays simulated fingers against a one-second long-press recogniser and checks who ends up with
 * the touch. The fixture puts the recogniser on a root view and notes its states in actions_,
 * while the inner view notes the raw touches in its own log. A test presses down, moves the
 * virtual time with Advance, then moves, lifts or cancels the finger and compares both records.
 * Time passes only on the harness's run loop, so the durations are exact and cost no real waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/controls.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

// A view that writes the touches it gets.
class TouchLog : public View {
public:
    using View::View;
    void TouchesBegan(const TouchSet&, const TouchEvent&) override { log.push_back("began"); }
    void TouchesMoved(const TouchSet&, const TouchEvent&) override { log.push_back("moved"); }
    void TouchesEnded(const TouchSet&, const TouchEvent&) override { log.push_back("ended"); }
    void TouchesCancelled(const TouchSet&, const TouchEvent&) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

// Turns away every touch, so a recogniser with this delegate stays silent however long the finger
// is held.
class Refusing : public GestureRecognizerDelegate {
public:
    bool ShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return false; }
};

using Lines = std::vector<std::string>;

// A long-press recogniser of one second on a screen's root view, with a view inside it that
// the touches land on, as the map screens have it.
class LongPressTest : public ::testing::Test {
protected:
    LongPressTest() : harness_(std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata") {
        window_ = std::make_shared<Window>();
        root_ = std::make_shared<View>(Rect{0, 20, 320, 460});
        inner_ = std::make_shared<TouchLog>(Rect{0, 0, 320, 400});
        root_->AddSubview(inner_);
        window_->AddSubview(root_);
        window_->MakeKeyAndVisible();
        press_ = std::make_shared<LongPressGestureRecognizer>();
        press_->SetMinimumPressDuration(1.0);
        press_->AddTarget([this](Object* sender) {
            EXPECT_EQ(sender, press_.get());
            // Indexed by the numeric value of the state, so the names must stay in the order of
            // GestureRecognizerState.
            static const char* const kNames[] = {"possible", "began",     "changed",
                                                 "ended",    "cancelled", "failed"};
            actions_.push_back(kNames[static_cast<int>(press_->GetState())]);
        });
        root_->AddGestureRecognizer(press_);
    }
    // Runs before the members are destroyed, so the windows close while the harness still has its
    // clock and run loop.
    ~LongPressTest() override { Window::CloseAll(); }

public:  // the cases of a table reach them
    // The table's lambdas take a LongPressTest&, and a derived test class may not reach protected
    // members through a reference to its base.
    AppHarness harness_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> root_;
    std::shared_ptr<TouchLog> inner_;
    std::shared_ptr<LongPressGestureRecognizer> press_;
    Lines actions_;
};

TEST_F(LongPressTest, AHeldFingerIsRecognisedAfterTheDurationAndTakesTheTouchFromTheView) {
    auto touch = UserPressDown(*inner_, {100, 150});
    // 0.9 seconds is short of the minimum of 1.0; the next 0.2 bring the hold to 1.1 and past it.
    harness_.Advance(0.9);
    EXPECT_TRUE(actions_.empty());
    EXPECT_EQ(press_->GetState(), GestureRecognizerState::Possible);
    harness_.Advance(0.2);
    EXPECT_EQ(actions_, Lines{"began"});
    EXPECT_EQ(inner_->log, (Lines{"began", "cancelled"}))
        << "the view loses the touch when the press is recognised";
    // Where the finger is, in any view's coordinates.
    EXPECT_EQ(press_->LocationInView(root_.get()), (Point{100, 150}));
    // A null view asks for window coordinates. The root view starts at y 20, so 150 in it is 170
    // in the window.
    EXPECT_EQ(press_->LocationInView(nullptr), (Point{100, 170}));

    // Once the press is recognised, a move of 30 points is reported as a change. Before that, 11
    // points are enough to make it fail, as the next test shows.
    touch->MoveTo({130, 150});
    touch->Lift();
    EXPECT_EQ(actions_, (Lines{"began", "changed", "ended"}));
    EXPECT_EQ(inner_->log, (Lines{"began", "cancelled"})) << "nothing more of that touch";
    EXPECT_EQ(press_->GetState(), GestureRecognizerState::Possible) << "ready for the next touch";

    // UserLongPress holds for the time on the run loop.
    UserLongPress(*inner_, {10, 10}, 1.5);
    // The list was not cleared, so the second press adds to the first three entries. Its finger
    // does not move, hence no "changed".
    EXPECT_EQ(actions_, (Lines{"began", "changed", "ended", "began", "ended"}));
}

TEST_F(LongPressTest, PressesThatDoNotHoldStillLongEnoughFail) {
    struct Case {
        const char* name;
        // May be empty for a row that needs no preparation.
        std::function<void(LongPressTest&)> setUp;
        std::function<void(LongPressTest&, UserTouch&)> act;
        Lines viewSees;
    };
    const Case cases[] = {
        {"lifted early",
         {},
         [](LongPressTest& t, UserTouch& touch) {
             t.harness_.Advance(0.5);
             touch.Lift();
         },
         {"began", "ended"}},
        {"moved too far",
         {},
         [](LongPressTest& t, UserTouch& touch) {
             // The finger moves 11 points before the time is up. That ends the attempt, so the 2
             // seconds that follow recognise nothing and the view keeps the touch to its end.
             touch.MoveTo({100 + 11, 150});
             t.harness_.Advance(2);
             touch.Lift();
         },
         {"began", "moved", "ended"}},
        {"cancelled by the system",
         {},
         [](LongPressTest& t, UserTouch& touch) {
             t.harness_.Advance(0.5);
             touch.Cancel();
         },
         {"began", "cancelled"}},
        {"refused by its delegate",
         [](LongPressTest& t) { t.press_->SetDelegate(std::make_shared<Refusing>()); },
         [](LongPressTest& t, UserTouch& touch) {
             // Twice the minimum duration, so the silence comes from the delegate and not from a
             // press that was too short.
             t.harness_.Advance(2);
             touch.Lift();
         },
         {"began", "ended"}},
        {"disabled",
         [](LongPressTest& t) { t.press_->SetEnabled(false); },
         [](LongPressTest& t, UserTouch& touch) {
             t.harness_.Advance(2);
             touch.Lift();
         },
         {"began", "ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture and one recogniser. Without these four resets, the records,
        // the delegate or the disabled state of one row would carry over into the next.
        actions_.clear();
        inner_->log.clear();
        press_->SetDelegate(nullptr);
        press_->SetEnabled(true);
        // Calling an empty std::function would throw, and most rows have none here.
        if (c.setUp) c.setUp(*this);
        auto touch = UserPressDown(*inner_, {100, 150});
        c.act(*this, *touch);
        EXPECT_TRUE(actions_.empty());
        EXPECT_EQ(inner_->log, c.viewSees);
        EXPECT_TRUE(harness_.Loop().ScheduledTimers().empty()) << "no timer left waiting";
    }
}

// The button lies below the inner view, which ends at y 400, but still inside the root view, so
// the recogniser covers it too.
TEST_F(LongPressTest, AQuickTapStillReachesAButtonUnderTheRecogniser) {
    auto button = Button::Create(ButtonKind::RoundedRect, {10, 410, 100, 30});
    int taps = 0;
    button->AddTarget(ControlEvent::TouchUpInside, [&](Object*) { ++taps; });
    root_->AddSubview(button);
    UserTap(*button);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(actions_.empty());

    // The fixture still holds press_, so the recogniser outlives its removal and can be asked for
    // its view.
    root_->RemoveGestureRecognizer(press_.get());
    EXPECT_EQ(press_->GetView(), nullptr);
    UserLongPress(*inner_, {10, 10}, 2);
    EXPECT_TRUE(actions_.empty()) << "a removed recogniser sees nothing";
}

}  // namespace
}  // namespace platform
