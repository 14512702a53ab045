/*
 * Runs turns that throw a set number of times and checks the result, the number of calls and the
 * notes on standard error, then checks which settings pick a turn to fail. ForcedTurn gets its
 * setting as an argument here, since ForcedToFail reads the environment once and keeps the answer
 * for the process.
 */
#include "bench/turns/turn_retry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A side whose first `failures` turns throw, each with its own reason.
struct FailingSide {
    int failures = 0;
    int calls = 0;
    void operator()() {
        ++calls;
        // Counted before the check: with failures = 1, call 1 throws and call 2 returns.
        if (calls <= failures) throw std::runtime_error("connection refused " + std::to_string(calls));
    }
};

}  // namespace

TEST(TurnRetryTest, AFailedTurnIsTakenAgainOnceAndEachFailureIsSaid) {
    const struct {
        const char* name;
        int failures;
        bool measured;
        int calls;
        std::vector<std::string> said;
        std::string failure;
    } cases[] = {
        {"no failure", 0, true, 1, {}, ""},
        {"one failure", 1, true, 2, {"ours turn", "failed, taking it again: connection refused 1"}, ""},
        {"two failures",
         2,
         false,
         2,
         {"failed, taking it again: connection refused 1", "failed again: connection refused 2"},
         "connection refused 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailingSide side{c.failures};
        std::string failure;
        testing::internal::CaptureStderr();
        const auto seconds = bench::TakeTurnOrRetry(side, "ours", failure);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(seconds.has_value(), c.measured);
        if (seconds) {
            EXPECT_GE(*seconds, 0);
        }
        EXPECT_EQ(side.calls, c.calls) << "a turn is tried twice at most";
        // Each search starts where the previous part was found, so the parts must come in this
        // order.
        std::size_t at = 0;
        for (const auto& part : c.said) {
            at = said.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << " in: " << said;
        }
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        }
        // A success after a failure leaves the first reason in `failure`, so the one-failure row's
        // empty string is not compared.
        if (!c.measured) {
            EXPECT_EQ(failure, c.failure) << "the reason of the last attempt";
        }
    }
}

TEST(TurnRetryTest, TheTurnForcedToFailIsNamedByItsBinaryAndNumber) {
    // The binary matches with or without "_bench"; an empty number reads as 0, which forces no
    // turn.
    const struct {
        const char* setting;
        int turn;
    } cases[] = {
        {"update_run:3", 3}, {"update_run_bench:3", 3}, {"ftp_download:3", 0},
        {"update_run", 0},   {"update_run:", 0},        {nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(not set)");
        EXPECT_EQ(bench::ForcedTurn(c.setting, "update_run_bench"), c.turn);
    }
}
