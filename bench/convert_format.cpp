// Number texts and conversions of foundation/common, each beside the standard library's
// to_chars / from_chars on the same inputs, in turns (bench/in_turns.h). Goal: FormatNumber
// within 2× of to_chars with two fixed decimals.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/in_turns.h"
#include "foundation/common/dynamic_value.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_format.h"

namespace {

using kavrin::DynamicValue;

// A fixed spread of magnitudes, signs and fractions, as amounts and quantities come.
const std::vector<double>& Doubles() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        // A fixed start and the wrap-around of unsigned 64-bit arithmetic give the same 256 values
        // in every run.
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        for (int i = 0; i < 256; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 53 bits fit a double exactly, so the quotient lies in [0, 1) and is never
            // rounded up to 1.
            double unit = static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
            double scale = 1.0;
            for (int k = 0; k < i % 9; ++k) scale *= 10.0;  // 1 … 1e8
            // With i = 5 the value is positive and below 1e5; with i = 3 it is negative and above
            // -1000. The scales 1, 1e3 and 1e6 come only with the negative sign, since i % 3 is 0
            // for them.
            v.push_back((i % 3 == 0 ? -1 : 1) * unit * scale);
        }
        return v;
    }();
    return values;
}

// The same numbers as texts, written with up to 6 decimals (as message fields carry them).
const std::vector<std::string>& DoubleTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (double d : Doubles()) {
            char buffer[64];
            // No terminator is written, so `end` bounds the text. Magnitudes stay below 1e8, so
            // even a value rounded up needs at most 17 characters: sign, nine digits, point, six
            // decimals.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, 6);
            (void)ec;
            t.emplace_back(buffer, end);
        }
        return t;
    }();
    return texts;
}

const std::vector<std::string>& IntTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        // The cast drops the fraction towards zero, so -0.7 becomes "0". It stays defined because
        // every magnitude is below 1e8, well within 32 bits.
        for (double d : Doubles()) t.push_back(std::to_string(static_cast<std::int32_t>(d)));
        return t;
    }();
    return texts;
}

// Makes one DynamicValue per text through the vector's iterator-pair constructor. Callers do this
// before their turns, which keeps the cost of boxing out of the figures.
std::vector<DynamicValue> Boxed(const std::vector<std::string>& texts) {
    return std::vector<DynamicValue>(texts.begin(), texts.end());
}

void FormatNumbers(const std::vector<DynamicValue>& values, bool grouped) {
    for (const DynamicValue& value : values) {
        std::string text = kavrin::KavrinFormat::FormatNumber(value, grouped, 2);
        benchmark::DoNotOptimize(text);
    }
}

// The baseline: two fixed decimals into a std::string, as FormatNumber returns one.
void ToCharsFixed2(const std::vector<double>& values) {
    for (double value : values) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        (void)ec;
        std::string text(buffer, end);
        benchmark::DoNotOptimize(text);
    }
}

void ToDoubles(const std::vector<DynamicValue>& values) {
    for (const DynamicValue& value : values) benchmark::DoNotOptimize(kavrin::KavrinConvert::ToDouble(value));
}

// The result code is not looked at: the texts come from to_chars, and a failed read would leave
// the 0 set before it.
void FromCharsDoubles(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}

void ToInts(const std::vector<DynamicValue>& values) {
    for (const DynamicValue& value : values) benchmark::DoNotOptimize(kavrin::KavrinConvert::ToInt(value));
}

void FromCharsInts(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        std::int32_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}

// Both sides walk the same 256 numbers, ours as DynamicValue and the peer as plain double, so the
// ratio of whole passes is also the ratio per number.
void FormatNumberInTurns(benchmark::State& state) {
    const std::vector<DynamicValue> values(Doubles().begin(), Doubles().end());
    bench::InTurns(
        state, [&] { FormatNumbers(values, false); }, [&] { ToCharsFixed2(Doubles()); });
}
HALVEX_BENCHMARK_IN_TURNS(FormatNumberInTurns, "BM_FormatNumber", "BM_StdToCharsFixed2");

// Runs without a peer; the item count turns passes over 256 values into numbers per second.
void BM_FormatNumberGrouped(benchmark::State& state) {
    const std::vector<DynamicValue> values(Doubles().begin(), Doubles().end());
    for (auto _ : state) FormatNumbers(values, true);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatNumberGrouped);

void ToDoubleInTurns(benchmark::State& state) {
    // Boxing also builds the static texts, so the peer's calls to DoubleTexts() within the turns
    // only return a reference.
    const std::vector<DynamicValue> values = Boxed(DoubleTexts());
    bench::InTurns(
        state, [&] { ToDoubles(values); }, [&] { FromCharsDoubles(DoubleTexts()); });
}
HALVEX_BENCHMARK_IN_TURNS(ToDoubleInTurns, "BM_ToDouble", "BM_StdFromCharsDouble");

void ToIntInTurns(benchmark::State& state) {
    const std::vector<DynamicValue> values = Boxed(IntTexts());
    bench::InTurns(
        state, [&] { ToInts(values); }, [&] { FromCharsInts(IntTexts()); });
}
HALVEX_BENCHMARK_IN_TURNS(ToIntInTurns, "BM_ToInt", "BM_StdFromCharsInt");

// ToInt of floating values (rounding halves to even) for reference.
void BM_ToIntOfDouble(benchmark::State& state) {
    // These values hold doubles with their fractions, where ToIntInTurns gives the same loop whole
    // numbers as texts.
    const std::vector<DynamicValue> values(Doubles().begin(), Doubles().end());
    for (auto _ : state) ToInts(values);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ToIntOfDouble);

}  // namespace
