#pragma once

// The pairs of bench/pairs.txt: a figure of ours and its peer's, taken in turns within every
// iteration so that both meet the same load on the machine, and repeated so that the table takes
// the median of the repetitions. Two runs of a benchmark each, however fast the machine, meet
// different loads, caches and heaps: the peer of the XML read, on its own, took 0.735 ms in one
// run and 1.34 ms in the next, while the ratio in turns was 1.57 in both.

#include <benchmark/benchmark.h>

#include <errno.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace bench {

// Freed memory stays in the process. Otherwise the allocator hands pages back to the system as
// its heuristics see fit, and a side pays for faulting in again what it or the other side freed:
// a cost that varies wildly between machines and sandboxes and drowns the work compared (the
// binary form's encode and decode took 5 to 7 ms so, 0.48 ms with the heap kept).
inline const bool kHeapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    return true;
}();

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

// A pair compared by throughput: the units (MiB, items) each side handles in one turn, reported
// per second under `name` ("MiB_per_s").
struct Rate {
    std::string name;
    double oursUnits = 1;
    double peerUnits = 1;
};

// The seconds each side took over all its turns.
struct TurnSeconds {
    double ours = 0;
    double peer = 0;
};

// A figure a side takes of its own turns beside their time (its CPU time, say), given per turn
// as InTurns gives the time: the side's turn before the iterations, its first Add, left out.
class TurnFigure {
public:
    void Add(double value) {
        if (!warmedUp_) {
            warmedUp_ = true;
            return;
        }
        total_ += value;
        ++turns_;
    }
    double PerTurn() const { return turns_ == 0 ? 0 : total_ / turns_; }

private:
    bool warmedUp_ = false;
    double total_ = 0;
    int turns_ = 0;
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
inline bool ForcedToFail(int turn) {
    static const int forced = [] {
        const char* setting = std::getenv("HALVEX_BENCH_FAIL_TURN");
        if (setting == nullptr) return 0;
        const std::string_view text(setting);
        const auto colon = text.rfind(':');
        if (colon == std::string_view::npos) return 0;
        const std::string binary(text.substr(0, colon));
        const std::string_view self(program_invocation_short_name);
        if (self != binary && self != binary + "_bench") return 0;
        return std::atoi(std::string(text.substr(colon + 1)).c_str());
    }();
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

// The failure that ended a repetition in turns of this binary, once one has; empty before. The
// binary's later repetitions in turns then fail at once with it: one failed repetition already
// leaves its pair unmeasured, and Google Benchmark 1.7 crashes when it takes the statistics of
// repetitions whose first one failed while two others did not.
inline std::string& BinaryFailure() {
    static std::string failure;
    return failure;
}

inline void FailRepetition(benchmark::State& state, const std::string& failure) {
    if (BinaryFailure().empty()) BinaryFailure() = failure;
    if (!state.error_occurred()) state.SkipWithError(failure.c_str());
}

// Runs `ours` and `peer` once each in every iteration, the first of them switched each time so
// that neither always meets what the other leaves behind (warm caches, a used heap). A side is
// called with no argument or with its TurnTimer. A turn of each before the iterations is left
// out: the first one in a process pays for growing the heap and filling the caches, and would
// otherwise also decide how many iterations a repetition has. The iteration's manual time is
// both turns. Counters: ours_s and peer_s, the seconds of a turn, and ratio, ours_s / peer_s;
// with a rate, ours_<name> and peer_<name> instead and ratio their quotient.
//
// A turn that fails is taken again once; when that fails too, or a side reports an error to the
// state itself, the repetition is reported as failed, with all its iterations counted (one
// repetition shorter than the others makes Google Benchmark abort the whole binary when it takes
// their statistics, before anything is printed), and so is every later one of the binary.
template <typename Ours, typename Peer>
TurnSeconds InTurns(benchmark::State& state, Ours&& ours, Peer&& peer, const std::optional<Rate>& rate = {}) {
    TurnSeconds total;
    std::string failure;
    if (!BinaryFailure().empty()) {
        state.SkipWithError(("not measured after an earlier failure: " + BinaryFailure()).c_str());
    } else if (!TakeTurnOrRetry(ours, "ours", failure) || !TakeTurnOrRetry(peer, "peer's", failure) ||
               state.error_occurred()) {
        FailRepetition(state, state.error_occurred() ? "a side reported an error" : failure);
    }
    bool oursFirst = true;
    // After an error the loop still starts, and runs no iteration: Google Benchmark then counts
    // the repetition's iterations in full, as it does once SkipWithError ends one midway.
    for (auto _ : state) {
        std::optional<double> oursTime;
        std::optional<double> peerTime;
        if (oursFirst) {
            oursTime = TakeTurnOrRetry(ours, "ours", failure);
            if (oursTime && !state.error_occurred()) peerTime = TakeTurnOrRetry(peer, "peer's", failure);
        } else {
            peerTime = TakeTurnOrRetry(peer, "peer's", failure);
            if (peerTime && !state.error_occurred()) oursTime = TakeTurnOrRetry(ours, "ours", failure);
        }
        if (state.error_occurred() || !oursTime || !peerTime) {
            FailRepetition(state, state.error_occurred() ? "a side reported an error" : failure);
            // The range loop does not stop by itself.
            break;
        }
        state.SetIterationTime(*oursTime + *peerTime);
        total.ours += *oursTime;
        total.peer += *peerTime;
        oursFirst = !oursFirst;
    }
    const auto turns = static_cast<double>(state.iterations());
    if (state.error_occurred() || turns == 0 || total.ours <= 0 || total.peer <= 0) return total;
    if (rate) {
        const double oursRate = rate->oursUnits * turns / total.ours;
        const double peerRate = rate->peerUnits * turns / total.peer;
        state.counters["ours_" + rate->name] = oursRate;
        state.counters["peer_" + rate->name] = peerRate;
        state.counters["ratio"] = oursRate / peerRate;
    } else {
        state.counters["ours_s"] = total.ours / turns;
        state.counters["peer_s"] = total.peer / turns;
        state.counters["ratio"] = total.ours / total.peer;
    }
    return total;
}

// Every pair's repetitions: the table takes their median, which one disturbed repetition does
// not move.
inline constexpr int kRepetitions = 5;

inline void InTurnsSettings(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Repetitions(kRepetitions)->DisplayAggregatesOnly();
}

}  // namespace bench

// Registers `function`, which calls bench::InTurns, as BENCHMARK does, under the name that
// scripts/bench-summary looks for the pair by: "<ours> vs <peer>" (both string literals).
#define HALVEX_BENCHMARK_IN_TURNS(function, ours, peer) \
    BENCHMARK(function)->Apply(::bench::InTurnsSettings)->Name(ours " vs " peer)

// The same for a `function` that takes arguments after its state, passed as BENCHMARK_CAPTURE
// passes them.
#define HALVEX_BENCHMARK_CAPTURE_IN_TURNS(function, ours, peer, ...) \
    BENCHMARK_CAPTURE(function, in_turns, __VA_ARGS__)               \
        ->Apply(::bench::InTurnsSettings)                            \
        ->Name(ours " vs " peer)
