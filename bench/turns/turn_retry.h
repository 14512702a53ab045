#pragma once

// A turn of one side of a benchmark pair (bench/in_turns.h), timed and taken again once when
// it fails. Apart from Google Benchmark, so that the suite tests it.

#include <errno.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace bench {

// The clock of one side's turn, running when the turn starts. What the side does between
// PauseTiming and ResumeTiming (dropping what its previous turn left, say) is no part of its
// time; a turn may end paused.
class TurnTimer {
public:
    void PauseTiming() {
        if (!running_) return;
        elapsed_ += Clock::now() - start_;
        running_ = false;
    }
    void ResumeTiming() {
        start_ = Clock::now();
        running_ = true;
    }
    double Seconds() const { return std::chrono::duration<double>(elapsed_).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    Clock::duration elapsed_{};
    bool running_ = true;
};

// What a side throws when its turn fails (any exception counts as such): the reason goes to
// standard error, and the turn is taken again once.
class TurnFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// HALVEX_BENCH_FAIL_TURN=<binary>:<n> (the binary as bench/<binary>_bench, n counting from 1)
// fails that binary's n-th turn in turns, and the turn taken again for it, so that what follows
// a failed turn can be tried: the repetition is reported as failed, and scripts/bench marks its
// pair as not measured.
// The turn that such a setting fails in the binary named `self`; 0 for none.
inline int ForcedTurn(const char* setting, std::string_view self) {
    if (setting == nullptr) return 0;
    const std::string_view text(setting);
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return 0;
    const std::string binary(text.substr(0, colon));
    if (self != binary && self != binary + "_bench") return 0;
    return std::atoi(std::string(text.substr(colon + 1)).c_str());
}

inline bool ForcedToFail(int turn) {
    static const int forced =
        ForcedTurn(std::getenv("HALVEX_BENCH_FAIL_TURN"), program_invocation_short_name);
    return forced > 0 && turn == forced;
}

// The turns in turns this process has taken, whatever their sides.
inline int NextTurnNumber() {
    static int turns = 0;
    return ++turns;
}

template <typename Side>
double TakeTurn(Side& side) {
    TurnTimer timer;
    if constexpr (std::is_invocable_v<Side&, TurnTimer&>) {
        side(timer);
    } else {
        side();
    }
    timer.PauseTiming();
    return timer.Seconds();
}

// One turn of a side, taken again once when it fails (a loopback crowded by other processes,
// say): its seconds, or none when the second attempt failed too, the reason then in `failure`.
template <typename Side>
std::optional<double> TakeTurnOrRetry(Side& side, const char* which, std::string& failure) {
    const int turn = NextTurnNumber();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            if (ForcedToFail(turn))
                throw TurnFailed("turn " + std::to_string(turn) + " forced to fail (HALVEX_BENCH_FAIL_TURN)");
            return TakeTurn(side);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        std::fprintf(stderr, "bench: %s turn %d failed%s: %s\n", which, turn,
                     attempt == 1 ? ", taking it again" : " again", failure.c_str());
    }
    return std::nullopt;
}

}  // namespace bench
