/*
 * Pins down the calendar type's behaviour by comparing its results with known values. One test
 * steps a hand-kept calendar beside the class, and the others use tables or single checks for
 * range limits, arithmetic, instants, parsing and formatting. Tests that depend on the current
 * time run on a virtual clock set to a fixed local instant, which they may advance or reset. Table
 * cases are wrapped in a trace, so a failure names the input that caused it.
 */
#include "foundation/common/date_time.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/common/common_test_support.h"
#include "foundation/common/errors.h"

namespace kavrin {
namespace {

using testing::LocalInstant;

// Fixes the current time at 2024-03-09 14:25:36.789 local, so that results taken from the clock
// can be compared with constants. The parser test needs it too, because a time of day alone is
// placed on today's date.
class ClockedTest : public testing::VirtualClockTest {
protected:
    ClockedTest() : VirtualClockTest(LocalInstant(2024, 3, 9, 14, 25, 36, 789)) {}
};

TEST(DateTimeTest, CalendarFieldsRoundTripOverFourCenturies) {
    // Walks day by day from 1600-01-01 to 2400-12-31: every date follows its predecessor, and
    // its fields rebuild the same instant.
    DateTime day(1600, 1, 1);
    // These counters form a second calendar that is advanced by hand. It borrows only the starting
    // week day and DaysInMonth from the class, so the field getters are checked against something
    // other than themselves.
    int year = 1600, month = 1, dayOfMonth = 1, dayOfYear = 1;
    int weekDay = day.DayOfWeek();
    EXPECT_EQ(weekDay, 6);  // 1600-01-01 was a Saturday
    // The loop covers more than 292,000 days. ASSERT stops at the first wrong day, where EXPECT
    // would repeat the failure for the days after it.
    while (year <= 2400) {
        ASSERT_EQ(day.Year(), year);
        ASSERT_EQ(day.Month(), month);
        ASSERT_EQ(day.Day(), dayOfMonth);
        ASSERT_EQ(day.DayOfYear(), dayOfYear);
        ASSERT_EQ(day.DayOfWeek(), weekDay);
        ASSERT_EQ(DateTime(year, month, dayOfMonth), day);
        day = day.AddDays(1);
        // Saturday is 6, so the next day gives 7 % 7 = 0, a Sunday.
        weekDay = (weekDay + 1) % 7;
        ++dayOfYear;
        // The length is asked for the month being left, before month and year move on. After
        // 1600-02-29 the counter becomes 30, which exceeds 29, so the next day is March 1.
        if (++dayOfMonth > DateTime::DaysInMonth(year, month)) {
            dayOfMonth = 1;
            if (++month > 12) {
                month = 1;
                ++year;
                dayOfYear = 1;
            }
        }
    }
}

TEST(DateTimeTest, RangeEndsAndInvalidPartsAreChecked) {
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
    // The last tick lies 100 ns before the year 10000, so all seven fraction digits are 9.
    EXPECT_EQ(DateTime::MaxValue().ToString("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");
    EXPECT_EQ(DateTime::MinValue().DayOfWeek(), 1);  // a Monday
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
    // A century year is a leap year only when 400 divides it: 1900 is not, 2000 is.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);

    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentException);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentException);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentException);
    EXPECT_THROW(DateTime(10000, 1, 1), ArgumentException);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), ArgumentException);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 60, 0), ArgumentException);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), ArgumentException);
    EXPECT_THROW(DateTime::FromTicks(-1), ArgumentException);
    EXPECT_THROW(DateTime::FromTicks(DateTime::kMaxTicks + 1), ArgumentException);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentException);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), ArgumentException);
    EXPECT_THROW(DateTime::MaxValue().AddMonths(1), ArgumentException);
    // NaN compares false with every bound, so a range check made only of < and > would let it
    // through to the integer conversion.
    EXPECT_THROW(DateTime::MinValue().AddDays(std::nan("")), ArgumentException);
    EXPECT_THROW(DateTime::MinValue().AddDays(1e300), ArgumentException);
    // The smallest 64-bit value has no positive counterpart. Subtraction therefore cannot just
    // negate the span and add it; it has to report this input as out of range.
    EXPECT_THROW(DateTime::MinValue() - DateTime::TickSpan(std::numeric_limits<std::int64_t>::min()),
                 ArgumentException);
}

