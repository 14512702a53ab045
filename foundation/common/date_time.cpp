/*
 * Converts between calendar dates, times of day, text and one count of ticks since 0001-01-01
 * 00:00:00, with seven decimal places to the second. DateToTicks and TimeToTicks check their parts
 * and build the count; CivilOf takes it apart again for the getters, the formatting and the month
 * arithmetic. TryParse reads text through Cursor and answers bad input with an empty optional,
 * which Parse turns into a FormatException. The machine's time zone comes in through FromTimePoint
 * and ToTimePoint, while the rest is plain integer arithmetic on the count.
 */
#include "foundation/common/date_time.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"
#include "platform/base/clock.h"

namespace kavrin {

namespace {

// Days of the year before each month, with the whole year as the thirteenth entry, so that days[m]
// - days[m - 1] is the length of month m for December too.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// 400 years hold 97 leap days: 400 * 365 + 97 = 146097. A century is counted with 24 of them, as
// its last year is usually a common one; the fourth century of a cycle has one day more, which
// CivilOf allows for.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
// 1970-01-01 00:00:00 in ticks.
constexpr std::int64_t kUnixEpochTicks = 719162 * DateTime::kTicksPerDay;

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
// Sunday comes first because DayOfWeek, which indexes this table, counts from Sunday as 0.
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// 2024 and 2000 are leap years, 1900 is not. The year's range is left to the callers.
bool LeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw ArgumentException("year or month out of range");
    const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) throw ArgumentException("day out of range");
    std::int64_t y = year - 1;
    // Full years before this one, their leap days, then the days of this year before the date. For
    // 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 = 719162, the day count in kUnixEpochTicks.
    std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * DateTime::kTicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    // Second 60 is refused, which is why FromTimePoint folds a leap second before it calls the
    // constructor.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw ArgumentException("time of day out of range");
    }
    return hour * DateTime::kTicksPerHour + minute * DateTime::kTicksPerMinute +
           second * DateTime::kTicksPerSecond + millisecond * DateTime::kTicksPerMillisecond;
}

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
};

// Inverse of DateToTicks: peels off 400-, 100-, 4- and 1-year blocks, leaving in n the days since
// 1 January. The ticks must not be negative, as the divisions round toward zero.
Civil CivilOf(std::int64_t ticks) {
    std::int64_t n = ticks / DateTime::kTicksPerDay;
    std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle, such as 2000-12-31, has n = 146096, and 146096 / 36524 is
    // 4. It still belongs to the fourth century, index 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    // The same for the last day of a leap year: day 1460 of a four-year block divides to 4 but
    // lies in its fourth year.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    Civil civil{};
    civil.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    civil.dayOfYear = static_cast<int>(n + 1);
    const int* days = LeapYear(civil.year) ? kDaysToMonth366 : kDaysToMonth365;
    // Months have 28 to 31 days, so n / 32 + 1 is the month or up to two before it: two steps
    // at most, instead of a scan whose length changes from date to date.
    auto month = static_cast<int>(n / 32 + 1);
    // For 1 March of a common year n is 59, so the estimate is 59 / 32 + 1 = 2; days[2] is 59,
    // which moves it on to 3, and the second step finds 59 < 90 and stays.
    month += n >= days[month] ? 1 : 0;
    month += n >= days[month] ? 1 : 0;
    civil.month = month;
    civil.day = static_cast<int>(n - days[month - 1] + 1);
    return civil;
}

// Whole ticks of a system-clock duration, rounded toward minus infinity.
std::int64_t FloorTicks(std::chrono::system_clock::duration d) {
    return std::chrono::floor<DateTime::TickSpan>(d).count();
}

