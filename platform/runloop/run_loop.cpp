/*
 * Runs work queued from other threads and the timers of one owner thread, a single item at a time
 * through RunOne. Post fills a queue under the mutex and wakes the loop; RunUntilIdle drains queue
 * and due timers, and Run, RunFor and Advance differ in how they let time pass between drains.
 * WaitUntil serves the queue alone. The mutex is released before work or a timer callback is
 * called, so these may post, schedule or run the loop again. One atomic pointer names the current
 * main loop, which ScopedMainRunLoop swaps.
 */
#include "platform/runloop/run_loop.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/runtime/dispatch.h"

namespace platform {

namespace {

using Steady = Clock::SteadyTime;

Steady::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

// Timers shorter than this are lengthened to it, so a zero interval cannot spin the loop.
constexpr double kMinimumInterval = 0.0001;
// A loop that is still busy after this many steps of RunUntilIdle is taken to be spinning.
constexpr int kIdleStepLimit = 1'000'000;

std::atomic<RunLoop*>& CurrentMain() {
    static std::atomic<RunLoop*> current{nullptr};
    return current;
}

}  // namespace

struct RunLoop::Impl {
    // The thread that constructs the loop owns it for good; CheckMainThread compares against this.
    std::thread::id owner = std::this_thread::get_id();
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> posted;
    std::vector<std::shared_ptr<Timer>> timers;
    // Numbers timers as they are added, to order those with equal fire dates.
    std::uint64_t nextOrder = 0;
    bool stopRequested = false;
    // Stays set until WaitUntil consumes it, so a Wake that comes just before the wait is not
    // lost.
    bool woken = false;
    std::shared_ptr<VirtualClock> virtualClock;
    Signal<> workDone;
};

RunLoop& RunLoop::Main() {
    auto* loop = CurrentMain().load();
    if (loop) return *loop;
    // The program's own main loop: made by the first caller, which is the main thread.
    static RunLoop defaultLoop;
    RunLoop* expected = nullptr;
    // Installs the default loop only if the pointer is still null; a loop installed in the
    // meantime stays, and the load below returns that one.
    CurrentMain().compare_exchange_strong(expected, &defaultLoop);
    return *CurrentMain().load();
}

// With no loop yet, Main creates one here and the calling thread becomes the main thread, so the
// answer is true.
bool RunLoop::IsMainThread() {
    return std::this_thread::get_id() == Main().OwnerThread();
}

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {}

RunLoop::~RunLoop() {
    // Work never run is dropped here; an Invoke waiting for it is told so.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(impl_->mutex);
        // Swapped out so that the work is destroyed after the lock is released: its destructors
        // include InvokeGuard's, which wakes waiting threads.
        dropped.swap(impl_->posted);
        // With loop_ cleared, a timer someone still holds does not reach back into the destroyed
        // loop.
        for (auto& timer : impl_->timers) timer->valid_ = false, timer->loop_ = nullptr;
        impl_->timers.clear();
    }
}

std::thread::id RunLoop::OwnerThread() const {
    return impl_->owner;
}

void RunLoop::CheckMainThread(const char* what) const {
    if (std::this_thread::get_id() != impl_->owner) {
        throw std::logic_error(std::string(what) + " must be called on the main thread");
    }
}

void RunLoop::Post(std::function<void()> work) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->posted.push_back(std::move(work));
    }
    impl_->wake.notify_all();
}

namespace {

// Shared between Invoke and the work it posted; tells the waiter when the work ran or was
// dropped unrun with its loop.
struct InvokeState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool dropped = false;
    std::exception_ptr error;
};

// Held only by the posted work while Invoke waits, so its destructor running with ran still false
// means the work was thrown away.
struct InvokeGuard {
    std::shared_ptr<InvokeState> state;
    bool ran = false;
    ~InvokeGuard() {
        if (ran) return;
        {
            std::lock_guard lock(state->mutex);
            state->dropped = true;
        }
        state->done.notify_all();
    }
};

}  // namespace

