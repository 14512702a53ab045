/*
 * Drives a main run loop, its timers and its thread hand-offs from the test thread, which plays
 * the main thread. In the fixture time is virtual: it stands still until a test advances the clock
 * or runs the loop for a span, so firing moments can be compared exactly. Worker threads are real;
 * they post or invoke work on the loop, and the test thread has to serve that work while it waits
 * for them. Results written by a worker are read after the join or held in atomics. The last two
 * tests build their own main loop without the virtual clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/console.h"
#include "platform/runloop/run_loop.h"
#include "platform/runloop/thread.h"
#include "platform/runtime/dispatch.h"

namespace platform {
namespace {

// A clock seam that tells another thread when the code under test has read its steady time.
class WatchedClock final : public Clock {
public:
    explicit WatchedClock(std::shared_ptr<const Clock> inner) : inner_(std::move(inner)) {}
    WallTime Now() const override { return inner_->Now(); }
    SteadyTime SteadyNow() const override {
        // The time is taken before the flag is raised. A thread released by the flag may move the
        // clock at once, and the value returned here is still the one from before the move.
        const SteadyTime now = inner_->SteadyNow();
        {
            std::lock_guard lock(mutex_);
            read_ = true;
        }
        changed_.notify_all();
        return now;
    }
    // False when StopWaiting came first.
    bool WaitForARead() const {
        std::unique_lock lock(mutex_);
        // The predicate also covers a read that happened before this wait began, whose
        // notification would otherwise be missed.
        changed_.wait(lock, [&] { return read_ || stopped_; });
        // If both flags are set, the read wins and the result is true.
        return read_;
    }
    void StopWaiting() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    std::shared_ptr<const Clock> inner_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    // Mutable because the Clock interface makes SteadyNow const, yet the read has to be recorded
    // there.
    mutable bool read_ = false;
    bool stopped_ = false;
};

// A fresh main run loop on the test thread with a virtual clock.
class RunLoopTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so clock_ and main_ both exist here although they
    // are declared further down.
    RunLoopTest() { main_.Loop().UseVirtualClock(clock_); }
    RunLoop& Loop() { return main_.Loop(); }
    double Elapsed() const { return std::chrono::duration<double>(clock_->SteadyNow() - start_).count(); }

    // Declaration order matters: the scoped clock and start_ are both built from clock_, and
    // destruction in reverse order takes the run loop down while the scoped clock is still in
    // place.
    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>(Clock::WallTime{});
    ScopedClock scopedClock_{clock_};
    ScopedMainRunLoop main_;
    Clock::SteadyTime start_ = clock_->SteadyNow();
};

TEST_F(RunLoopTest, TimersFireInDueOrderAtTheirMoment) {
    std::vector<std::string> fired;
    auto record = [&](std::string name) {
        // The name is captured by value because the parameter is gone when the timer fires.
        // Cutting to three characters turns "0.500000" into "0.5", which works for times below ten
        // seconds.
        return [&, name](Timer&) { fired.push_back(name + "@" + std::to_string(Elapsed()).substr(0, 3)); };
    };
    auto late = Timer::Schedule(2.0, false, record("late"));  // ties break by scheduling order
    auto tick = Timer::Schedule(1.0, true, record("tick"));
    auto early = Timer::Schedule(0.5, false, record("early"));
    auto tie =
        Timer::Schedule(1.0, false, record("tie"));  // same moment as tick: scheduled later, fires later

    Loop().RunUntilIdle();
    EXPECT_TRUE(fired.empty()) << "time does not move by itself";
    Loop().Advance(2.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"early@0.5", "tick@1.0", "tie@1.0", "late@2.0", "tick@2.0"}));
    EXPECT_FALSE(early->IsValid());
    EXPECT_TRUE(tick->IsValid());

    auto timers = Loop().ScheduledTimers();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_TRUE(timers[0].repeats);
    // The repeating timer fired at 1.0 and 2.0 and is next due at 3.0; the clock stands at 2.5, so
    // 0.5 remains.
    EXPECT_NEAR(timers[0].secondsUntilFire, 0.5, 1e-9);

    tick->Invalidate();
    Loop().Advance(5);
    EXPECT_EQ(fired.size(), 5u);
    EXPECT_TRUE(Loop().ScheduledTimers().empty());
}

TEST_F(RunLoopTest, TimerCallbackCanInvalidateItselfAndReadUserInfo) {
    int count = 0;
    // The returned handle is dropped on purpose: the loop has to keep a scheduled timer alive by
    // itself.
    Timer::Schedule(
        1.0, true,
        [&](Timer& timer) {
            // Each firing adds the user info, 10, so the count is 10, 20 and 30 at seconds 1, 2
            // and 3. The third call invalidates the timer, and the other seven seconds of the
            // advance add nothing.
            count += std::any_cast<int>(timer.UserInfo());
            if (count >= 30) timer.Invalidate();
        },
        10);
    Loop().Advance(10);
    EXPECT_EQ(count, 30);
}

TEST_F(RunLoopTest, NestedRunForServesTimersAndMovesVirtualTime) {
    std::vector<std::string> order;
    Timer::Schedule(0.4, false, [&](Timer&) { order.push_back("timer"); });
    Loop().Post([&] {
        order.push_back("before");
        Loop().RunFor(1.0);  // as the login screen lets the loop run for a second
        order.push_back("after");
    });
    Loop().RunUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "timer", "after"}));
    // The nested run moves the clock through its whole second, not just to the timer at 0.4.
    EXPECT_DOUBLE_EQ(Elapsed(), 1.0);
}

TEST_F(RunLoopTest, ExceptionInTimerIsReportedAndTheLoopGoesOn) {
    ConsoleCapture console;
    int reports = 0;
    ScopedConnection connection =
        UnhandledExceptionEvent().Connect([&](const UnhandledExceptionInfo&) { ++reports; });
    int ticks = 0;
    Timer::Schedule(1.0, true, [&](Timer&) {
        // Counted before the throw, so ticks shows that the timer stayed scheduled after each
        // failure: it fires at 1, 2 and 3.
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    Loop().Advance(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(reports, 3);
}

TEST_F(RunLoopTest, TimersBelongToTheMainThread) {
    std::atomic<bool> refused{false};
    Thread thread([&] {
        try {
            // The refusal is caught inside the body; if it escaped, it would end the thread as an
            // unhandled exception and leave the flag unset.
            Timer::Schedule(1, false, [](Timer&) {});
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    thread.Start();
    thread.Join();
    EXPECT_TRUE(refused);
}

TEST_F(RunLoopTest, HandOffsFromThreadsRunOnTheMainThreadInOrder) {
    std::vector<int> order;  // touched on the main thread only
    auto mainId = std::this_thread::get_id();
    std::atomic<bool> allOnMain{true};
    Thread thread([&] {
        for (int i = 0; i < 50; ++i) {
            // The index is captured by value, since the loop variable has moved on by the time the
            // main thread runs the hand-off.
            RunLoop::Main().Post([&, i] {
                if (std::this_thread::get_id() != mainId) allOnMain = false;
                order.push_back(i);
            });
        }
        int result = 0;
        // Reading the size on the main thread keeps the vector confined to it. The local result
        // can be captured by reference because Invoke blocks until the call has run.
        RunLoop::Main().Invoke([&] { result = static_cast<int>(order.size()); });
        EXPECT_EQ(result, 50) << "Invoke runs after the work posted before it";
    });
    thread.Start();
    thread.Join();  // serves the hand-offs while it waits
    Loop().RunUntilIdle();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST_F(RunLoopTest, InvokeRunsInlineOnTheMainThreadAndRethrowsToItsCaller) {
    bool ran = false;
    // The flag is checked with no run of the loop in between, so a call that was merely queued
    // would fail the test.
    Loop().Invoke([&] { ran = true; });
    EXPECT_TRUE(ran);

    std::string caught;
    Thread thread([&] {
        try {
            RunLoop::Main().Invoke([] { throw std::runtime_error("main failed"); });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    });
    thread.Start();
    thread.Join();
    EXPECT_EQ(caught, "main failed");
}

TEST_F(RunLoopTest, WaitUntilServesHandOffsButNotTimers) {
    bool timerFired = false;
    Timer::Schedule(0.001, false, [&](Timer&) { timerFired = true; });
    // Moves the clock directly instead of through the loop's Advance, which would fire the timer
    // as well.
    clock_->Advance(std::chrono::seconds(1));  // the timer is due, but a wait does not run it

    std::atomic<bool> done{false};
    // A plain int is enough: both the increment and the check happen on the main thread.
    int served = 0;
    Thread worker([&] {
        RunLoop::Main().Invoke([&] { ++served; });  // would dead-lock if the wait did not serve it
        done = true;
    });
    worker.Start();
    EXPECT_TRUE(Loop().WaitUntil([&] { return done.load(); }));
    EXPECT_EQ(served, 1);
    EXPECT_FALSE(timerFired);
    worker.Join();
    // No more time has to pass: the timer has been overdue since the clock was moved, and an
    // ordinary run of the loop picks it up.
    Loop().RunUntilIdle();
    EXPECT_TRUE(timerFired);
}

TEST_F(RunLoopTest, WaitUntilTimesOutOnTheClockSeam) {
    auto watched = std::make_shared<WatchedClock>(clock_);
    ScopedClock seam{watched};
    std::atomic<bool> moved{false};
    Thread mover([&] {
        if (!watched->WaitForARead()) return;  // the wait has taken its deadline
        // The move must follow the read. With the deadline taken at 0 it lies at 2, and a jump to
        // 5 passes it; a jump made first would put the deadline at 7, which the clock would not
        // reach.
        clock_->Advance(std::chrono::seconds(5));
        moved = true;
    });
    mover.Start();
    // A wait that ignored its time-out ends here instead of hanging.
    int checksAfterTheMove = 0;
    // Checks count only once the clock has moved. The 101st check after that returns true, which
    // ends the wait with the wrong result and fails the expectation.
    auto longPastTheMove = [&] { return moved && ++checksAfterTheMove > 100; };
    EXPECT_FALSE(Loop().WaitUntil(longPastTheMove, 2.0));
    // Releases the mover if the wait ended without reading the clock; the join below would
    // otherwise block for good.
    watched->StopWaiting();
    mover.Join();
    EXPECT_TRUE(moved) << "the deadline comes from the clock seam";
}

TEST_F(RunLoopTest, InvokeToALoopThatGoesAwayFailsInsteadOfHanging) {
    auto loop = std::make_unique<RunLoop>();  // owned by this thread, never run
    std::string caught;
    // The raw pointer is taken here on the owning thread, so the worker does not touch the
    // unique_ptr that is reset below.
    Thread thread([&, target = loop.get()] {
        try {
            target->Invoke([] {});
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    });
    thread.Start();
    while (!loop->HasPendingWork()) Thread::Sleep(0.001);
    // Destroying the loop has to come after the pending work was seen: by then the worker's call
    // is queued and can be failed, whereas an earlier reset would leave it calling a deleted loop.
    loop.reset();
    thread.Join();
    EXPECT_FALSE(caught.empty());
}

TEST_F(RunLoopTest, WorkDoneComesOnceEachPassThatRanSomethingHasSettled) {
    std::vector<std::string> seen;
    ScopedConnection watch = Loop().WorkDone().Connect([&] { seen.push_back("done"); });
    Loop().RunUntilIdle();
    EXPECT_TRUE(seen.empty()) << "nothing ran";

    Loop().Post([&] {
        seen.push_back("first");
        Loop().Post([&] { seen.push_back("second"); });
    });
    Loop().RunUntilIdle();
    // The hand-off posted from within the first one belongs to the same pass, so a single "done"
    // follows both.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "done"})) << "after the work it handed on";

    seen.clear();
    Timer::Schedule(1.0, false, [&](Timer&) { seen.push_back("tick"); });
    Loop().Advance(0.5);
    EXPECT_TRUE(seen.empty());
    // The clock goes from 0.5 to 1.5 and passes the timer's moment at 1.0.
    Loop().Advance(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"tick", "done"}));
}

// A screen-like object a timer or a hand-off may outlive.
struct Owner : std::enable_shared_from_this<Owner> {
    std::vector<std::string> calls;
};

TEST_F(RunLoopTest, TimersAndHandOffsForAnObjectNeverTouchItOnceItIsGone) {
    auto kept = std::make_shared<Owner>();
    auto gone = std::make_shared<Owner>();
    std::vector<std::string>* goneCalls = &gone->calls;
    auto keptTimer =
        Timer::ScheduleFor<Owner>(*kept, 1.0, true, [](Owner& o, Timer&) { o.calls.push_back("tick"); });
    auto goneTimer =
        Timer::ScheduleFor<Owner>(*gone, 1.0, true, [](Owner& o, Timer&) { o.calls.push_back("tick"); });
    // A plain thread joined without serving the loop will do, because these hand-offs are queued
    // and nobody waits for their result.
    std::thread worker([&] {
        Loop().PostFor<Owner>(*kept, [](Owner& o) { o.calls.push_back("hand-off"); });
        Loop().PostFor<Owner>(*gone, [](Owner& o) { o.calls.push_back("hand-off"); });
    });
    worker.join();
    // Copied while the object still exists; the pointer dangles after the reset below.
    std::vector<std::string> before = *goneCalls;
    gone.reset();  // released before its timer and its hand-off ran
    Loop().Advance(2.5);
    EXPECT_EQ(kept->calls, (std::vector<std::string>{"hand-off", "tick", "tick"}));
    EXPECT_TRUE(before.empty());
    EXPECT_FALSE(goneTimer->IsValid()) << "the timer ended with its owner";
    EXPECT_TRUE(keptTimer->IsValid());
    keptTimer->Invalidate();
}

TEST(ThreadTest, ExceptionInABodyIsReportedAndEndsOnlyThatThread) {
    ScopedMainRunLoop main;
    ConsoleCapture console;
    std::atomic<int> reports{0};
    ScopedConnection connection = UnhandledExceptionEvent().Connect([&](const UnhandledExceptionInfo& info) {
        // The place is the text that Start builds from the thread's name: "thread " followed by
        // "worker".
        if (info.where == "thread worker") ++reports;
    });
    Thread failing([] { throw std::runtime_error("worker failed"); }, "worker");
    failing.Start();
    failing.Join();
    EXPECT_TRUE(failing.IsFinished());
    EXPECT_EQ(reports, 1);
    EXPECT_NE(console.Text().find("worker failed"), std::string::npos);
}

TEST(ThreadTest, JoinAllWaitsForUnownedBackgroundThreads) {
    ScopedMainRunLoop main;
    std::atomic<int> finished{0};
    for (int i = 0; i < 4; ++i) {
        Thread thread([&] {
            Thread::Sleep(0.01);
            // Needs the main thread to serve it, so JoinAll would hang if it blocked without
            // running hand-offs.
            RunLoop::Main().Invoke([] {});
            ++finished;
        });
        thread.Start();  // the object goes away at once: the thread is detached
    }
    // The bodies refer to the local counter, so they all have to end before this test returns.
    Thread::JoinAll();
    EXPECT_EQ(finished, 4);
}

}  // namespace
}  // namespace platform