void Put2(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// Digits are collected lowest first and written out in reverse. The width is a minimum: 7 at width
// 2 gives "07", 2024 at width 3 stays "2024". The do loop gives zero its one digit. The value must
// not be negative.
void PutPadded(std::string& out, std::int64_t value, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

// A small reader over the parsed text.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        // Peek answers '\0' at the end as well, so AtEnd is asked too, or a '\0' would seem to be
        // found there.
        if (Peek() != c || AtEnd()) return false;
        ++pos_;
        return true;
    }
    // A run of ASCII digits of minDigits..maxDigits; its value and length.
    bool Digits(int minDigits, int maxDigits, int& value, int* length = nullptr) {
        int count = 0;
        int result = 0;
        while (!AtEnd() && count < maxDigits && ascii::IsDigit(text_[pos_])) {
            result = result * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        // On failure the value is left alone, but the digits read are already consumed; the
        // callers give up at that point and do not try another form.
        if (count < minDigits) return false;
        value = result;
        if (length != nullptr) *length = count;
        return true;
    }
    // Looks ahead without moving, so that TryParse can choose the format before it consumes
    // anything.
    std::size_t DigitRunLength() const {
        std::size_t i = pos_;
        while (i < text_.size() && ascii::IsDigit(text_[i])) ++i;
        return i - pos_;
    }
    char At(std::size_t offset) const { return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0'; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// H:mm[:ss[.fffffff]] up to the end of the text.
bool ParseTimeOfDay(Cursor& c, std::int64_t& ticks) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!c.Digits(1, 2, hour) || !c.Take(':') || !c.Digits(2, 2, minute)) return false;
    std::int64_t fraction = 0;
    if (c.Take(':')) {
        if (!c.Digits(2, 2, second)) return false;
        if (c.Take('.')) {
            int length = 0;
            int digits = 0;
            if (!c.Digits(1, 7, digits, &length)) return false;
            fraction = digits;
            // Scales a short fraction to seven places: ".5" reads as 5 with length 1 and becomes
            // 5000000 ticks, half a second.
            for (int i = length; i < 7; ++i) fraction *= 10;
        }
    }
    // Text left over fails here, such as an eighth fraction digit or a trailing letter. "24:00" is
    // refused as well.
    if (!c.AtEnd() || hour > 23 || minute > 59 || second > 59) return false;
    ticks = hour * DateTime::kTicksPerHour + minute * DateTime::kTicksPerMinute +
            second * DateTime::kTicksPerSecond + fraction;
    return true;
}

bool ValidDate(int year, int month, int day) {
    // The month is checked before DaysInMonth is called, since that raises an exception for a bad
    // one and TryParse must answer with an empty optional.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)) {}

DateTime DateTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) throw ArgumentException("ticks out of the date range");
    return DateTime(ticks, Raw{});
}

DateTime DateTime::Now() {
    return FromTimePoint(platform::Now());
}

DateTime DateTime::Today() {
    return Now().Date();
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point instant) {
    auto sinceEpoch = instant.time_since_epoch();
    // Rounding down keeps the rest non-negative before 1970 too: -0.25 s splits into -1 s and 0.75
    // s. localtime_r then gets whole seconds, and the rest is added back as ticks.
    auto whole = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    std::time_t seconds = static_cast<std::time_t>(whole.count());
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) throw ArgumentException("instant out of the date range");
    DateTime result(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    // A leap second as the C library may report it is folded into :59.
                    local.tm_sec > 59 ? 59 : local.tm_sec);
    return result.AddTicks(FloorTicks(sinceEpoch - whole));
}

