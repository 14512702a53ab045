#include "foundation/common/kavrin_format.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/common/ascii.h"
#include "foundation/common/kavrin_convert.h"

namespace kavrin {

namespace {

constexpr std::string_view kNotTimeStamp = "The text is not a time stamp of 19 characters.";
constexpr std::string_view kNotReducible = "The time stamp doesn't reduce to 14 characters.";
constexpr std::string_view kNotCompact = "A compact stamp must have exactly 14 characters.";
static_assert(kNotTimeStamp.size() == 46 && kNotReducible.size() == 47 && kNotCompact.size() == 48);
static_assert(KavrinFormat::kTimeStampPattern.size() == 19 && KavrinFormat::kDatePattern.size() == 10 &&
              KavrinFormat::kShortDatePattern.size() == 8 && KavrinFormat::kDefaultTimeOfDay.size() == 8 &&
              KavrinFormat::kDayStartSuffix.size() == 9 && KavrinFormat::kDayEndSuffix.size() == 13);

// Byte offset of the code point with the given index, or npos when the text has fewer.
std::size_t OffsetOfCodePoint(std::string_view text, std::size_t index) {
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::size_t i = 0; i < index; ++i) {
        if (offset >= length) return std::string_view::npos;
        U8_FWD_1(text.data(), offset, length);
    }
    return static_cast<std::size_t>(offset);
}

// Adds one unit in the last of the `count` digits; true when the carry runs out of the first
// digit (999 → 1000, the digits then one longer).
bool RoundUp(char* digits, int& count) {
    int i = count - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
        return false;
    }
    for (int k = count; k > 0; --k) digits[k] = digits[k - 1];
    digits[0] = '1';
    ++count;
    return true;
}

