#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/runtime/signal.h"

namespace platform {

class RunLoop;

// A one-shot or repeating timer on the main run loop. Created by Timer::Schedule on the main
// thread; fires on the main thread while the loop runs. A one-shot timer is invalid once it
// has fired; a repeating one until Invalidate. Main thread only.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer& timer)>;

    // Schedules a timer on the main run loop, `seconds` from now (the clock seam).
    static std::shared_ptr<Timer> Schedule(double seconds, bool repeats, Callback callback,
                                           std::any userInfo = {});
    // A timer tied to an object's lifetime: it holds the owner weakly, and once the owner is
    // gone it goes invalid without calling back (a screen released before its timer fired is
    // never touched). The callback gets the owner. T is held by std::shared_ptr.
    template <class T>
    static std::shared_ptr<Timer> ScheduleFor(T& owner, double seconds, bool repeats,
                                              std::function<void(T& owner, Timer& timer)> callback) {
        auto weak = owner.weak_from_this();
        return Schedule(seconds, repeats, [weak, callback = std::move(callback)](Timer& timer) {
            auto strong = weak.lock();
            if (!strong) {
                timer.Invalidate();
                return;
            }
            callback(static_cast<T&>(*strong), timer);
        });
    }

    void Invalidate();
    bool IsValid() const { return valid_; }
    bool Repeats() const { return repeats_; }
    double Interval() const { return interval_; }
    // The next time it fires (steady clock of the seam).
    Clock::SteadyTime FireDate() const { return fireDate_; }
    const std::any& UserInfo() const { return userInfo_; }

private:
    friend class RunLoop;
    Timer() = default;

    double interval_ = 0;
    bool repeats_ = false;
    std::atomic<bool> valid_{true};
    Clock::SteadyTime fireDate_{};
    std::uint64_t order_ = 0;
    Callback callback_;
    std::any userInfo_;
    RunLoop* loop_ = nullptr;
};

// What inspection shows of a scheduled timer.
struct TimerSnapshot {
    double interval = 0;
    bool repeats = false;
    double secondsUntilFire = 0;
};

// The main run loop: work handed over from any thread, and the timers of the main thread. The
// thread that creates it (the program's first caller of Main, or a test through
// ScopedMainRunLoop) is the main thread.
//
// Under a virtual clock (UseVirtualClock) time moves only through Advance, and RunFor moves it
// to the end of the run, firing the timers that fall due on the way in order.
class RunLoop {
public:
    static RunLoop& Main();
    static bool IsMainThread();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Hands work to the main thread; returns at once. Any thread.
    void Post(std::function<void()> work);
    // Runs work on the main thread and waits until it has run: inline when called on the main
    // thread. An exception thrown by the work is rethrown to the caller. Any thread.
    void Invoke(const std::function<void()>& work);
    // Hands work for an object to the main thread: it runs only if the object still lives
    // then, and gets it. T is held by std::shared_ptr. Any thread.
    template <class T>
    void PostFor(T& owner, std::function<void(T& owner)> work) {
        auto weak = owner.weak_from_this();
        Post([weak, work = std::move(work)] {
            if (auto strong = weak.lock()) work(static_cast<T&>(*strong));
        });
    }

    // Runs until Stop (the application loop).
    void Run();
    void Stop();
    // Nested run for a duration: serves hand-offs and timers, then returns.
    void RunFor(double seconds);
    // Runs hand-offs and due timers until nothing more is ready; time does not move.
    void RunUntilIdle();
    // Blocks the main thread until done() holds, serving hand-offs (not timers) meanwhile.
    // With a timeout (clock seam), returns false when it passed first.
    bool WaitUntil(const std::function<bool()>& done, std::optional<double> timeoutSeconds = std::nullopt);
    // Wakes a WaitUntil so that it checks its condition again. Any thread.
    void Wake();

    // Virtual time (tests): the loop advances this clock itself.
    void UseVirtualClock(std::shared_ptr<VirtualClock> clock);
    bool HasVirtualClock() const;
    // Moves the virtual clock by `seconds`, firing each timer at its due moment; then runs
    // until idle. Throws when no virtual clock is in use.
    void Advance(double seconds);

    // Raised on the main thread each time a pass of the loop that ran hand-offs or timers has
    // nothing more ready: the moment to look at what they changed (the terminal redraws then).
    Signal<>& WorkDone();

    std::vector<TimerSnapshot> ScheduledTimers() const;
    // True while handed-over work waits to run.
    bool HasPendingWork() const;
    std::thread::id OwnerThread() const;

private:
    friend class Timer;
    friend class ScopedMainRunLoop;
    struct Impl;

    void Add(const std::shared_ptr<Timer>& timer);
    void Remove(Timer& timer);
    bool RunOne();
    std::optional<Clock::SteadyTime> NextFireDate() const;
    void CheckMainThread(const char* what) const;

    std::unique_ptr<Impl> impl_;
};

// Replaces the main run loop by a fresh one owned by the calling thread for the lifetime of
// this object (tests), and restores the previous one after.
class ScopedMainRunLoop {
public:
    ScopedMainRunLoop();
    ~ScopedMainRunLoop();
    ScopedMainRunLoop(const ScopedMainRunLoop&) = delete;
    ScopedMainRunLoop& operator=(const ScopedMainRunLoop&) = delete;

    RunLoop& Loop() { return *loop_; }

private:
    std::unique_ptr<RunLoop> loop_;
    RunLoop* previous_ = nullptr;
};

}  // namespace platform