void RunLoop::Invoke(const std::function<void()>& work) {
    if (std::this_thread::get_id() == impl_->owner) {
        work();
        return;
    }
    auto state = std::make_shared<InvokeState>();
    auto guard = std::make_shared<InvokeGuard>();
    guard->state = state;
    // The work is captured by reference, which holds because Invoke does not return until it has
    // run or been dropped.
    Post([guard, &work] {
        // Set before the call, so work that throws counts as run and its exception, not a drop,
        // reaches the caller.
        guard->ran = true;
        try {
            work();
        } catch (...) {
            guard->state->error = std::current_exception();
        }
        {
            std::lock_guard lock(guard->state->mutex);
            guard->state->finished = true;
        }
        guard->state->done.notify_all();
    });
    // Gives up the caller's own reference. Kept, it would hold the guard alive during the wait,
    // and a loop destroyed with the work unrun would leave this thread waiting forever.
    guard.reset();
    std::unique_lock lock(state->mutex);
    state->done.wait(lock, [&] { return state->finished || state->dropped; });
    // Moved out, so the exception is released by the thread that catches it and not, later, by the main
    // thread dropping the posted work: the library's reference counts are invisible to race detectors.
    if (auto error = std::exchange(state->error, nullptr)) {
        lock.unlock();
        std::rethrow_exception(error);
    }
    if (!state->finished) throw std::runtime_error("the main run loop went away before running the work");
}

void RunLoop::Add(const std::shared_ptr<Timer>& timer) {
    CheckMainThread("Timer::Schedule");
    {
        std::lock_guard lock(impl_->mutex);
        timer->order_ = impl_->nextOrder++;
        timer->loop_ = this;
        impl_->timers.push_back(timer);
    }
    impl_->wake.notify_all();
}

// Takes the mutex itself, so callers must not hold it. A timer that is not in the list is ignored.
void RunLoop::Remove(Timer& timer) {
    std::lock_guard lock(impl_->mutex);
    auto& timers = impl_->timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](const auto& t) { return t.get() == &timer; }),
        timers.end());
}

// Runs at most one item and tells whether it did. Posted work goes first, in order of arrival;
// timers are looked at only when no work was taken.
bool RunLoop::RunOne() {
    std::function<void()> work;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->posted.empty()) {
            work = std::move(impl_->posted.front());
            impl_->posted.pop_front();
        }
    }
    if (work) {
        GuardedCall("main-thread work", work);
        return true;
    }

    auto now = SteadyNow();
    std::shared_ptr<Timer> due;
    {
        std::lock_guard lock(impl_->mutex);
        // Picks the earliest due timer, and among equal dates the one added first. The shared
        // pointer keeps it alive through its callback, even if the callback invalidates it.
        for (const auto& timer : impl_->timers) {
            if (timer->fireDate_ > now) continue;
            if (!due || timer->fireDate_ < due->fireDate_ ||
                (timer->fireDate_ == due->fireDate_ && timer->order_ < due->order_)) {
                due = timer;
            }
        }
    }
    if (!due) return false;
    if (due->repeats_) {
        auto interval = Seconds(due->interval_);
        // The next date is set before the callback, so a nested run inside it does not fire the
        // same date again. It is counted from the old date, not from now, so small delays do not
        // add up.
        due->fireDate_ += interval;
        if (due->fireDate_ <= now) {
            // Late by more than one interval: the missed firings are skipped, not caught up.
            auto missed = (now - due->fireDate_) / interval + 1;
            // With a 1 s interval, a date of 10 and now 13.5, the date first becomes 11; missed is
            // 2 + 1 = 3, giving 14. The result is later than now.
            due->fireDate_ += interval * missed;
        }
    } else {
        // Retired before its callback, which therefore sees IsValid() false and cannot fire again
        // from a nested run.
        due->valid_ = false;
        Remove(*due);
    }
    GuardedCall("timer", [&] { due->callback_(*due); });
    return true;
}

