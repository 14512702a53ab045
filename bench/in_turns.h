#pragma once

// The pairs of bench/pairs.txt: a figure of ours and its peer's, taken in turns within every
// iteration so that both meet the same load on the machine, and repeated so that the table takes
// the median of the repetitions. Two runs of a benchmark each, however fast the machine, meet
// different loads, caches and heaps: the peer of the XML read, on its own, took 0.735 ms in one
// run and 1.34 ms in the next, while the ratio in turns was 1.57 in both.

#include <benchmark/benchmark.h>

#include "bench/turns/turn_retry.h"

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
