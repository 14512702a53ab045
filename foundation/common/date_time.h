#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace kavrin {

// A local calendar date and time of day from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999
// with a resolution of 100 ns (one tick). It carries no time zone: arithmetic on it is plain
// calendar arithmetic and ignores daylight-saving transitions. Operations whose result would
// leave the range, and constructors given an impossible date or time, raise ArgumentException.
class DateTime {
public:
    // A span of ticks; any std::chrono duration of whole ticks converts to it implicitly.
    using TickSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
    static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

    constexpr DateTime() = default;  // MinValue: 0001-01-01 00:00:00
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static DateTime FromTicks(std::int64_t ticks);
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return FromTicks(kMaxTicks); }

    // The current local date and time from the process clock (platform::Now()).
    static DateTime Now();
    // Today at midnight.
    static DateTime Today();
    // An instant as local calendar time (localtime_r) or as the UTC calendar.
    static DateTime FromTimePoint(std::chrono::system_clock::time_point instant);
    static DateTime FromTimePointUtc(std::chrono::system_clock::time_point instant);
    // The instant of this local calendar time (mktime; a time that a transition skips or
    // repeats is resolved as the C library does).
    std::chrono::system_clock::time_point ToTimePoint() const;

    static bool IsLeapYear(int year);
    // ArgumentException for a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);

    // Reads the system's date texts: optional white space around, then
    //   a date: yyyy-M-d or yyyy/M/d (month and day of one or two digits) or yyyyMMdd,
    //     optionally followed by ' ' or 'T' and a time of day;
    //   or a time of day alone, H:mm[:ss[.fffffff]] (hour of one or two digits), on today's date.
    // Seconds and fractions are optional in a time of day (up to 7 fractional digits).
    // Every text that the KavrinFormat date patterns write parses back to the same value.
    static std::optional<DateTime> TryParse(std::string_view text);
    static DateTime Parse(std::string_view text);  // FormatException when TryParse fails

    std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    // 0 Sunday … 6 Saturday.
    int DayOfWeek() const;
    // 1 … 366.
    int DayOfYear() const;
    // Midnight of the same day.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, Raw{}); }
    TickSpan TimeOfDay() const { return TickSpan(ticks_ % kTicksPerDay); }

    DateTime AddTicks(std::int64_t ticks) const;
    // Fractional amounts are rounded to the nearest millisecond, as the platform's date does.
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // Calendar months; the day is clamped to the length of the target month (Jan 31 + 1 → Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    friend DateTime operator+(const DateTime& time, TickSpan span) { return time.AddTicks(span.count()); }
    friend DateTime operator-(const DateTime& time, TickSpan span);
    friend TickSpan operator-(const DateTime& a, const DateTime& b) { return TickSpan(a.ticks_ - b.ticks_); }
    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

    // The time stamp form, yyyy-MM-dd HH:mm:ss.
    std::string ToString() const;
    // Custom pattern, culture-invariant: yyyy yy y, MMMM MMM MM M, dddd ddd dd d, HH H hh h,
    // mm m, ss s, f…fffffff and F…FFFFFFF (fractions), tt t (AM/PM), 'quoted' and "quoted"
    // literals, \x for a literal character; every other character is copied. FormatException
    // for a specifier it cannot format (time zone, era, an unclosed quote, a run too long).
    std::string ToString(std::string_view pattern) const;

private:
    struct Raw {};
    constexpr DateTime(std::int64_t ticks, Raw) : ticks_(ticks) {}

    std::int64_t ticks_ = 0;
};

}  // namespace kavrin
