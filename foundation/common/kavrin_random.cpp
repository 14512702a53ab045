/*
 * Turns bounded draws from one process-wide generator into characters, texts, time stamps and
 * lists of integers. Plain integers come from Next or NextInRange, characters are picked by such
 * an index from a fixed table, and texts append those characters as UTF-8. The Chinese table is
 * built on first use and then only read. Since all draws advance the same generator, adding,
 * dropping or reordering one shifts the results that follow a given seed.
 */
#include "foundation/common/kavrin_random.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "foundation/common/date_time.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/common/utf8.h"

namespace kavrin {

namespace {

constexpr std::string_view kT1 = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kT2 = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kT3 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kT4 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kT5 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kT6 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kT7 = "0123456789";

constexpr int kChineseCount = 3755;  // GB2312 level 1: rows 0xB0-0xD7, 94 cells a row, 89 in the last

// The table must not be empty and must be ASCII, because each byte is taken as one whole
// character.
char32_t PickFrom(std::string_view table) {
    return static_cast<unsigned char>(table[KavrinRandom::Next(static_cast<int>(table.size()))]);
}

// The level-1 block decoded once through the platform's GB2312 converter.
const std::array<char32_t, kChineseCount>& ChineseTable() {
    // The language runs this initialiser once even when threads race here; if it throws, the next
    // call tries again.
    static const std::array<char32_t, kChineseCount> table = [] {
        std::array<char32_t, kChineseCount> result{};
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open("GB2312", &status);
        if (U_FAILURE(status) || converter == nullptr) {
            throw TypeInitializationException(std::string("no GB2312 text decoder: ") + u_errorName(status));
        }
        for (int n = 0; n < kChineseCount; ++n) {
            // n = 0 gives B0 A1, n = 94 starts the next row at B1 A1, and the last, n = 3754,
            // gives D7 F9 (39 full rows, then offset 88).
            const char bytes[2] = {static_cast<char>(0xB0 + n / 94), static_cast<char>(0xA1 + n % 94)};
            UChar unit[4] = {};
            // ICU calls do nothing when handed a failed status, so each conversion starts from a
            // fresh one.
            status = U_ZERO_ERROR;
            const int32_t length = ucnv_toUChars(converter, unit, 4, bytes, 2, &status);
            if (U_FAILURE(status) || length != 1) {
                ucnv_close(converter);
                throw TypeInitializationException("the GB2312 text decoder rejects a level-1 character");
            }
            result[static_cast<std::size_t>(n)] = unit[0];
        }
        ucnv_close(converter);
        return result;
    }();
    return table;
}

}  // namespace

int KavrinRandom::Next(int max) {
    // Checked before the cast, which would turn -1 into 4294967295.
    if (max < 0) throw ArgumentException("the upper bound of a random number must not be negative");
    return static_cast<int>(KavrinRandomSource::Below(static_cast<std::uint32_t>(max)));
}

int KavrinRandom::NextInRange(int a, int b) {
    // Widened before subtracting: from INT_MIN to INT_MAX the span is 4294967296, one more than 32
    // unsigned bits hold. For 9 and 2, low is 2 and the span 8, so 2 .. 9 comes out.
    const std::int64_t low = std::min(a, b);
    const std::int64_t high = std::max(a, b);
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    return static_cast<int>(low + static_cast<std::int64_t>(KavrinRandomSource::Below64(span)));
}

char32_t KavrinRandom::RandomChar(KavrinCharSet code) {
    switch (code) {
        case KavrinCharSet::LowerLetters:
            return PickFrom(kT1);
        case KavrinCharSet::UpperLetters:
            return PickFrom(kT3);
        case KavrinCharSet::Letters:
            return PickFrom(kT5);
        case KavrinCharSet::LowerLettersDigits:
            return PickFrom(kT2);
        case KavrinCharSet::UpperLettersDigits:
            return PickFrom(kT4);
        case KavrinCharSet::LettersDigits:
            return PickFrom(kT6);
        case KavrinCharSet::Chinese:
            return RandomChineseChar();
        case KavrinCharSet::MostlyChinese:
            // Two draws for one character: the first picks the kind, 0 .. 79 of 100 being Chinese,
            // the second the character.
            return Next(100) < 80 ? RandomChineseChar() : PickFrom(kT6);
        case KavrinCharSet::Digits:
            break;
    }
    return PickFrom(kT7);
}

std::string KavrinRandom::RandomString(int count, KavrinCharSet code) {
    std::string out;
    for (int i = 0; i < count; ++i) utf8::Append(out, RandomChar(code));
    return out;
}

std::string KavrinRandom::RandomStringInRange(int min, int max, KavrinCharSet code) {
    return RandomString(NextInRange(min, max), code);
}

char32_t KavrinRandom::RandomChineseChar() {
    const auto& table = ChineseTable();
    return table[static_cast<std::size_t>(Next(kChineseCount))];
}

std::string KavrinRandom::RandomChineseText(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) utf8::Append(out, RandomChineseChar());
    return out;
}