// The digits of `magnitude` (≥ 0, finite) rounded to 15 significant ones, without trailing
// zeros, and the decimal exponent of the first; returns how many (at most 15). The shortest
// text that reads back as the same double comes cheap and settles it almost always: up to 15
// digits it is the 15-digit rounding itself (every 15-digit decimal survives a trip through a
// double), and no 15-digit rounding boundary lies between it and the value unless it is such
// a boundary itself, 16 digits ending in 5. Only then are the exact digits worked out.
int FifteenDigits(double magnitude, char* digits, int& exponent) {
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
    const char* e = std::find(static_cast<const char*>(text), end, 'e');
    if (e - text == 17 && e[-1] == '5') {  // d.ddddddddddddddd5: a boundary
        end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
        e = std::find(static_cast<const char*>(text), end, 'e');
    }
    // d or d.ddd…
    digits[0] = text[0];
    int count = 1;
    if (e - text > 2) {
        count = static_cast<int>(e - text) - 1;
        std::memcpy(digits + 1, text + 2, static_cast<std::size_t>(count - 1));
    }
    const bool negativeExponent = e[1] == '-';
    exponent = 0;
    for (const char* p = e + 2; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (negativeExponent) exponent = -exponent;
    if (count > 15) {
        const bool up = digits[15] >= '5';
        count = 15;
        if (up && RoundUp(digits, count)) {
            count = 15;
            ++exponent;
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;
    return count;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (offset < length) {
        U8_FWD_1(text.data(), offset, length);
        ++count;
    }
    return count;
}

// Code points [start, start + count); IndexOutOfRangeException when the text is too short.
std::string_view Slice(std::string_view text, std::size_t start, std::size_t count) {
    std::size_t begin = OffsetOfCodePoint(text, start);
    std::size_t end = begin == std::string_view::npos ? begin : OffsetOfCodePoint(text.substr(begin), count);
    if (begin == std::string_view::npos || end == std::string_view::npos) {
        throw IndexOutOfRangeException("The text is too short for the date field.");
    }
    return text.substr(begin, end);
}

// The first `count` code points, or the whole text when it has fewer.
std::string_view Prefix(std::string_view text, std::size_t count) {
    std::size_t end = OffsetOfCodePoint(text, count);
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// An integer field: white space around, an optional sign, ASCII digits.
int ParseField(std::string_view field) {
    field = ascii::Trim(field);
    bool negative = false;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) {
        negative = field[0] == '-';
        field.remove_prefix(1);
    }
    if (field.empty()) throw FormatException("The date field is not a number.");
    int value = 0;
    for (char c : field) {
        if (!ascii::IsDigit(c)) throw FormatException("The date field is not a number.");
        value = value * 10 + (c - '0');  // fields are at most four characters long
    }
    return negative ? -value : value;
}

// A number through a zero-padded pattern of `width` digits ("0000", "00").
void PutNumber(std::string& out, std::int64_t value, int width) {
    if (value < 0) out += '-';
    char digits[24];
    int n = 0;
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

int Saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

std::string KavrinFormat::NowText() {
    return TimeStampText(DateTime::Now());
}

std::string KavrinFormat::NowTextWithMilliseconds() {
    DateTime now = DateTime::Now();
    std::string out = TimeStampText(now);
    out += kMillisecondSeparator;
    PutNumber(out, now.Millisecond(), 3);
    return out;
}

std::string KavrinFormat::TodayText() {
    return TimeStampText(DateTime::Today());
}

std::string KavrinFormat::MonthStartText() {
    DateTime today = DateTime::Today();
    return TimeStampText(DateTime(today.Year(), today.Month(), 1));
}

std::string KavrinFormat::MonthEndText() {
    DateTime today = DateTime::Today();
    return TimeStampText(
        DateTime(today.Year(), today.Month(), DateTime::DaysInMonth(today.Year(), today.Month())));
}

std::string KavrinFormat::TimeStampText(const DateTime& time) {
    return time.ToString();
}

std::string KavrinFormat::DateText10(const DateTime& time) {
    return time.ToString(kDatePattern);
}

std::string KavrinFormat::DateText8(const DateTime& time) {
    return time.ToString(kShortDatePattern);
}

std::string KavrinFormat::FormatDateValue(const DynamicValue& value, std::string_view pattern) {
    const DateTime* time = value.Get<DateTime>();
    if (time == nullptr) return {};
    try {
        return time->ToString(pattern);
    } catch (const FormatException&) {
        return {};
    }
}

std::string KavrinFormat::FormatDateValue(const DynamicValue& value) {
    return FormatDateValue(value, kShortDatePattern);
}

std::string KavrinFormat::FormatDateValueOr(const DynamicValue& value, std::string_view fallback,
                                            std::string_view pattern) {
    if (value.IsNullLike()) return std::string(fallback);
    const DateTime* time = value.Get<DateTime>();
    if (time == nullptr) throw InvalidCastException("The value is not a date and time.");
    return time->ToString(pattern);
}

std::string KavrinFormat::DateOfValue(const DynamicValue& value, std::string_view fallback) {
    return FormatDateValueOr(value, fallback, kDatePattern);
}

std::string KavrinFormat::TimeStampOfValue(const DynamicValue& value, std::string_view fallback) {
    return FormatDateValueOr(value, fallback, kTimeStampPattern);
}

bool KavrinFormat::IsTimeStamp(std::string_view text) {
    return CodePointCount(text) == 19 && DateTime::TryParse(text).has_value();
}

DateTime KavrinFormat::Parse(std::string_view text) {
    return DateTime::Parse(text);
}

DateTime KavrinFormat::ParseOrNow(std::string_view text) {
    std::optional<DateTime> parsed = DateTime::TryParse(text);
    return parsed ? *parsed : DateTime::Now();
}

DateTime KavrinFormat::ParseOrDefaultTime(std::string_view text) {
    std::optional<DateTime> parsed = DateTime::TryParse(text);
    return parsed ? *parsed : DateTime::Parse(kDefaultTimeOfDay);
}

int KavrinFormat::YearOf(std::string_view text) {
    return ParseField(Slice(text, 0, 4));
}
int KavrinFormat::MonthOf(std::string_view text) {
    return ParseField(Slice(text, 5, 2));
}
int KavrinFormat::DayOf(std::string_view text) {
    return ParseField(Slice(text, 8, 2));
}

int KavrinFormat::HourOf(std::string_view text) {
    return CodePointCount(text) == 19 ? ParseField(Slice(text, 11, 2)) : 0;
}
int KavrinFormat::MinuteOf(std::string_view text) {
    return CodePointCount(text) == 19 ? ParseField(Slice(text, 14, 2)) : 0;
}
int KavrinFormat::SecondOf(std::string_view text) {
    return CodePointCount(text) == 19 ? ParseField(Slice(text, 17, 2)) : 0;
}

std::string KavrinFormat::DatePart(std::string_view text) {
    if (CodePointCount(text) < 10) return {};
    return std::string(Prefix(text, 10));
}

std::string KavrinFormat::TimePart(std::string_view text) {
    if (CodePointCount(text) != 19) return std::string(kDefaultTimeOfDay);
    return std::string(Slice(text, 11, 8));
}

std::string KavrinFormat::DayStartText(std::string_view text) {
    std::string out(Prefix(text, 10));
    out += kDayStartSuffix;
    return out;
}

std::string KavrinFormat::DayEndText(std::string_view text) {
    std::string out(Prefix(text, 10));
    out += kDayEndSuffix;
    return out;
}

std::string KavrinFormat::MonthStartOf(std::string_view timeStamp) {
    std::string out = DateFromParts(YearOf(timeStamp), MonthOf(timeStamp), 1);
    out += kDayStartSuffix;
    return out;
}

std::string KavrinFormat::MonthEndOf(std::string_view timeStamp) {
    // The day before the first of the next month, taken directly as the month's length so
    // that December of the last year of the range works too.
    int year = YearOf(timeStamp);
    int month = MonthOf(timeStamp);
    return TimeStampText(DateTime(year, month, DateTime::DaysInMonth(year, month)));
}

std::string KavrinFormat::DateFromParts(int year, int month, int day) {
    std::string out;
    out.reserve(10);
    PutNumber(out, year, 4);
    out += kDateSeparator;
    PutNumber(out, month, 2);
    out += kDateSeparator;
    PutNumber(out, day, 2);
    return out;
}

std::string KavrinFormat::TimeOfDayText(int hours, int minutes, int seconds) {
    std::string out;
    out.reserve(8);
    PutNumber(out, hours, 2);
    out += kTimeSeparator;
    PutNumber(out, minutes, 2);
    out += kTimeSeparator;
    PutNumber(out, seconds, 2);
    return out;
}

std::string KavrinFormat::DurationText(int seconds) {
    // A negative span is written as '-' and its length; padding each negative field on its
    // own would give texts like 00:0-1:0-1.
    std::int64_t total = seconds;
    std::string out;
    if (total < 0) {
        out += '-';
        total = -total;
    }
    PutNumber(out, total / 3600, 2);
    out += kTimeSeparator;
    PutNumber(out, total % 3600 / 60, 2);
    out += kTimeSeparator;
    PutNumber(out, total % 60, 2);
    return out;
}

int KavrinFormat::SecondsOfDay(std::string_view text) {
    DateTime time = ParseOrDefaultTime(text);
    return time.Hour() * 3600 + time.Minute() * 60 + time.Second();
}

int KavrinFormat::DayOfWeekOf(std::string_view text) {
    return Parse(text).DayOfWeek();
}

int KavrinFormat::DayOfYearOf(std::string_view text) {
    return Parse(text).DayOfYear();
}

std::string KavrinFormat::AddDaysText(std::string_view text, int days) {
    return TimeStampText(Parse(text).AddDays(days));
}

std::string KavrinFormat::AddMonthsText(std::string_view text, int months) {
    return TimeStampText(Parse(text).AddMonths(months));
}

std::string KavrinFormat::AddSecondsText(std::string_view text, int seconds) {
    return TimeStampText(Parse(text).AddSeconds(seconds));
}

int KavrinFormat::DaysBetween(std::string_view first, std::string_view second) {
    DateTime from = Parse(first).Date();
    DateTime to = Parse(second).Date();
    return Saturate((to - from).count() / DateTime::kTicksPerDay);
}

int KavrinFormat::SecondsBetween(std::string_view first, std::string_view second) {
    DateTime from = Parse(first);
    DateTime to = Parse(second);
    return Saturate((to - from).count() / DateTime::kTicksPerSecond);
}

int KavrinFormat::MillisecondsBetween(std::string_view first, std::string_view second) {
    DateTime from = Parse(first);
    DateTime to = Parse(second);
    return Saturate((to - from).count() / DateTime::kTicksPerMillisecond);
}

std::string KavrinFormat::CompactStamp(std::string_view timeStamp) {
    if (timeStamp.empty()) return {};
    if (CodePointCount(timeStamp) != 19) throw FormatException(std::string(kNotTimeStamp));
    std::string out;
    out.reserve(14);
    for (char c : timeStamp) {
        if (c != kTimeSeparator && c != kDateSeparator && c != kDateTimeSeparator) out += c;
    }
    if (CodePointCount(out) != 14) throw FormatException(std::string(kNotReducible));
    return out;
}

std::string KavrinFormat::ExpandStamp(std::string_view compactStamp) {
    if (compactStamp.empty()) return {};
    if (CodePointCount(compactStamp) != 14) throw FormatException(std::string(kNotCompact));
    std::string out;
    out.reserve(compactStamp.size() + 5);
    out += Slice(compactStamp, 0, 4);
    out += kDateSeparator;
    out += Slice(compactStamp, 4, 2);
    out += kDateSeparator;
    out += Slice(compactStamp, 6, 2);
    out += kDateTimeSeparator;
    out += Slice(compactStamp, 8, 2);
    out += kTimeSeparator;
    out += Slice(compactStamp, 10, 2);
    out += kTimeSeparator;
    out += Slice(compactStamp, 12, 2);
    return out;
}

std::string KavrinFormat::FormatNumber(const DynamicValue& value, bool grouping, int decimals) {
    double number = KavrinConvert::ToDouble(value);
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;

    // The value's 15 significant digits (what a double can be trusted to hold), then rounded
    // half away from zero at the wanted decimal: 1.005 is 1.00500000000000 here, not the
    // 1.00499999999999989… that it holds in binary, so it becomes 1.01.
    char digits[18];
    int exponent = 0;
    int count = FifteenDigits(std::fabs(number), digits, exponent);
    int point = exponent + 1;  // digits before the decimal point

    std::int64_t keep = static_cast<std::int64_t>(point) + decimals;
    if (keep < count) {
        if (keep < 0) {
            count = 0;
        } else {
            bool up = digits[keep] >= '5';
            count = static_cast<int>(keep);
            if (up && RoundUp(digits, count)) ++point;
        }
    }
    // The first digit is nonzero unless the value is zero.
    const bool allZero = count == 0 || digits[0] == '0';

    // Sized once and filled with zeros, which are also the digits past the significant ones.
    const bool negative = number < 0 && !allZero;
    const std::size_t integerDigits = point <= 0 ? 1 : static_cast<std::size_t>(point);
    const std::size_t separators = grouping ? (integerDigits - 1) / 3 : 0;
    const std::size_t decimalPart = decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0;
    std::string out(negative + integerDigits + separators + decimalPart, '0');
    char* o = out.data();
    if (negative) *o++ = '-';
    if (point <= 0) {
        ++o;
    } else if (separators == 0) {
        std::memcpy(o, digits, static_cast<std::size_t>(std::min(count, point)));
        o += point;
    } else {
        for (int i = 0; i < point; ++i) {
            if (i > 0 && (point - i) % 3 == 0) *o++ = ',';
            if (i < count) *o = digits[i];
            ++o;
        }
    }
    if (decimals > 0) {
        *o++ = '.';
        // Significant digits that fall after the point; leading zeros of a small value and
        // the padding after the last digit are already in place.
        const int first = std::max(point, 0);
        const int last = std::min(count, point + decimals);
        if (first < last)
            std::memcpy(o + (first - point), digits + first, static_cast<std::size_t>(last - first));
    }
    return out;
}

}  // namespace kavrin
