/*
 * Pins the texts that the date, duration and number helpers give for known input, and the errors
 * they raise. Cases that depend on the current time run under a fixture with a settable clock, so
 * "now", "today" and the day given to a bare time of day are fixed; the others are plain tests.
 * Fixed expectations sit in tables or lists of literals. The last two tests draw their inputs from
 * seeded generators instead, and check them against printf's rounding or a write-and-read round
 * trip, so the same inputs come up on each run.
 */
#include "foundation/common/kavrin_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/common/common_test_support.h"
#include "foundation/common/kavrin_convert.h"

namespace kavrin {
namespace {

using testing::LocalInstant;

// Starts the clock at 2024-02-09 08:05:03.007. A leap-year February puts the month end on the
// 29th, and the single-digit fields with a 7 ms part make missing zero padding visible. Tests move
// the time through clock_.
class KavrinFormatClockTest : public testing::VirtualClockTest {
protected:
    KavrinFormatClockTest() : VirtualClockTest(LocalInstant(2024, 2, 9, 8, 5, 3, 7)) {}
};

TEST_F(KavrinFormatClockTest, CurrentTimeTextsComeFromTheClock) {
    EXPECT_EQ(KavrinFormat::NowText(), "2024-02-09 08:05:03");
    EXPECT_EQ(KavrinFormat::NowTextWithMilliseconds(), "2024-02-09 08:05:03.007");
    // Today, month start and month end are full time stamps at midnight, so the month end is the
    // start of the last day, not its last instant.
    EXPECT_EQ(KavrinFormat::TodayText(), "2024-02-09 00:00:00");
    EXPECT_EQ(KavrinFormat::MonthStartText(), "2024-02-01 00:00:00");
    EXPECT_EQ(KavrinFormat::MonthEndText(), "2024-02-29 00:00:00");

    // One millisecond before the year turns. The December month end must not slip into the next
    // year, and the 1 ms step below has to carry through every field up to the year.
    clock_->Set(LocalInstant(2023, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(KavrinFormat::NowTextWithMilliseconds(), "2023-12-31 23:59:59.999");
    EXPECT_EQ(KavrinFormat::MonthEndText(), "2023-12-31 00:00:00");
    clock_->Advance(std::chrono::milliseconds(1));
    EXPECT_EQ(KavrinFormat::NowText(), "2024-01-01 00:00:00");

    // The fallbacks rely on the clock having just reached exactly 2024-01-01 00:00:00. ParseOrNow
    // gives that instant and ParseOrDefaultTime that day at 00:00:00, so both equal DateTime(2024,
    // 1, 1).
    EXPECT_EQ(KavrinFormat::ParseOrNow("not a date"), DateTime(2024, 1, 1));
    EXPECT_EQ(KavrinFormat::ParseOrNow("2020-05-06"), DateTime(2020, 5, 6));
    EXPECT_EQ(KavrinFormat::ParseOrDefaultTime("garbage"), DateTime(2024, 1, 1));
    // A rejected text counts as 0 seconds instead of raising FormatException. For an accepted one
    // the date plays no part: 1 × 3600 + 2 × 60 + 3 = 3723.
    EXPECT_EQ(KavrinFormat::SecondsOfDay("garbage"), 0);
    EXPECT_EQ(KavrinFormat::SecondsOfDay("2024-01-05 01:02:03"), 3723);
    EXPECT_EQ(KavrinFormat::SecondsOfDay("23:59:59"), 86399);
}

// Needs the clock fixture because a time of day alone takes its date from the current day. A new
// writer of date texts belongs in the array; append it, since the checks at the end address
// entries by index.
TEST_F(KavrinFormatClockTest, EveryWrittenFormParsesBack) {
    const DateTime t(2031, 11, 7, 19, 45, 12, 345);
    const std::string written[] = {
        KavrinFormat::TimeStampText(t),
        KavrinFormat::DateText10(t),
        KavrinFormat::DateText8(t),
        KavrinFormat::DayStartText(KavrinFormat::TimeStampText(t)),
        KavrinFormat::DayEndText(KavrinFormat::TimeStampText(t)),
        KavrinFormat::NowTextWithMilliseconds(),
        KavrinFormat::TimeOfDayText(19, 45, 12),
        KavrinFormat::MonthStartOf(KavrinFormat::TimeStampText(t)),
        KavrinFormat::MonthEndOf(KavrinFormat::TimeStampText(t)),
        KavrinFormat::AddDaysText(KavrinFormat::DateText10(t), 1),
        KavrinFormat::ExpandStamp(KavrinFormat::CompactStamp(KavrinFormat::TimeStampText(t))),
        KavrinFormat::FormatDateValue(t),
        KavrinFormat::DateOfValue(t),
        KavrinFormat::TimeStampOfValue(t),
        KavrinConvert::ToText(t),
    };
    // TryParse reports a rejection without throwing, so one bad form does not keep the later ones
    // from being checked; the trace names the text that failed.
    for (const std::string& text : written) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(DateTime::TryParse(text).has_value());
    }
    EXPECT_EQ(written[0], "2031-11-07 19:45:12");
    EXPECT_EQ(written[1], "2031-11-07");
    EXPECT_EQ(written[2], "20311107");
    EXPECT_EQ(KavrinFormat::Parse(written[2]), DateTime(2031, 11, 7));
    // The day-end text keeps its milliseconds through parsing, so an upper bound built from it
    // still covers 23:59:59.999.
    EXPECT_EQ(KavrinFormat::Parse(written[4]), DateTime(2031, 11, 7, 23, 59, 59, 999));
    // The time of day written without a date comes back on 2024-02-09, the fixture's day, not on
    // the day of t.
    EXPECT_EQ(KavrinFormat::Parse(written[6]), DateTime(2024, 2, 9, 19, 45, 12));
}

TEST(KavrinFormatTest, TimeStampsSortAsTextsTheWayTheirTimesSort) {
    // Neighbours are chosen so that a missing zero would reverse the text order: "999-" sorts
    // after "1000-" but "0999-" before it, and "9 23:00" sorts after "10 01:00" but "09 23:00"
    // before it.
    const std::vector<DateTime> times = {
        DateTime(999, 12, 31, 23, 59, 59),
        DateTime(1000, 1, 1),
        DateTime(2024, 1, 9, 23, 0, 0),
        DateTime(2024, 1, 10, 1, 0, 0),
        DateTime(2024, 10, 1),
        DateTime(2024, 10, 1, 0, 0, 1),
        DateTime(2024, 10, 1, 9, 59, 59),
        DateTime(2024, 10, 1, 10, 0, 0),
        DateTime(9999, 12, 31, 23, 59, 59),
    };
    for (const DateTime& a : times) {
        std::string textA = KavrinFormat::TimeStampText(a);
        EXPECT_EQ(textA.size(), 19U) << textA;
        EXPECT_TRUE(KavrinFormat::IsTimeStamp(textA)) << textA;
        // Compares all 81 ordered pairs, each time with itself included, so equal times must also
        // give texts of which neither is less.
        for (const DateTime& b : times) {
            std::string textB = KavrinFormat::TimeStampText(b);
            EXPECT_EQ(a < b, textA < textB) << textA << " / " << textB;
        }
    }
}

TEST(KavrinFormatTest, DateValuesFormatOrFallBack) {
    const DateTime t(2024, 1, 5, 13, 4, 5);
    EXPECT_EQ(KavrinFormat::FormatDateValue(t), "20240105");
    EXPECT_EQ(KavrinFormat::FormatDateValue(t, "HH:mm"), "13:04");
    // The quote never closes, so the pattern itself is faulty; FormatDateValue turns that failure
    // into an empty text even though the value is a date.
    EXPECT_EQ(KavrinFormat::FormatDateValue(t, "HH 'unclosed"), "");
    // Only the value's type counts: a text or a number that reads like a date is not parsed, and
    // gives the same empty text as an absent value.
    for (const DynamicValue& notDate :
         {DynamicValue(), DynamicValue(kDbNull), DynamicValue("2024-01-05"), DynamicValue(20240105)}) {
        EXPECT_EQ(KavrinFormat::FormatDateValue(notDate, "yyyy"), "");
    }
    EXPECT_EQ(KavrinFormat::FormatDateValueOr(DynamicValue(), "fb", "yyyy"), "fb");
    EXPECT_EQ(KavrinFormat::FormatDateValueOr(kDbNull, "fb", "yyyy"), "fb");
    EXPECT_EQ(KavrinFormat::FormatDateValueOr(t, "fb", "yyyy"), "2024");
    // The stricter variant keeps the fallback for absent and database-null values. A value of the
    // wrong type raises, so it can't pass unnoticed as missing data; DateOfValue and
    // TimeStampOfValue below follow the same rule.
    EXPECT_THROW(KavrinFormat::FormatDateValueOr("2024-01-05", "fb", "yyyy"), InvalidCastException);
    EXPECT_EQ(KavrinFormat::DateOfValue(t), "2024-01-05");
    EXPECT_EQ(KavrinFormat::DateOfValue(kDbNull, "-"), "-");
    EXPECT_EQ(KavrinFormat::TimeStampOfValue(t), "2024-01-05 13:04:05");
    EXPECT_EQ(KavrinFormat::TimeStampOfValue(DynamicValue()), "");
    EXPECT_THROW(KavrinFormat::TimeStampOfValue(12), InvalidCastException);
    EXPECT_THROW(KavrinFormat::DateOfValue(1.5, "x"), InvalidCastException);
}

TEST(KavrinFormatTest, IsTimeStampNeedsNineteenCharactersThatParse) {
    EXPECT_TRUE(KavrinFormat::IsTimeStamp("2024-01-05 13:04:05"));
    // Has the right length but month 13, so the length test alone would accept it. The last text
    // fails the same way, while the three between are refused by length: 10, 21 and 20 characters.
    EXPECT_FALSE(KavrinFormat::IsTimeStamp("2024-13-05 13:04:05"));
    EXPECT_FALSE(KavrinFormat::IsTimeStamp("2024-01-05"));
    EXPECT_FALSE(KavrinFormat::IsTimeStamp("2024-01-05 13:04:05.1"));
    EXPECT_FALSE(KavrinFormat::IsTimeStamp(" 2024-01-05 13:04:05"));
    EXPECT_FALSE(KavrinFormat::IsTimeStamp("abcdefghijklmnopqrs"));
}

TEST(KavrinFormatTest, FieldReadersUseFixedPositions) {
    const std::string_view stamp = "2024-01-05 13:04:05";
    EXPECT_EQ(KavrinFormat::YearOf(stamp), 2024);
    EXPECT_EQ(KavrinFormat::MonthOf(stamp), 1);
    EXPECT_EQ(KavrinFormat::DayOf(stamp), 5);
    EXPECT_EQ(KavrinFormat::HourOf(stamp), 13);
    EXPECT_EQ(KavrinFormat::MinuteOf(stamp), 4);
    EXPECT_EQ(KavrinFormat::SecondOf(stamp), 5);
    // The date readers need only the characters they read, so a ten-character date is enough. The
    // time readers below ask for exactly 19 characters first.
    EXPECT_EQ(KavrinFormat::DayOf("2024-01-05"), 5);
    EXPECT_EQ(KavrinFormat::HourOf("2024-01-05 13:04"), 0);  // not 19 characters
    EXPECT_EQ(KavrinFormat::SecondOf("2024-01-05"), 0);
    EXPECT_EQ(KavrinFormat::MonthOf("2024- 7-05"), 7);  // white space around the digits
    // Positions count characters, not bytes: four CJK characters fill the year's place.
    EXPECT_EQ(KavrinFormat::MonthOf("\xE5\xB9\xB4\xE5\xB9\xB4\xE5\xB9\xB4\xE5\xB9\xB4-05-06"), 5);
    EXPECT_THROW(KavrinFormat::YearOf("20"), IndexOutOfRangeException);
    // Nine characters: the day's second digit, character 9, is missing. A short text raises here,
    // whereas HourOf and SecondOf answer 0 for one.
    EXPECT_THROW(KavrinFormat::DayOf("2024-01-0"), IndexOutOfRangeException);
    EXPECT_THROW(KavrinFormat::YearOf("abcd-01-01"), FormatException);
    EXPECT_THROW(KavrinFormat::MonthOf("2024-x1-01"), FormatException);
    // With 19 characters the length condition is met, so the letters are really read as an hour
    // and raise instead of giving 0.
    EXPECT_THROW(KavrinFormat::HourOf("2024-01-05 ab:04:05"), FormatException);
}

TEST(KavrinFormatTest, DateAndTimePartsAndDayBounds) {
    // Ten characters in 30 bytes. The literal is split inside the ninth character, which is
    // harmless because adjacent literals are joined before use. A cut after 10 bytes would leave
    // three characters and a broken fourth.
    const std::string_view cjk10 =
        "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83\xE5\x85\xAB\xE4"
        "\xB9\x9D"
        "\xE5\x8D\x81";  // 一二三四五六七八九十
    EXPECT_EQ(KavrinFormat::DatePart("2024-01-05 13:04:05"), "2024-01-05");
    EXPECT_EQ(KavrinFormat::DatePart("2024-01-0"), "");
    EXPECT_EQ(KavrinFormat::DatePart(std::string(cjk10) + "x"), cjk10);
    EXPECT_EQ(KavrinFormat::DatePart(cjk10.substr(0, 27)), "");  // nine characters
    EXPECT_EQ(KavrinFormat::TimePart("2024-01-05 13:04:05"), "13:04:05");
    EXPECT_EQ(KavrinFormat::TimePart("2024-01-05"), "00:00:00");
    EXPECT_EQ(KavrinFormat::DayStartText("2024-01-05 13:04:05"), "2024-01-05 00:00:00");
    EXPECT_EQ(KavrinFormat::DayEndText("2024-01-05 13:04:05"), "2024-01-05 23:59:59.999");
    // The text is neither parsed nor padded here; the suffix simply follows what is there, so
    // "2024-1-5" does not become a fixed-width stamp.
    EXPECT_EQ(KavrinFormat::DayStartText("2024-1-5"), "2024-1-5 00:00:00");
    EXPECT_EQ(KavrinFormat::DayEndText(std::string(cjk10) + "x"), std::string(cjk10) + " 23:59:59.999");
    EXPECT_EQ(KavrinFormat::MonthStartOf("2024-03-15 10:00:00"), "2024-03-01 00:00:00");
    EXPECT_EQ(KavrinFormat::MonthEndOf("2024-02-10 10:00:00"), "2024-02-29 00:00:00");
    EXPECT_EQ(KavrinFormat::MonthEndOf("2023-02-10 10:00:00"), "2023-02-28 00:00:00");
    EXPECT_EQ(KavrinFormat::MonthEndOf("2023-12-10 10:00:00"), "2023-12-31 00:00:00");
    // The last month of the date range: going to the first of the next month and back one day
    // would need year 10000, which can't be represented.
    EXPECT_EQ(KavrinFormat::MonthEndOf("9999-12-10 10:00:00"), "9999-12-31 00:00:00");
    // "13" reads as a number but names no month, so the error is ArgumentException and not the
    // FormatException of a text the parser rejects.
    EXPECT_THROW(KavrinFormat::MonthEndOf("2023-13-10 10:00:00"), ArgumentException);
}

TEST(KavrinFormatTest, NumberPatternsAndDurations) {
    EXPECT_EQ(KavrinFormat::DateFromParts(2024, 1, 5), "2024-01-05");
    EXPECT_EQ(KavrinFormat::DateFromParts(12, 11, 30), "0012-11-30");
    EXPECT_EQ(KavrinFormat::TimeOfDayText(1, 2, 3), "01:02:03");
    EXPECT_EQ(KavrinFormat::TimeOfDayText(23, 59, 59), "23:59:59");
    struct Case {
        int seconds;
        std::string_view expected;
    };
    // A negative duration carries one sign in front and positive fields: -61 is 1 minute 1 second.
    // The smallest int has a magnitude of 2147483648 = 596523 × 3600 + 14 × 60 + 8, which doesn't
    // fit in an int, so negating it in that type would overflow.
    const Case cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {60, "00:01:00"},
        {3661, "01:01:01"},
        {36000, "10:00:00"},
        {360000, "100:00:00"},
        {-61, "-00:01:01"},
        {std::numeric_limits<int>::max(), "596523:14:07"},
        {std::numeric_limits<int>::min(), "-596523:14:08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(KavrinFormat::DurationText(c.seconds), c.expected);
    }
}

TEST(KavrinFormatTest, CalendarArithmeticOnTexts) {
    EXPECT_EQ(KavrinFormat::DayOfWeekOf("2024-01-07"), 0);
    EXPECT_EQ(KavrinFormat::DayOfWeekOf("2024-01-13 10:00:00"), 6);
    EXPECT_EQ(KavrinFormat::DayOfYearOf("2024-12-31"), 366);
    EXPECT_EQ(KavrinFormat::DayOfYearOf("20230101"), 1);
    EXPECT_EQ(KavrinFormat::AddDaysText("2024-02-28", 1), "2024-02-29 00:00:00");
    EXPECT_EQ(KavrinFormat::AddDaysText("2024-03-01 12:30:00", -1), "2024-02-29 12:30:00");
    // When the target month has no such day, the day moves back to the month's last: January 31
    // becomes February 29. Below, 13 months back from March 31, 2024 reaches February 2023 and its
    // 28th.
    EXPECT_EQ(KavrinFormat::AddMonthsText("2024-01-31 10:00:00", 1), "2024-02-29 10:00:00");
    EXPECT_EQ(KavrinFormat::AddMonthsText("2024-03-31", -13), "2023-02-28 00:00:00");
    EXPECT_EQ(KavrinFormat::AddSecondsText("2024-12-31 23:59:59", 1), "2025-01-01 00:00:00");
    // Adding nothing still reformats the text, and the .600 is cut off, not rounded up to the next
    // second.
    EXPECT_EQ(KavrinFormat::AddSecondsText("2024-01-01 00:00:00.600", 0), "2024-01-01 00:00:00");
    EXPECT_THROW(KavrinFormat::AddDaysText("9999-12-31", 1), ArgumentException);

    // Only the dates count: almost 24 hours within one day give 0, while the single second across
    // midnight below gives 1.
    EXPECT_EQ(KavrinFormat::DaysBetween("2024-01-05 00:00:01", "2024-01-05 23:59:59"), 0);
    EXPECT_EQ(KavrinFormat::DaysBetween("2024-01-05 23:59:59", "2024-01-06 00:00:00"), 1);
    EXPECT_EQ(KavrinFormat::DaysBetween("2024-03-01", "2024-02-01"), -29);
    EXPECT_EQ(KavrinFormat::SecondsBetween("2024-01-05 10:00:00", "2024-01-05 10:01:01"), 61);
    EXPECT_EQ(KavrinFormat::SecondsBetween("2024-01-05 10:00:00.900", "2024-01-05 10:00:00"),
              0);  // toward zero
    EXPECT_EQ(KavrinFormat::SecondsBetween("2024-01-05 10:00:01.900", "2024-01-05 10:00:00"), -1);
    EXPECT_EQ(KavrinFormat::MillisecondsBetween("2024-01-05 10:00:00", "2024-01-05 10:00:01.250"), 1250);
    // Spans beyond the 32-bit range saturate.
    EXPECT_EQ(KavrinFormat::MillisecondsBetween("0001-01-01", "9999-12-31"), std::numeric_limits<int>::max());
    // The span is 3652058 days × 86400 = 315537811200 seconds, far beyond an int, so it stops at
    // the lower limit. The same span in days fits and comes out exact.
    EXPECT_EQ(KavrinFormat::SecondsBetween("9999-12-31", "0001-01-01"), std::numeric_limits<int>::min());
    EXPECT_EQ(KavrinFormat::DaysBetween("0001-01-01", "9999-12-31"), 3652058);

    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // lambdas would have different types and the braced list no common element type. "2024-02-30"
    // has the right shape but names no real day, and DaysBetween must reject a bad second argument
    // too.
    for (auto operation :
         {+[] { KavrinFormat::DayOfWeekOf("x"); }, +[] { KavrinFormat::DayOfYearOf(""); },
          +[] { KavrinFormat::AddDaysText("2024-02-30", 1); }, +[] { KavrinFormat::AddMonthsText("x", 1); },
          +[] { KavrinFormat::AddSecondsText("x", 1); },
          +[] { KavrinFormat::DaysBetween("2024-01-01", "x"); },
          +[] { KavrinFormat::SecondsBetween("x", "2024-01-01"); },
          +[] { KavrinFormat::MillisecondsBetween("x", "x"); }}) {
        EXPECT_THROW(operation(), FormatException);
    }
}

TEST(KavrinFormatTest, CompactStampsRoundTrip) {
    // Besides an ordinary stamp, both ends of the date range go through, where the year's leading
    // zeros must survive.
    for (std::string_view stamp : {"2024-01-05 13:04:05", "0001-01-01 00:00:00", "9999-12-31 23:59:59"}) {
        std::string compact = KavrinFormat::CompactStamp(stamp);
        EXPECT_EQ(compact.size(), 14U);
        EXPECT_EQ(KavrinFormat::ExpandStamp(compact), stamp);
    }
    EXPECT_EQ(KavrinFormat::CompactStamp("2024-01-05 13:04:05"), "20240105130405");
    EXPECT_EQ(KavrinFormat::CompactStamp(""), "");
    EXPECT_EQ(KavrinFormat::ExpandStamp(""), "");

    // Returns the error's message, or "no error" when nothing is thrown. That text has 8
    // characters, so a missing exception also fails the size checks below. These compare message
    // sizes in bytes, so rewording a message to another length breaks them.
    auto message = [](auto operation) {
        try {
            operation();
        } catch (const FormatException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { KavrinFormat::CompactStamp("2024-01-05 13:04:0"); }).size(), 46U);
    // This text has 19 characters, but the doubled hyphen hides a missing digit: without
    // separators 13 remain, not 14. The length of the input alone is therefore not enough.
    EXPECT_EQ(message([] { KavrinFormat::CompactStamp("2024--01-05 13:04:0"); }).size(), 47U);
    EXPECT_EQ(message([] { KavrinFormat::ExpandStamp("2024010513040"); }).size(), 48U);
    EXPECT_EQ(message([] { KavrinFormat::ExpandStamp("202401051304055"); }).size(), 48U);
    // Characters are counted, not bytes: a stamp of 19 CJK characters reduces to 19, too many.
    std::string cjk19;
    for (int i = 0; i < 19; ++i) cjk19 += "\xE4\xB8\xAD";
    EXPECT_EQ(message([&] { KavrinFormat::CompactStamp(cjk19); }).size(), 47U);
}

TEST(KavrinFormatTest, FormatNumberRoundsHalfAwayFromZeroOnFifteenDigits) {
    struct Case {
        DynamicValue value;
        bool grouping;
        int decimals;
        std::string_view expected;
    };
    // Beyond the rounding cases: absent and non-numeric values count as 0, and a negative number
    // that rounds to zero loses its sign. Rounding may add a digit and with it a group (999.995 →
    // 1,000.00). Decimals past the 15th significant digit are zeros, so 1/3 with 20 decimals is
    // fifteen 3s and five 0s. NaN and infinity ignore grouping and decimals.
    const Case cases[] = {
        {1234.5, true, 2, "1,234.50"},
        {DynamicValue(), false, 0, "0"},
        {"abc", false, 2, "0.00"},
        {1.005, false, 2, "1.01"},  // binary 1.00499999999999989…: printf writes 1.00
        {0.125, false, 2, "0.13"},  // an exact half: printf rounds it to even, 0.12
        {2.5, false, 0, "3"},       // printf: 2
        {-2.5, false, 0, "-3"},
        {0.5, false, 0, "1"},
        {1.45, false, 1, "1.5"},
        {1234567.891, true, 0, "1,234,568"},
        {999.995, true, 2, "1,000.00"},
        {-999999.5, true, 0, "-1,000,000"},
        {-0.001, false, 2, "0.00"},
        {0.0049, false, 2, "0.00"},
        {0.005, false, 2, "0.01"},
        {0.0005, false, 3, "0.001"},
        {1e20, true, 0, "100,000,000,000,000,000,000"},
        {123.0, false, -1, "123"},
        {100, true, 0, "100"},
        {1000, true, 0, "1,000"},
        {-1000, true, 1, "-1,000.0"},
        {0.000000001234, false, 12, "0.000000001234"},
        {1.0 / 3.0, false, 20, "0.33333333333333300000"},
        {"12.345", false, 2, "12.35"},
        {Decimal::Parse("2.675"), false, 2, "2.68"},
        {true, false, 1, "1.0"},
        {std::nan(""), true, 2, "NaN"},
        {-HUGE_VAL, true, 2, "-Infinity"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(KavrinFormat::FormatNumber(c.value, c.grouping, c.decimals), c.expected);
    }
    EXPECT_EQ(KavrinFormat::FormatMoney(1234.567), "1,234.57");
    EXPECT_EQ(KavrinFormat::FormatTwoDecimals(1234.567, false), "1234.57");

    // The cases above are the ones where plain printf disagrees.
    char buffer[16];
    // Checks the premise of the table's remarks on the C library in use; the 11 characters and the
    // terminator fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f|%.2f|%.0f", 1.005, 0.125, 2.5);
    EXPECT_STREQ(buffer, "1.00|0.12|2");
}

// With exactly enough decimals to show 15 significant digits nothing is rounded a second time,
// so the text must be the exact value rounded to 15 digits, which printf works out from the
// binary value. The values include the doubles nearest to 16-digit halves (…5) and their
// neighbours, where a quick reading of the shortest round-trip text would round the wrong way.
TEST(KavrinFormatTest, FormatNumberKeepsTheExactFifteenDigitRounding) {
    std::uint64_t state = 2024;
    // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform. The
    // shift drops the weak low bits and leaves 53, as many as a double's significand holds.
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const int exponent = static_cast<int>(next() % 21) - 6;  // 1e-6 … 9.99e14
        // Fifteen random digits followed by a literal 5 make a 16-digit half. With digits
        // 123456789012345 and exponent 2 the text is 1234567890123455e-13, that is
        // 123.4567890123455.
        char text[40];
        std::snprintf(text, sizeof text, "%s%lld5e%d", i % 2 ? "-" : "",
                      static_cast<long long>(next() % 900000000000000ULL + 100000000000000ULL),
                      exponent - 15);
        const double half = std::strtod(text, nullptr);
        // The target 2 * half lies further from zero for either sign, so the list gets the half
        // and its nearest double on both sides.
        values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 2 * half)});
        // Dividing by 2^53 gives a fraction in [0, 1), which the next line spreads over one decade
        // starting at 10^exponent.
        const double unit = static_cast<double>(next()) / static_cast<double>(1ULL << 53);
        values.push_back((1 + 9 * unit) * std::pow(10.0, exponent));
    }
    for (double value : values) {
        // The floored logarithm is the power of ten of the leading digit. For 123.4 it is 2, so 12
        // decimals join the 3 integer digits to make 15. No value is zero, so the logarithm is
        // defined.
        const int decimals = 14 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
        // Stops at the first mismatch, as a rounding error could otherwise report thousands of the
        // 80000 values.
        ASSERT_EQ(KavrinFormat::FormatNumber(value, false, decimals), expected) << expected;
    }
}