std::optional<Clock::SteadyTime> RunLoop::NextFireDate() const {
    std::lock_guard lock(impl_->mutex);
    std::optional<Steady> next;
    for (const auto& timer : impl_->timers) {
        if (!next || timer->fireDate_ < *next) next = timer->fireDate_;
    }
    return next;
}

void RunLoop::RunUntilIdle() {
    CheckMainThread("RunLoop::RunUntilIdle");
    bool ran = false;
    for (int step = 0; RunOne(); ++step) {
        if (step > kIdleStepLimit) throw std::logic_error("the main run loop never becomes idle");
        ran = true;
    }
    // Raised once per drain. Work that a subscriber posts is left for the next pass.
    if (ran && impl_->workDone.HasSubscribers()) {
        GuardedCall("main-thread work", [&] { impl_->workDone.Emit(); });
    }
}

Signal<>& RunLoop::WorkDone() {
    return impl_->workDone;
}

void RunLoop::Run() {
    CheckMainThread("RunLoop::Run");
    {
        std::lock_guard lock(impl_->mutex);
        // A Stop made before Run starts is forgotten here.
        impl_->stopRequested = false;
    }
    for (;;) {
        RunUntilIdle();
        auto next = HasVirtualClock() ? std::nullopt : NextFireDate();
        std::unique_lock lock(impl_->mutex);
        // Checked after the drain and under the lock that the wait uses, so a Stop arriving in
        // between is seen, and work queued before Stop normally runs first.
        if (impl_->stopRequested) break;
        auto ready = [&] { return impl_->stopRequested || !impl_->posted.empty(); };
        if (next) {
            // The timer may have come due since the drain; the clamp then makes this a zero wait.
            impl_->wake.wait_for(lock, std::max(*next - SteadyNow(), Steady::duration::zero()), ready);
        } else {
            // Virtual time moves only when a test says so: wait for hand-offs alone.
            impl_->wake.wait_for(lock, std::chrono::milliseconds(50), ready);
        }
    }
}

void RunLoop::Stop() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopRequested = true;
    }
    impl_->wake.notify_all();
}

void RunLoop::RunFor(double seconds) {
    CheckMainThread("RunLoop::RunFor");
    if (HasVirtualClock()) {
        Advance(seconds);
        return;
    }
    auto deadline = SteadyNow() + Seconds(std::max(seconds, 0.0));
    for (;;) {
        // Drains before looking at the deadline, so even a zero or negative duration serves what
        // is ready. Stop does not end this run; an enclosing Run sees the flag afterwards.
        RunUntilIdle();
        auto now = SteadyNow();
        if (now >= deadline) break;
        auto until = deadline;
        // Sleeps to the nearer of the two: with 2 s left and a timer due in 0.5 s, it wakes after
        // 0.5 s, fires it and goes round again.
        if (auto next = NextFireDate(); next && *next < until) until = *next;
        std::unique_lock lock(impl_->mutex);
        impl_->wake.wait_for(lock, std::max(until - now, Steady::duration::zero()),
                             [&] { return !impl_->posted.empty(); });
    }
}

bool RunLoop::WaitUntil(const std::function<bool()>& done, std::optional<double> timeoutSeconds) {
    CheckMainThread("RunLoop::WaitUntil");
    std::optional<Steady> deadline;
    if (timeoutSeconds) deadline = SteadyNow() + Seconds(*timeoutSeconds);
    for (;;) {
        if (done()) return true;
        std::function<void()> work;
        {
            std::unique_lock lock(impl_->mutex);
            if (impl_->posted.empty() && !impl_->woken) {
                // Short slices: the condition may change without a Wake (a flag set by a thread).
                impl_->wake.wait_for(lock, std::chrono::milliseconds(5),
                                     [&] { return !impl_->posted.empty() || impl_->woken; });
            }
            impl_->woken = false;
            // Takes one item per turn, so done() is asked again before the next one runs.
            if (!impl_->posted.empty()) {
                work = std::move(impl_->posted.front());
                impl_->posted.pop_front();
            }
        }
        if (work) GuardedCall("main-thread work", work);
        // Asks once more at the deadline, so a condition met by the last piece of work still
        // counts as success.
        if (deadline && SteadyNow() >= *deadline) return done();
    }
}

