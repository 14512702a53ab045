#pragma once

#include <chrono>
#include <memory>

namespace platform {

// The one source of "now" for the whole process: timers, time stamps, expiry checks.
// Tests install a VirtualClock so that time moves only when they say so.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    using SteadyTime = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual WallTime Now() const = 0;
    // Monotonic time for time-outs and timers; never jumps with the wall clock.
    virtual SteadyTime SteadyNow() const = 0;
};

class RealClock final : public Clock {
public:
    WallTime Now() const override;
    SteadyTime SteadyNow() const override;
};

// Starts at a fixed instant and advances only through Set or Advance. Thread-safe.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(WallTime start);
    WallTime Now() const override;
    SteadyTime SteadyNow() const override;
    void Set(WallTime now);
    void Advance(std::chrono::nanoseconds by);

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The process-wide clock; a RealClock until SetCurrentClock replaces it.
std::shared_ptr<const Clock> CurrentClock();
// Shorthands for CurrentClock()->Now() and ->SteadyNow().
Clock::WallTime Now();
Clock::SteadyTime SteadyNow();
// Installs a clock (nullptr restores the real one). Returns the previous one.
std::shared_ptr<const Clock> SetCurrentClock(std::shared_ptr<const Clock> clock);

// Installs a clock for the lifetime of this object and restores the previous one after.
class ScopedClock {
public:
    explicit ScopedClock(std::shared_ptr<const Clock> clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::shared_ptr<const Clock> previous_;
};

}  // namespace platform