TEST(DateTimeTest, ArithmeticFollowsTheCalendar) {
    struct Case {
        DateTime start;
        int months;
        DateTime expected;
    };
    // The rows cover clamping in leap and common years and steps across a year end in both
    // directions. January 2024 minus 13 months passes two year ends and lands in December 2022;
    // May 31 plus 25 months is clamped to June 30, 2026.
    const Case cases[] = {
        {DateTime(2024, 1, 31, 10, 0, 0), 1, DateTime(2024, 2, 29, 10, 0, 0)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 1, 15), -12, DateTime(2023, 1, 15)},
        {DateTime(2024, 5, 31), 25, DateTime(2026, 6, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.ToString() + " + " + std::to_string(c.months));
        EXPECT_EQ(c.start.AddMonths(c.months), c.expected);
    }
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));

    DateTime t(2024, 12, 31, 23, 59, 59);
    EXPECT_EQ(t.AddSeconds(1), DateTime(2025, 1, 1));
    EXPECT_EQ(t.AddDays(-0.5), DateTime(2024, 12, 31, 11, 59, 59));
    EXPECT_EQ(t.AddHours(1).AddMinutes(-60), t);
    // 0.0004 s is 0.4 ms and rounds to nothing, while 0.0005 s is exactly half a millisecond and
    // rounds up to 1 ms.
    EXPECT_EQ(t.AddSeconds(0.0004), t);  // fractions round to whole milliseconds
    EXPECT_EQ(t.AddSeconds(0.0005), t.AddMilliseconds(1));
    EXPECT_EQ(t + std::chrono::seconds(2), DateTime(2025, 1, 1, 0, 0, 1));
    EXPECT_EQ(t - std::chrono::hours(24), DateTime(2024, 12, 30, 23, 59, 59));
    EXPECT_EQ((DateTime(2025, 1, 1) - t).count(), DateTime::kTicksPerSecond);
    EXPECT_EQ(t.Date(), DateTime(2024, 12, 31));
    // 23:59:59 is 23 * 3600 + 59 * 60 + 59 = 86399 seconds.
    EXPECT_EQ(t.TimeOfDay().count(), 86399 * DateTime::kTicksPerSecond);
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 1, 0, 0, 0, 1));
}

TEST_F(ClockedTest, NowAndTodayComeFromTheProcessClock) {
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 9, 14, 25, 36, 789));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 9));
    // Ten hours after 14:25 is past midnight, so the date has to move along with the time.
    clock_->Advance(std::chrono::hours(10));
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 10, 0, 25, 36, 789));
    // 1,234,567 ns are 12,345 whole ticks and 67 ns; the 67 ns are lost.
    clock_->Set(LocalInstant(2024, 7, 1, 12, 0, 0) + std::chrono::nanoseconds(1234567));
    // Sub-second parts are kept to the tick (100 ns), rounded down.
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 7, 1, 12, 0, 0).AddTicks(12345));
    // The way back yields 12,345 ticks = 1,234,500 ns, not the 1,234,567 ns the clock was set to.
    EXPECT_EQ(
        DateTime::Now().ToTimePoint(),
        LocalInstant(2024, 7, 1, 12, 0, 0) + std::chrono::microseconds(1234) + std::chrono::nanoseconds(500));
}

TEST(DateTimeTest, UtcInstantsMapToTheirCalendar) {
    EXPECT_EQ(DateTime::FromTimePointUtc(std::chrono::system_clock::time_point{}), DateTime(1970, 1, 1));
    // 951782400 s are 11016 whole days: 10957 up to 2000-01-01 and 59 more up to February 29.
    EXPECT_EQ(DateTime::FromTimePointUtc(std::chrono::system_clock::from_time_t(951782400)),
              DateTime(2000, 2, 29));
    // An instant before 1970 has a negative count, which must be split by rounding down so that
    // the time of day stays positive.
    EXPECT_EQ(
        DateTime::FromTimePointUtc(std::chrono::system_clock::time_point{} - std::chrono::milliseconds(1)),
        DateTime(1969, 12, 31, 23, 59, 59, 999));
}

