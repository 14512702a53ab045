#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "platform/base/clock.h"

namespace kavrin::testing {

// The instant at which the local clock shows the given time (independent of the machine's zone).
inline std::chrono::system_clock::time_point LocalInstant(int year, int month, int day, int hour, int minute,
                                                          int second, int millisecond = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) +
           std::chrono::milliseconds(millisecond);
}

// A test whose process clock is a virtual one standing at `start` until the test sets it.
class VirtualClockTest : public ::testing::Test {
protected:
    explicit VirtualClockTest(std::chrono::system_clock::time_point start)
        : clock_(std::make_shared<platform::VirtualClock>(start)) {}

    std::shared_ptr<platform::VirtualClock> clock_;
    platform::ScopedClock scoped_{clock_};
};

}  // namespace kavrin::testing