DateTime DateTime::FromTimePointUtc(std::chrono::system_clock::time_point instant) {
    std::int64_t sinceEpoch = FloorTicks(instant.time_since_epoch());
    // Compared before the addition, so that a far-off instant cannot overflow the sum.
    if (sinceEpoch < -kUnixEpochTicks || sinceEpoch > kMaxTicks - kUnixEpochTicks) {
        throw ArgumentException("instant out of the date range");
    }
    return DateTime(kUnixEpochTicks + sinceEpoch, Raw{});
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    std::tm local{};
    local.tm_year = Year() - 1900;
    local.tm_mon = Month() - 1;
    local.tm_mday = Day();
    local.tm_hour = Hour();
    local.tm_min = Minute();
    local.tm_sec = Second();
    // A negative value has mktime work out whether summer time applies at this local time.
    local.tm_isdst = -1;
    std::time_t seconds = std::mktime(&local);
    auto subSecond = TickSpan(ticks_ % kTicksPerSecond);
    return std::chrono::system_clock::from_time_t(seconds) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(subSecond);
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw ArgumentException("year out of range");
    return LeapYear(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw ArgumentException("year or month out of range");
    const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    text = ascii::Trim(text);
    Cursor c(text);
    std::size_t run = c.DigitRunLength();
    // The first run of digits selects the format. One or two digits and a colon, as in "8:05", are
    // a time of the current day.
    if ((run == 1 || run == 2) && c.At(run) == ':') {
        std::int64_t timeTicks = 0;
        if (!ParseTimeOfDay(c, timeTicks)) return std::nullopt;
        return DateTime(Today().ticks_ + timeTicks, Raw{});
    }

    int year = 0;
    int month = 0;
    int day = 0;
    // Eight digits are known to be there, so these three reads cannot fail: "20240229" gives 2024,
    // 2 and 29.
    if (run == 8) {
        c.Digits(4, 4, year);
        c.Digits(2, 2, month);
        c.Digits(2, 2, day);
    } else if (run == 4 && (c.At(4) == '-' || c.At(4) == '/')) {
        // The second separator must match the first: "2024-2-9" and "2024/02/09" pass,
        // "2024-02/09" does not.
        char separator = c.At(4);
        c.Digits(4, 4, year);
        c.Take(separator);
        if (!c.Digits(1, 2, month) || !c.Take(separator) || !c.Digits(1, 2, day)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Must come before DateToTicks, which raises an exception for a date such as 30 February.
    if (!ValidDate(year, month, day)) return std::nullopt;
    std::int64_t ticks = DateToTicks(year, month, day);
    if (c.AtEnd()) return DateTime(ticks, Raw{});
    if (!c.Take(' ') && !c.Take('T')) return std::nullopt;
    std::int64_t timeTicks = 0;
    if (!ParseTimeOfDay(c, timeTicks)) return std::nullopt;
    return DateTime(ticks + timeTicks, Raw{});
}

DateTime DateTime::Parse(std::string_view text) {
    std::optional<DateTime> result = TryParse(text);
    if (!result) throw FormatException("The text is not a recognised date and time: " + std::string(text));
    return *result;
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}
int DateTime::DayOfWeek() const {
    // Day 0, 0001-01-01, was a Monday, hence the 1 added. For 1970-01-01, 719163 % 7 is 4, a
    // Thursday.
    return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    return CivilOf(ticks_).dayOfYear;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Both limits are rearranged so that the sum is formed only once it is known to fit.
    if (ticks > kMaxTicks - ticks_ || ticks < -ticks_)
        throw ArgumentException("result out of the date range");
    return DateTime(ticks_ + ticks, Raw{});
}

namespace {

// Milliseconds rounded half away from zero, as ticks; ArgumentException beyond the range.
std::int64_t ScaledTicks(double value, double millisecondsPerUnit) {
    double milliseconds = value * millisecondsPerUnit;
    constexpr double kMaxMilliseconds =
        static_cast<double>(DateTime::kMaxTicks / DateTime::kTicksPerMillisecond);
    // Written as a negated <= so that NaN, for which every comparison is false, is refused too and
    // never reaches the integer cast.
    if (!(std::fabs(milliseconds) <= kMaxMilliseconds)) throw ArgumentException("span out of the date range");
    // The cast drops the fraction, so half a unit is added away from zero first: 1.5 becomes 2 and
    // -1.5 becomes -2. Spans are thus whole milliseconds, and AddSeconds(0.0004) changes nothing.
    auto rounded = static_cast<std::int64_t>(milliseconds + (milliseconds >= 0 ? 0.5 : -0.5));
    return rounded * DateTime::kTicksPerMillisecond;
}

}  // namespace

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    return AddTicks(ScaledTicks(milliseconds, 1.0));
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(ScaledTicks(seconds, 1000.0));
}
DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(ScaledTicks(minutes, 60'000.0));
}
DateTime DateTime::AddHours(double hours) const {
    return AddTicks(ScaledTicks(hours, 3'600'000.0));
}
DateTime DateTime::AddDays(double days) const {
    return AddTicks(ScaledTicks(days, 86'400'000.0));
}

DateTime DateTime::AddMonths(int months) const {
    // Wide enough to cross the whole range of years, and small enough that the int arithmetic
    // below cannot overflow.
    if (months < -120000 || months > 120000) throw ArgumentException("month count out of range");
    Civil civil = CivilOf(ticks_);
    // Months counted from January of the current year as 0; a negative index lies in an earlier
    // year.
    int index = civil.month - 1 + months;
    int year = civil.year;
    int month = 0;
    if (index >= 0) {
        month = index % 12 + 1;
        year += index / 12;
    } else {
        // Integer division rounds toward zero, so negative indexes are shifted first. From
        // January, one month back gives -1: month 12, year -12 / 12 = -1. Twelve back gives -12:
        // month 12 - 11 = 1, year -23 / 12 = -1.
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    if (year < 1 || year > 9999) throw ArgumentException("result out of the date range");
    // A day the target month lacks becomes its last one: 31 January 2023 plus one month is 28
    // February. Two single steps may therefore differ from one step of two: 28 March against 31
    // March.
    int day = std::min(civil.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + ticks_ % kTicksPerDay, Raw{});
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) throw ArgumentException("year count out of range");
    // The bound above keeps the product within what AddMonths accepts. 29 February lands on the
    // 28th in a common year.
    return AddMonths(years * 12);
}

DateTime operator-(const DateTime& time, DateTime::TickSpan span) {
    // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
    if (span.count() == std::numeric_limits<std::int64_t>::min())
        throw ArgumentException("span out of range");
    return time.AddTicks(-span.count());
}

std::string DateTime::ToString() const {
    Civil civil = CivilOf(ticks_);
    std::string out;
    out.reserve(19);
    PutPadded(out, civil.year, 4);
    out += '-';
    Put2(out, civil.month);
    out += '-';
    Put2(out, civil.day);
    out += ' ';
    Put2(out, Hour());
    out += ':';
    Put2(out, Minute());
    out += ':';
    Put2(out, Second());
    return out;
}

std::string DateTime::ToString(std::string_view pattern) const {
    Civil civil = CivilOf(ticks_);
    std::string out;
    out.reserve(pattern.size() + 8);
    std::size_t i = 0;
    while (i < pattern.size()) {
        char ch = pattern[i];
        // The number of equal characters selects the form, as in "MM" or "MMMM". Quotes and
        // escapes overwrite it with the number of pattern characters they used up, since i moves
        // on by run at the end.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
        auto numeric = [&](std::int64_t value, std::size_t maxRun) {
            if (run > maxRun) throw FormatException("date pattern specifier too long");
            PutPadded(out, value, static_cast<int>(run));
        };
        switch (ch) {
            case 'y':
                // For the year 2005, "y" gives 5, "yy" 05, "yyyy" 2005 and "yyyyy" 02005.
                if (run == 1) {
                    PutPadded(out, civil.year % 100, 1);
                } else if (run == 2) {
                    PutPadded(out, civil.year % 100, 2);
                } else {
                    numeric(civil.year, 9);
                }
                break;
            case 'M':
                if (run <= 2) {
                    numeric(civil.month, 2);
                } else {
                    std::string_view name = kMonthNames[civil.month - 1];
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'd':
                if (run <= 2) {
                    numeric(civil.day, 2);
                } else {
                    std::string_view name = kDayNames[DayOfWeek()];
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H':
                numeric(Hour(), 2);
                break;
            case 'h':
                // Twelve-hour clock: hours 0 and 12 both show as 12, and 13 as 1.
                numeric(Hour() % 12 == 0 ? 12 : Hour() % 12, 2);
                break;
            case 'm':
                numeric(Minute(), 2);
                break;
            case 's':
                numeric(Second(), 2);
                break;
            case 'f':
            case 'F': {
                if (run > 7) throw FormatException("date pattern fraction too long");
                std::int64_t fraction = ticks_ % kTicksPerSecond;
                // Cuts off the places not asked for, without rounding: 1234567 with "fff" gives
                // 123. The padding then restores leading zeros, so 50000 ticks give "005".
                for (std::size_t k = run; k < 7; ++k) fraction /= 10;
                std::string digits;
                PutPadded(digits, fraction, static_cast<int>(run));
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // An empty F fraction also drops a '.' written just before it.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                std::string_view marker = Hour() < 12 ? "AM" : "PM";
                out += run == 1 ? marker.substr(0, 1) : marker;
                break;
            }
            case '\'':
            case '"': {
                // Text up to the next quote of the same kind is copied as it stands; a backslash
                // has no special meaning inside.
                std::size_t end = pattern.find(ch, i + 1);
                if (end == std::string_view::npos) throw FormatException("unclosed quote in date pattern");
                out += pattern.substr(i + 1, end - i - 1);
                run = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 >= pattern.size()) throw FormatException("escape at the end of a date pattern");
                out += pattern[i + 1];
                // Just the backslash and the character after it are used up, however many
                // backslashes follow each other.
                run = 2;
                break;
            case 'z':
            case 'K':
            case 'g':
                throw FormatException("date pattern specifier not supported");
            default:
                // Separators and letters without a meaning here, such as 'T', are copied with
                // their whole run.
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace kavrin