void RunLoop::Wake() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->woken = true;
    }
    impl_->wake.notify_all();
}

// A null clock makes HasVirtualClock false again.
void RunLoop::UseVirtualClock(std::shared_ptr<VirtualClock> clock) {
    std::lock_guard lock(impl_->mutex);
    impl_->virtualClock = std::move(clock);
}

bool RunLoop::HasVirtualClock() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->virtualClock != nullptr;
}

void RunLoop::Advance(double seconds) {
    CheckMainThread("RunLoop::Advance");
    std::shared_ptr<VirtualClock> clock;
    {
        std::lock_guard lock(impl_->mutex);
        clock = impl_->virtualClock;
    }
    if (!clock) throw std::logic_error("RunLoop::Advance needs a virtual clock");
    // The end is fixed before anything runs, so callbacks that advance the clock themselves do not
    // lengthen this run.
    auto target = clock->SteadyNow() + Seconds(std::max(seconds, 0.0));
    RunUntilIdle();
    for (;;) {
        auto next = NextFireDate();
        if (!next || *next > target) break;
        auto now = clock->SteadyNow();
        // Steps exactly to the next fire date, so each callback sees its due time. For a new
        // repeating 1 s timer, Advance(2.5) stops at 1 and 2, then the code after the loop covers
        // the last 0.5. The check skips dates a nested run has already passed.
        if (*next > now) clock->Advance(*next - now);
        RunUntilIdle();
    }
    auto now = clock->SteadyNow();
    if (target > now) clock->Advance(target - now);
    RunUntilIdle();
}

bool RunLoop::HasPendingWork() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->posted.empty();
}

std::vector<TimerSnapshot> RunLoop::ScheduledTimers() const {
    auto now = SteadyNow();
    std::lock_guard lock(impl_->mutex);
    std::vector<std::shared_ptr<Timer>> timers = impl_->timers;
    // Sorts a copy by the same rule RunOne uses to choose, so the list is in firing order.
    std::sort(timers.begin(), timers.end(), [](const auto& a, const auto& b) {
        return a->fireDate_ != b->fireDate_ ? a->fireDate_ < b->fireDate_ : a->order_ < b->order_;
    });
    std::vector<TimerSnapshot> snapshots;
    for (const auto& timer : timers) {
        // The time left is negative for a timer that is overdue.
        snapshots.push_back({timer->interval_, timer->repeats_,
                             std::chrono::duration<double>(timer->fireDate_ - now).count()});
    }
    return snapshots;
}

std::shared_ptr<Timer> Timer::Schedule(double seconds, bool repeats, Callback callback, std::any userInfo) {
    std::shared_ptr<Timer> timer(new Timer());
    timer->interval_ = std::max(seconds, kMinimumInterval);
    timer->repeats_ = repeats;
    timer->callback_ = std::move(callback);
    timer->userInfo_ = std::move(userInfo);
    timer->fireDate_ = SteadyNow() + Seconds(timer->interval_);
    // The loop now shares ownership, so the timer fires even if the caller discards the returned
    // pointer. Off the main thread Add throws and nothing is scheduled.
    RunLoop::Main().Add(timer);
    return timer;
}

void Timer::Invalidate() {
    // Also the way out for a one-shot timer invalidated from its own callback: RunOne has already
    // removed it.
    if (!valid_) return;
    valid_ = false;
    if (loop_) loop_->Remove(*this);
    loop_ = nullptr;
}

ScopedMainRunLoop::ScopedMainRunLoop() : loop_(std::make_unique<RunLoop>()) {
    previous_ = CurrentMain().exchange(loop_.get());
}

// The pointer is restored before loop_ is destroyed, so Main() no longer hands out the dying loop.
// Nested scopes must end in reverse order, or a loop that is already gone would be restored.
ScopedMainRunLoop::~ScopedMainRunLoop() {
    CurrentMain().store(previous_);
}

}  // namespace platform