TEST_F(ClockedTest, ParserReadsEveryFormTheSystemWrites) {
    struct Case {
        std::string_view text;
        DateTime expected;
    };
    const Case cases[] = {
        {"2024-01-05 13:04:05", DateTime(2024, 1, 5, 13, 4, 5)},
        {"2024-01-05", DateTime(2024, 1, 5)},
        {"20240105", DateTime(2024, 1, 5)},
        {"13:04:05", DateTime(2024, 3, 9, 13, 4, 5)},  // today at that time
        {"2024-01-05 13:04:05.789", DateTime(2024, 1, 5, 13, 4, 5, 789)},
        {"2024-01-05 23:59:59.999", DateTime(2024, 1, 5, 23, 59, 59, 999)},
        {"2024-01-05 13:04:05.1234567", DateTime(2024, 1, 5, 13, 4, 5).AddTicks(1234567)},
        {"2024-1-5 9:04", DateTime(2024, 1, 5, 9, 4, 0)},
        {"2024/01/05", DateTime(2024, 1, 5)},
        {"2024-01-05T13:04:05", DateTime(2024, 1, 5, 13, 4, 5)},
        {"  2024-02-29 00:00:00 \t", DateTime(2024, 2, 29)},
        {"0001-01-01 00:00:00", DateTime::MinValue()},
        {"9999-12-31 23:59:59", DateTime(9999, 12, 31, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        std::optional<DateTime> parsed = DateTime::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
    // Near misses of the accepted forms: fields out of range, a T with no time, two spaces, mixed
    // separators, a one-digit minute, a point without digits, eight fraction digits, nine digits
    // in a row and stray characters at either end. The last literal is split because a \x escape
    // takes in every hex digit that follows it, and the 2 of the year would be one.
    for (std::string_view bad : {"",
                                 "   ",
                                 "abc",
                                 "2024-13-01",
                                 "2023-02-29",
                                 "2024-01-32",
                                 "0000-01-01",
                                 "24:00:00",
                                 "2024-01-05 10:00:60",
                                 "2024-01-05 10:60",
                                 "2024-01-05T",
                                 "2024-01-05  10:00:00",
                                 "2024/01-05",
                                 "12:5",
                                 "2024-01-05 10:00:00.",
                                 "2024-01-05 10:00:00.12345678",
                                 "202401051",
                                 "2024-01-05x",
                                 "-2024-01-05",
                                 "\xE4\xB8\xAD"
                                 "2024-01-05"}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_FALSE(DateTime::TryParse(bad).has_value());
        EXPECT_THROW(DateTime::Parse(bad), FormatException);
    }
}

TEST(DateTimeTest, CustomPatternsFormatInvariantly) {
    // 70 ms tells the two fraction forms apart: fff keeps both zeros (.070), FFF drops the
    // trailing one (.07).
    DateTime t = DateTime(2024, 1, 5, 13, 4, 5, 70);
    struct Case {
        std::string_view pattern;
        std::string_view expected;
    };
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-01-05 13:04:05"},
        {"yyyyMMdd", "20240105"},
        {"yy/M/d H:m:s", "24/1/5 13:4:5"},
        {"dddd, MMMM d, yyyy h:mm tt", "Friday, January 5, 2024 1:04 PM"},
        {"ddd MMM dd", "Fri Jan 05"},
        {"HH:mm:ss.fff", "13:04:05.070"},
        {"ss.FFF", "05.07"},
        {"'at' HH\\h", "at 13h"},
        {"\"yyyy\" yyyy", "yyyy 2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern));
        EXPECT_EQ(t.ToString(c.pattern), c.expected);
    }
    // Hour 0 reads as 12 on the 12-hour clock. With a zero fraction FFF writes nothing and the
    // point before it disappears as well.
    EXPECT_EQ(DateTime(2024, 1, 5, 0, 30, 0).ToString("h tt ss.FFF"), "12 AM 00");
    // In order: an unclosed quote, a time zone specifier, eight fraction digits, a run of three H,
    // and a backslash with nothing after it.
    for (std::string_view bad : {"yyyy 'open", "HH zzz", "ffffffff", "HHH", "\\"}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_THROW((void)t.ToString(bad), FormatException);
    }
}

}  // namespace
}  // namespace kavrin
