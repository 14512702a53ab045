// Converts a text of 1,000,000 Chinese characters (the 6,763 characters of both GB2312 levels,
// drawn by a fixed xorshift sequence) to spelling and to initials. bench/phonetic-pinyin-pro.js
// draws the same text for the comparison run of scripts/bench; both print its checksum.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unicode/ucnv.h>

#include <cstdint>
#include <string>
#include <vector>

#include "phonetic/phonetic_converter.h"
#include "phonetic/phonetic_tables.h"

namespace {

using kavrin::pova::common::PhoneticConverter;
using kavrin::pova::common::PhoneticTables;

// Draws one long text from a table of characters, keeps it in a static for the whole run, and
// times each conversion over it, from UTF-16 and from the same text in UTF-8. The conversions
// share one loop, which gets the text and the converter's tables ready before timing starts and
// labels the result with the text's checksum. A separate benchmark builds the tables and measures
// the heap they keep.
constexpr std::size_t kCharacters = 1'000'000;

std::vector<char16_t> Gb2312Characters() {
    std::vector<char16_t> characters;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("GB2312", &status);
    // 72 lead bytes times 94 trail bytes make 6,768 pairs; row 0xD7 ends at 0xF9, which drops five
    // and leaves 6,763.
    for (int b0 = 0xB0; b0 <= 0xF7; ++b0) {
        for (int b1 = 0xA1; b1 <= 0xFE; ++b1) {
            if (b0 == 0xD7 && b1 > 0xF9) break;
            const char bytes[2] = {static_cast<char>(b0), static_cast<char>(b1)};
            // Two units, so that the one converted character and its terminator fit.
            UChar out[2];
            // ICU calls return at once when the status already holds an error, so one bad pair
            // would otherwise stop all the later ones.
            status = U_ZERO_ERROR;
            if (ucnv_toUChars(converter, out, 2, bytes, 2, &status) == 1) characters.push_back(out[0]);
        }
    }
    ucnv_close(converter);
    return characters;
}

const std::u16string& Text() {
    static const std::u16string text = [] {
        const std::vector<char16_t> characters = Gb2312Characters();
        std::u16string result;
        result.reserve(kCharacters);
        // The seed must not be zero, or xorshift would stay at zero. The first step gives
        // 723471715, which over 6,763 characters picks index 6553.
        std::uint32_t x = 2463534242u;
        for (std::size_t i = 0; i < kCharacters; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            result.push_back(characters[x % characters.size()]);
        }
        return result;
    }();
    return text;
}

const std::string& Utf8Text() {
    static const std::string text = [] {
        std::string out;
        for (char16_t c : Text()) {  // all BMP, no surrogates
            // The three-byte form, right for U+0800 to U+FFFF: U+4E2D becomes E4 B8 AD.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        return out;
    }();
    return text;
}

std::string Checksum() {
    std::uint32_t hash = 2166136261u;
    // Mixes in whole 16-bit units, not bytes, and wraps at 32 bits; another program must do both
    // to print the same sum.
    for (char16_t c : Text()) hash = (hash ^ c) * 16777619u;
    return "text_checksum=" + std::to_string(hash);
}

// Heap taken by one build of the tables and their indexes (ICU's own data is mapped, not
// allocated, and is not counted).
void BM_BuildTables(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto tables = PhoneticTables::BuildTables();
        // Taken while the tables are still alive, so it counts what a build keeps, not what it
        // frees on the way.
        bytes = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(tables.get());
    }
    state.counters["heap_bytes"] = static_cast<double>(bytes);
    state.counters["counted_bytes"] = static_cast<double>(PhoneticConverter::Tables().MemoryBytes());
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMillisecond)->Iterations(3);

template <typename Convert>
void RunOnText(benchmark::State& state, Convert convert) {
    const std::u16string& text = Text();
    // A build on first use falls here, outside the timed loop.
    PhoneticConverter::Tables();
    for (auto _ : state) benchmark::DoNotOptimize(convert(text));
    // Counts characters for the UTF-8 runs too, so their rates compare directly with the UTF-16
    // ones.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(Checksum());
}

void BM_ToSpelling(benchmark::State& state) {
    RunOnText(state, [](const std::u16string& text) { return PhoneticConverter::ToSpelling(text); });
}
void BM_ToSeparatedSpelling(benchmark::State& state) {
    RunOnText(state, [](const std::u16string& text) { return PhoneticConverter::ToSeparatedSpelling(text); });
}
void BM_ToInitials(benchmark::State& state) {
    RunOnText(state, [](const std::u16string& text) { return PhoneticConverter::ToInitials(text); });
}
void BM_ToSeparatedSpellingUtf8(benchmark::State& state) {
    const std::string& text = Utf8Text();
    // The UTF-16 argument is ignored; the captured UTF-8 copy of the same text is converted
    // instead.
    RunOnText(state, [&](const std::u16string&) {
        return PhoneticConverter::ToSeparatedSpelling(std::string_view(text));
    });
}
void BM_ToInitialsUtf8(benchmark::State& state) {
    const std::string& text = Utf8Text();
    RunOnText(state,
              [&](const std::u16string&) { return PhoneticConverter::ToInitials(std::string_view(text)); });
}
BENCHMARK(BM_ToSpelling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToSeparatedSpelling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToInitials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToSeparatedSpellingUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToInitialsUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
