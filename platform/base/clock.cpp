/*
 * Gives the program its wall and steady time through one replaceable, process-wide clock. Now and
 * SteadyNow fetch the installed clock under a lock and query it after the lock is released.
 * SetCurrentClock swaps in another, and ScopedClock does so for the length of a block.
 */
#include "platform/base/clock.h"

#include <atomic>
#include <mutex>

namespace platform {

Clock::WallTime RealClock::Now() const {
    return std::chrono::system_clock::now();
}
Clock::SteadyTime RealClock::SteadyNow() const {
    return std::chrono::steady_clock::now();
}

// One mutex guards both times, so Advance moves them as a single step.
struct VirtualClock::State {
    mutable std::mutex mutex;
    WallTime wall;
    SteadyTime steady;
};

VirtualClock::VirtualClock(WallTime start) : state_(std::make_shared<State>()) {
    state_->wall = start;
    // Any fixed origin works: only differences of steady times are meaningful.
    state_->steady = SteadyTime{} + std::chrono::hours(24);
}

Clock::WallTime VirtualClock::Now() const {
    std::lock_guard lock(state_->mutex);
    return state_->wall;
}

Clock::SteadyTime VirtualClock::SteadyNow() const {
    std::lock_guard lock(state_->mutex);
    return state_->steady;
}

void VirtualClock::Set(WallTime now) {
    std::lock_guard lock(state_->mutex);
    state_->wall = now;
}

void VirtualClock::Advance(std::chrono::nanoseconds by) {
    std::lock_guard lock(state_->mutex);
    // The wall clock may tick more coarsely than nanoseconds, and the cast drops the remainder:
    // with microsecond ticks, 1500 ns adds 1 µs.
    state_->wall += std::chrono::duration_cast<WallTime::duration>(by);
    state_->steady += by;
}

namespace {

// Never destroyed: process-wide threads (watchdog, workers) may still ask for the time while
// static objects are torn down at exit.
std::mutex& ClockMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::shared_ptr<const Clock>& InstalledClock() {
    static auto* clock = new std::shared_ptr<const Clock>(std::make_shared<RealClock>());
    return *clock;
}

}  // namespace

std::shared_ptr<const Clock> CurrentClock() {
    std::lock_guard lock(ClockMutex());
    // Returns a copy of the shared pointer, so the clock outlives a swap by another thread.
    return InstalledClock();
}

Clock::WallTime Now() {
    return CurrentClock()->Now();
}
Clock::SteadyTime SteadyNow() {
    return CurrentClock()->SteadyNow();
}

std::shared_ptr<const Clock> SetCurrentClock(std::shared_ptr<const Clock> clock) {
    // Null selects the real clock, so the installed pointer is never null and callers can use it
    // unchecked.
    if (!clock) clock = std::make_shared<RealClock>();
    std::lock_guard lock(ClockMutex());
    // After the swap the parameter holds the previous clock, ready to be returned.
    std::swap(InstalledClock(), clock);
    return clock;
}

ScopedClock::ScopedClock(std::shared_ptr<const Clock> clock) : previous_(SetCurrentClock(std::move(clock))) {}

// Nested scopes must end in reverse order, since each puts back the clock it found.
ScopedClock::~ScopedClock() {
    SetCurrentClock(std::move(previous_));
}

}  // namespace platform