// Texts near the accepted forms, mutated at random (a fixed seed), go through every text
// reader: each gives a result or one of the documented errors, and what parses survives a
// write-and-read round trip. Under the sanitizers this also shows that no input reads out
// of bounds or overflows.
TEST(KavrinFormatTest, MutatedInputsGiveResultsOrTheDocumentedErrors) {
    // Starting from nearly valid texts lets the edits get past the parsers' first checks, which
    // purely random bytes would seldom do.
    const std::string_view seeds[] = {"2024-01-05 13:04:05",
                                      "20240105",
                                      "2024-1-5 9:04",
                                      "23:59:59.9999999",
                                      "1,234.5e-3",
                                      "-79228162514264337593543950335",
                                      "0.00000000000000000000000000015",
                                      "fee_info",
                                      "20240105130405"};
    // Bytes are picked singly, so the three that form one CJK character usually arrive apart.
    // Together with FF and 80 they produce malformed UTF-8, which code that counts characters must
    // survive.
    const std::string_view alphabet = "0123456789-:. ,+eE_T/\t\xE4\xB8\xAD\xFF\x80";
    std::uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>(state >> 33);
    };
    // Lets through just these three error types; an exception of another type leaves the lambda
    // and fails the test.
    auto tolerated = [](auto operation) {
        try {
            operation();
        } catch (const FormatException&) {
            // The documented refusals of a random text are not what this test looks for.
        } catch (const IndexOutOfRangeException&) {
            // Likewise.
        } catch (const ArgumentException&) {
            // Likewise.
        }
    };
    for (int round = 0; round < 4000; ++round) {
        std::string text(seeds[next() % std::size(seeds)]);
        for (std::size_t edits = next() % 4 + 1; edits > 0; --edits) {
            // The position may equal the size, which means "append" for an insertion. Replacing
            // and erasing need an existing character, so they check the bound and change nothing
            // there.
            std::size_t at = text.empty() ? 0 : next() % (text.size() + 1);
            switch (next() % 3) {
                case 0:
                    if (at < text.size()) text[at] = alphabet[next() % alphabet.size()];
                    break;
                case 1:
                    text.insert(at, 1, alphabet[next() % alphabet.size()]);
                    break;
                default:
                    if (at < text.size()) text.erase(at, 1);
                    break;
            }
        }
        SCOPED_TRACE(text);

        // Seven fraction digits keep parts finer than a millisecond, which a shorter pattern would
        // cut and so break the equality. Writing the full date also frees the second parse from
        // the current day.
        if (std::optional<DateTime> parsed = DateTime::TryParse(text)) {
            EXPECT_EQ(DateTime::Parse(parsed->ToString("yyyy-MM-dd HH:mm:ss.fffffff")), *parsed);
        }
        if (std::optional<Decimal> decimal = Decimal::TryParse(text)) {
            EXPECT_EQ(Decimal::Parse(decimal->ToString()), *decimal);
        }
        if (std::optional<double> number = KavrinConvert::TryParseDouble(text)) {
            // Grouping may add commas and nothing else, so removing them must give back the
            // ungrouped text, whatever the number.
            std::string grouped = KavrinFormat::FormatNumber(*number, true, 2);
            std::erase(grouped, ',');
            EXPECT_EQ(grouped, KavrinFormat::FormatNumber(*number, false, 2));
        }
        (void)KavrinConvert::ToInt(text);
        (void)KavrinConvert::ToBool(text);
        (void)KavrinConvert::ToDecimal(text);
        (void)KavrinConvert::NumberInText(text, 0);
        (void)KavrinConvert::FromEnum(text);
        (void)KavrinFormat::IsTimeStamp(text);
        (void)KavrinFormat::ParseOrDefaultTime(text);
        (void)KavrinFormat::SecondsOfDay(text);
        (void)KavrinFormat::DatePart(text);
        (void)KavrinFormat::TimePart(text);
        (void)KavrinFormat::DayEndText(text);
        // The calls above stand outside tolerated because they must give a result for any text.
        // Those from here on may refuse one, for example when it is too short, holds no number or
        // leads outside the date range.
        tolerated([&] { (void)KavrinFormat::HourOf(text); });
        tolerated([&] { (void)KavrinFormat::YearOf(text); });
        tolerated([&] { (void)KavrinFormat::DayOf(text); });
        tolerated([&] { (void)KavrinFormat::MonthEndOf(text); });
        tolerated([&] { (void)KavrinFormat::CompactStamp(text); });
        tolerated([&] { (void)KavrinFormat::ExpandStamp(text); });
        tolerated([&] { (void)KavrinFormat::AddMonthsText(text, 1); });
        tolerated([&] { (void)KavrinFormat::MillisecondsBetween(text, "2024-01-01"); });
        // Here the mutated text is the pattern and the date is valid, so the formatter's own
        // handling of odd patterns is exercised.
        tolerated([&] { (void)DateTime(2024, 1, 5, 13, 4, 5).ToString(text); });
        tolerated([&] { (void)KavrinConvert::ToEnum(text, DateTime()); });
    }
}

}  // namespace
}  // namespace kavrin