std::string KavrinRandom::RandomChineseText(int min, int max) {
    return RandomChineseText(NextInRange(min, max));
}

std::string KavrinRandom::ScatterRandomChars(std::string_view text, int count, KavrinCharSet code) {
    // Next(0) gives 0, which is no position in an empty text.
    if (text.empty()) return std::string(text);
    // Work on code points, so a three-byte character can give way to a one-byte one without being
    // split.
    std::u32string chars = utf8::Decode(text);
    const int length = static_cast<int>(std::min<std::size_t>(chars.size(), INT32_MAX));
    // The right side of an assignment is evaluated first, so the new character is drawn before its
    // position.
    for (int i = 0; i < count; ++i) chars[static_cast<std::size_t>(Next(length))] = RandomChar(code);
    return utf8::Encode(chars);
}

std::string KavrinRandom::ScatterRandomChars(std::string_view text, int min, int max, KavrinCharSet code) {
    return ScatterRandomChars(text, NextInRange(min, max), code);
}

std::string KavrinRandom::RandomTimeToday() {
    return KavrinFormat::TimeStampText(DateTime::Today().AddSeconds(Next(86400)));
}

std::string KavrinRandom::RandomTimeBetween(std::string_view first, std::string_view second) {
    const DateTime a = KavrinFormat::ParseOrNow(first);
    const DateTime b = KavrinFormat::ParseOrNow(second);
    // Whole seconds from a to b plus one, cut toward zero; a span of decades needs 64 bits.
    const std::int64_t span = ((b - a).count() + DateTime::kTicksPerSecond) / DateTime::kTicksPerSecond;
    // From 10:00:00 to 10:00:02 the span is 3, giving offsets 0, 1 and 2; equal times give a span
    // of 1 and so the first time itself.
    if (span < 0) throw ArgumentException("the second time of a random time span is earlier than the first");
    const auto offset =
        static_cast<std::int64_t>(KavrinRandomSource::Below64(static_cast<std::uint64_t>(span)));
    return KavrinFormat::TimeStampText(a.AddTicks(offset * DateTime::kTicksPerSecond));
}

std::string KavrinRandom::RandomTimeWithin(std::string_view dateText, int seconds) {
    const DateTime start = KavrinFormat::ParseOrNow(dateText);
    return KavrinFormat::TimeStampText(start.AddSeconds(Next(seconds)));
}

namespace {

// Callers have made sure that a free value exists.
int DrawUnusedUnchecked(const std::set<int>& used, int range) {
    // Each miss costs one more draw. In RandomNumbers a count of 100 or more comes here only with
    // a range at least twice as large, so fewer than half the values are taken and a draw needs
    // under two tries on average.
    for (;;) {
        const int v = KavrinRandom::Next(range);
        if (used.count(v) == 0) return v;
    }
}

}  // namespace

std::vector<int> KavrinRandom::RandomNumbers(int count, int range, bool distinct) {
    // Large counts over a tight range shuffle instead of retrying, whatever distinct says: 150 of
    // 200 qualifies, as 200 < 300. The 64-bit product keeps 2 * count from overflowing.
    if (count >= 100 && static_cast<std::int64_t>(range) < 2 * static_cast<std::int64_t>(count)) {
        std::vector<int> all = ShuffledRange(range);
        // A range smaller than count is returned whole, so 150 out of 120 yields 120 values.
        if (static_cast<std::int64_t>(all.size()) > count) all.resize(static_cast<std::size_t>(count));
        return all;
    }
    if (range < 0) throw ArgumentException("the range of random numbers must not be negative");
    // Drawing more distinct values than the range holds would never finish.
    if (distinct && count > std::max(range, 1)) {
        throw ArgumentException("more distinct random numbers asked for than the range holds");
    }
    std::vector<int> out;
    std::set<int> used;
    for (int i = 0; i < count; ++i) {
        const int v = distinct ? DrawUnusedUnchecked(used, range) : Next(range);
        out.push_back(v);
        if (distinct) used.insert(v);
    }
    return out;
}

int KavrinRandom::DrawUnused(const std::set<int>& used, int range) {
    if (range < 0) throw ArgumentException("the range of random numbers must not be negative");
    // Next(0) and Next(1) both give only 0.
    const int size = std::max(range, 1);
    // A set smaller than the range must leave a value free, so members inside the range are
    // counted only otherwise. For {1, 7, 8, -1} and range 2, only 1 counts and 0 stays free.
    if (used.size() >= static_cast<std::size_t>(size)) {
        const auto inRange =
            std::count_if(used.begin(), used.end(), [&](int v) { return v >= 0 && v < size; });
        if (inRange >= size) throw ArgumentException("every value of the random range is already used");
    }
    return DrawUnusedUnchecked(used, range);
}

std::vector<int> KavrinRandom::ShuffledRange(int n) {
    if (n < 0) throw ArgumentException("the length of a shuffled range must not be negative");
    std::vector<int> list(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = i;
    return ShuffleList(list);
}

void KavrinRandom::Reseed(int seed) {
    KavrinRandomSource::Reseed(seed);
}

}  // namespace kavrin
