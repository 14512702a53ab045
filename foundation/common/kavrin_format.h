#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/common/date_time.h"
#include "foundation/common/dynamic_value.h"
#include "foundation/common/errors.h"

namespace kavrin {

// Date, duration and number texts. The time stamp is fixed-width and year-first
// (yyyy-MM-dd HH:mm:ss), so two stamps compare as texts the way their times compare.
// "Now" comes from the process clock (platform::Now()) as local time. Where an operation
// counts or cuts characters it counts code points. Numbers are culture-invariant.
//
// A "date text" argument is any text the date parser (DateTime::Parse) accepts: at least the
// time stamp, the date text, the short date text, the time of day (today at that time), a
// time stamp with milliseconds and a day-end text. Operations that parse raise
// FormatException for a text it rejects unless they say otherwise.
class KavrinFormat {
public:
    KavrinFormat() = delete;

    static constexpr std::string_view kTimeStampPattern = "yyyy-MM-dd HH:mm:ss";  // 19
    static constexpr std::string_view kDatePattern = "yyyy-MM-dd";                // 10
    static constexpr std::string_view kShortDatePattern = "yyyyMMdd";             // 8
    static constexpr char kDateSeparator = '-';
    static constexpr char kDateTimeSeparator = ' ';
    static constexpr char kTimeSeparator = ':';
    static constexpr char kMillisecondSeparator = '.';
    static constexpr std::string_view kDefaultTimeOfDay = "00:00:00";   // 8
    static constexpr std::string_view kDayStartSuffix = " 00:00:00";    // 9
    static constexpr std::string_view kDayEndSuffix = " 23:59:59.999";  // 13

    static std::string NowText();
    // NowText of the same instant, '.', the milliseconds as three digits (23 characters).
    static std::string NowTextWithMilliseconds();
    static std::string TodayText();
    static std::string MonthStartText();
    static std::string MonthEndText();

    static std::string TimeStampText(const DateTime& time);
    static std::string DateText10(const DateTime& time);
    static std::string DateText8(const DateTime& time);

    // Absent or database null → empty; a date-time → formatted (DateTime::ToString(pattern));
    // any other value or a formatting failure → empty. The one-argument form uses the short
    // date pattern.
    static std::string FormatDateValue(const DynamicValue& value, std::string_view pattern);
    static std::string FormatDateValue(const DynamicValue& value);
    // Absent or database null → fallback; a date-time → formatted; any other value raises
    // InvalidCastException.
    static std::string FormatDateValueOr(const DynamicValue& value, std::string_view fallback,
                                         std::string_view pattern);
    static std::string DateOfValue(const DynamicValue& value, std::string_view fallback = {});
    static std::string TimeStampOfValue(const DynamicValue& value, std::string_view fallback = {});

    // Exactly 19 characters and parses.
    static bool IsTimeStamp(std::string_view text);
    // The date parser (DateTime::Parse).
    static DateTime Parse(std::string_view text);
    static DateTime ParseOrNow(std::string_view text);
    // On failure: today at the default time of day.
    static DateTime ParseOrDefaultTime(std::string_view text);

    // Characters 0–3, 5–6, 8–9 read as an integer (white space and a sign allowed around the
    // digits). IndexOutOfRangeException for a text too short, FormatException for no number.
    static int YearOf(std::string_view text);
    static int MonthOf(std::string_view text);
    static int DayOf(std::string_view text);
    // 0 unless the text has exactly 19 characters; then characters 11–12, 14–15, 17–18.
    static int HourOf(std::string_view text);
    static int MinuteOf(std::string_view text);
    static int SecondOf(std::string_view text);

    // Empty when shorter than 10 characters, else the first 10.
    static std::string DatePart(std::string_view text);
    // Characters 11–18 of a 19-character text, else the default time of day.
    static std::string TimePart(std::string_view text);
    // The first 10 characters (all of a shorter text) and the start-of-day / day-end suffix.
    static std::string DayStartText(std::string_view text);
    static std::string DayEndText(std::string_view text);
    static std::string MonthStartOf(std::string_view timeStamp);
    static std::string MonthEndOf(std::string_view timeStamp);

    // yyyy-MM-dd from the numbers as they are (zero-padded, not validated).
    static std::string DateFromParts(int year, int month, int day);
    static std::string TimeOfDayText(int hours, int minutes, int seconds);
    // HH:mm:ss with at least two digits per field; hours are not limited (360000 → 100:00:00).
    static std::string DurationText(int seconds);

    static int SecondsOfDay(std::string_view text);
    static int DayOfWeekOf(std::string_view text);  // 0 Sunday … 6 Saturday
    static int DayOfYearOf(std::string_view text);  // 1 … 366

    // Parse, add, format as a time stamp. ArgumentException when the result leaves the
    // date range.
    static std::string AddDaysText(std::string_view text, int days);
    static std::string AddMonthsText(std::string_view text, int months);
    static std::string AddSecondsText(std::string_view text, int seconds);

    // Spans second − first, saturated to the 32-bit range.
    static int DaysBetween(std::string_view first, std::string_view second);  // whole days, dates only
    static int SecondsBetween(std::string_view first, std::string_view second);
    static int MillisecondsBetween(std::string_view first, std::string_view second);

    // yyyy-MM-dd HH:mm:ss ↔ yyyyMMddHHmmss; the empty text maps to itself; FormatException
    // for a text of another length.
    static std::string CompactStamp(std::string_view timeStamp);
    static std::string ExpandStamp(std::string_view compactStamp);

    // The value (KavrinConvert::ToDouble) with exactly `decimals` decimals (none when ≤ 0),
    // rounded half away from zero on the value's 15 significant digits (1.005 → "1.01",
    // 0.125 → "0.13", 2.5 → "3"); with grouping, ',' every three integer digits.
    static std::string FormatNumber(const DynamicValue& value, bool grouping, int decimals);
    static std::string FormatMoney(const DynamicValue& value) { return FormatNumber(value, true, 2); }
    static std::string FormatTwoDecimals(const DynamicValue& value, bool grouping) {
        return FormatNumber(value, grouping, 2);
    }
};

}  // namespace kavrin
