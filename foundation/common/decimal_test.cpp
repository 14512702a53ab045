/*
 * Exercises Decimal's parsing, arithmetic, comparison, rounding and conversions. Operands mostly
 * enter through D(), so through Decimal::Parse, and results are mostly checked as ToString() text,
 * because operator== takes 1.0 and 1.00 for equal and would let a wrong scale pass. A defect in
 * parsing or writing can thus fail the tests of other operations as well, so look at the text test
 * first. The tests share no state.
 */
#include "foundation/common/decimal.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/common/errors.h"

namespace kavrin {
namespace {

Decimal D(std::string_view text) {
    return Decimal::Parse(text);
}

TEST(DecimalTest, ParsesAndWritesInvariantText) {
    struct Case {
        std::string_view text;
        std::string_view written;
    };
    // The rows near the 28th place differ only in the tail: 1.5 units there go to 2, 2.5 also to
    // 2, but 2.50001 to 3, so dropped digits past the half must still count. For
    // 7922816251426433759354395033.56, keeping one decimal would round the coefficient up to 2^96,
    // which does not fit, so both decimals go and the result ends in 034.
    const Case cases[] = {
        {"0", "0"},
        {"1.10", "1.10"},  // the scale is kept
        {"-0.5", "-0.5"},
        {"+7", "7"},
        {"  12\t", "12"},
        {"1,234,567.25", "1234567.25"},
        {".5", "0.5"},
        {"5.", "5"},
        {"-0", "0"},
        {"0.000", "0.000"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        // More digits than fit are rounded to the nearest, halves to even.
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000250001", "0.0000000000000000000000000003"},
        {"1.23456789012345678901234567891", "1.2345678901234567890123456789"},
        {"9.9999999999999999999999999999", "10.000000000000000000000000000"},  // 29 digits do not fit
        {"7922816251426433759354395033.56", "7922816251426433759354395034"},   // rounds into 2^96
        {"0."
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "1",
         "0.0000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(D(c.text).ToString(), c.written);
        // ASSERT rather than EXPECT, since the next line dereferences the optional; a failure here
        // ends the whole test, later rows included.
        ASSERT_TRUE(Decimal::TryParse(c.text).has_value());
        EXPECT_EQ(Decimal::TryParse(c.text)->ToString(), c.written);
    }
}

TEST(DecimalTest, RejectsTextsThatAreNoDecimal) {
    for (std::string_view text :
         {"", " ", ".", "-", "+-1", "1.2.3", "1e5", "abc", ",1", "1 2", "0x10", "--1", "1-"}) {
        SCOPED_TRACE(std::string(text));
        EXPECT_THROW(D(text), FormatException);
        EXPECT_FALSE(Decimal::TryParse(text).has_value());
    }
    // This is 2^96, one more than MaxValue(). The text is well formed, so the error is one of
    // range and not of format.
    EXPECT_THROW(D("79228162514264337593543950336"), OverflowException);
    EXPECT_THROW(D(std::string(80, '9')), OverflowException);
}

TEST(DecimalTest, ArithmeticIsExactWhereTheDigitsFit) {
    EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
    EXPECT_EQ((D("1.10") + Decimal(2)).ToString(), "3.10");
    EXPECT_EQ((Decimal(5) - D("7.5")).ToString(), "-2.5");
    EXPECT_EQ((D("1.5") * D("1.5")).ToString(), "2.25");
    // The scales of the factors add up: 15 · 2 is 30 at scale 1, hence -3.0 and not -3.
    EXPECT_EQ((D("-1.5") * D("2")).ToString(), "-3.0");
    EXPECT_EQ((Decimal(1) / Decimal(4)).ToString(), "0.25");
    EXPECT_EQ((Decimal(10) / Decimal(4)).ToString(), "2.5");
    EXPECT_EQ((Decimal(-10) / D("0.5")).ToString(), "-20");
    // -7 / 3 is cut to -2, and -7 − (-2 · 3) leaves -1; a quotient taken by floor would give 2.
    EXPECT_EQ((Decimal(-7) % Decimal(3)).ToString(), "-1");
    EXPECT_EQ((D("7.5") % Decimal(2)).ToString(), "1.5");
    EXPECT_EQ((Decimal::MaxValue() - Decimal(1)).ToString(), "79228162514264337593543950334");
    EXPECT_EQ(Decimal::MaxValue() + Decimal::MinValue(), Decimal(0));
    EXPECT_TRUE((D("1.5") - D("1.5")).IsZero());
    // Equal operands must not leave a sign on the zero.
    EXPECT_FALSE((D("1.5") - D("1.5")).IsNegative());
}

TEST(DecimalTest, InexactResultsRoundToTheNearestRepresentable) {
    EXPECT_EQ((Decimal(1) / Decimal(3)).ToString(), "0.3333333333333333333333333333");
    EXPECT_EQ((Decimal(2) / Decimal(3)).ToString(), "0.6666666666666666666666666667");
    EXPECT_EQ((Decimal(-2) / Decimal(3)).ToString(), "-0.6666666666666666666666666667");
    // A coefficient of 29 threes is below 2^96 and one of 30 is not; six of them stand before the
    // point, which leaves 23 decimals.
    EXPECT_EQ((Decimal(1000000) / Decimal(3)).ToString(), "333333.33333333333333333333333");
    EXPECT_EQ((Decimal::MaxValue() / Decimal(3)).ToString(), "26409387504754779197847983445");
    // The product is 1e-32, too small for scale 28: it becomes zero at full scale and raises
    // nothing.
    EXPECT_EQ((D("0.0000000000000001") * D("0.0000000000000001")).ToString(),
              "0.0000000000000000000000000000");
    // The exact square also has a term of 1e-56, which rounding drops.
    EXPECT_EQ((D("1.0000000000000000000000000001") * D("1.0000000000000000000000000001")).ToString(),
              "1.0000000000000000000000000002");
    // 0.5 at the 28th place goes to the even neighbour.
    EXPECT_EQ((D("0.0000000000000000000000000001") / Decimal(2)).ToString(),
              "0.0000000000000000000000000000");
    // 1.5 units at the last place go up to the even 2, whereas the 0.5 above went down to 0.
    EXPECT_EQ((D("0.0000000000000000000000000003") / Decimal(2)).ToString(),
              "0.0000000000000000000000000002");
}

TEST(DecimalTest, ResultsBeyondTheRangeOrByZeroRaise) {
    EXPECT_THROW(Decimal::MaxValue() + Decimal(1), OverflowException);
    EXPECT_THROW(Decimal::MinValue() - Decimal(1), OverflowException);
    EXPECT_THROW(Decimal::MaxValue() * Decimal(2), OverflowException);
    // The divisor is below one, so the quotient doubles and leaves the range.
    EXPECT_THROW(Decimal::MaxValue() / D("0.5"), OverflowException);
    EXPECT_THROW(Decimal(1) / Decimal(0), DivideByZeroException);
    // A zero written with decimals is still a zero divisor.
    EXPECT_THROW(Decimal(1) % D("0.00"), DivideByZeroException);
    EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), ArgumentException);
    EXPECT_EQ(Decimal::FromParts(5, 0, 0, true, 1).ToString(), "-0.5");
}

TEST(DecimalTest, ComparesValuesWhateverTheirScale) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("-0.0"), Decimal(0));
    EXPECT_LT(D("-0.5"), D("0.25"));
    EXPECT_LT(Decimal(-2), Decimal(-1));
    EXPECT_GT(D("0.0000000000000000000000000001"), Decimal(0));
    EXPECT_LT(Decimal::MinValue(), Decimal::MaxValue());
    // Bringing 8 to scale 28 needs the coefficient 8e28, more than 2^96 − 1 (about 7.92e28), so a
    // comparison that aligns scales within 96 bits would go wrong here.
    EXPECT_GT(D("8"), D("7.9228162514264337593543950335"));
    EXPECT_LT(D("7.9228162514264337593543950334"), D("7.9228162514264337593543950335"));
    EXPECT_EQ(Decimal::Compare(D("2.50"), D("2.5")), 0);
}

TEST(DecimalTest, RoundsTruncatesAndConvertsToIntegers) {
    struct Case {
        std::string_view value;
        std::string_view toEven, awayFromZero, truncate, floor, ceiling;
    };
    // 2.5 and 3.5 tell rounding to even from rounding down or up, and the negative rows tell
    // Truncate from Floor.
    const Case cases[] = {
        {"2.5", "2", "3", "2", "2", "3"},       {"3.5", "4", "4", "3", "3", "4"},
        {"-2.5", "-2", "-3", "-2", "-3", "-2"}, {"-1.7", "-2", "-2", "-1", "-2", "-1"},
        {"1.2", "1", "1", "1", "1", "2"},       {"7", "7", "7", "7", "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        Decimal v = D(c.value);
        EXPECT_EQ(Decimal::Round(v).ToString(), c.toEven);
        EXPECT_EQ(Decimal::Round(v, 0, MidpointRounding::AwayFromZero).ToString(), c.awayFromZero);
        EXPECT_EQ(Decimal::Truncate(v).ToString(), c.truncate);
        EXPECT_EQ(Decimal::Floor(v).ToString(), c.floor);
        EXPECT_EQ(Decimal::Ceiling(v).ToString(), c.ceiling);
    }
    // At two places 2.345 is 234.5 units, a tie that goes to the even 234; 2.3451 below is past
    // the tie and goes to 235.
    EXPECT_EQ(Decimal::Round(D("2.345"), 2).ToString(), "2.34");
    EXPECT_EQ(Decimal::Round(D("2.345"), 2, MidpointRounding::AwayFromZero).ToString(), "2.35");
    EXPECT_EQ(Decimal::Round(D("2.3451"), 2).ToString(), "2.35");
    // Asking for more decimals than the value has leaves it alone and adds no zeros.
    EXPECT_EQ(Decimal::Round(D("1.5"), 3).ToString(), "1.5");
    EXPECT_THROW(Decimal::Round(D("1.5"), 29), ArgumentException);

    EXPECT_EQ(D("2.5").ToInt32Rounded(), 2);
    // The range applies after rounding: this tie goes to the even -2147483648, which fits, while
    // 2147483647.5 goes to 2147483648, which does not.
    EXPECT_EQ(D("-2147483648.5").ToInt32Rounded(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(D("2147483647.4").ToInt32Rounded(), std::numeric_limits<std::int32_t>::max());
    EXPECT_THROW(D("2147483647.5").ToInt32Rounded(), OverflowException);
    // The fraction is cut off before the range is checked, so a value slightly below the minimum
    // still converts.
    EXPECT_EQ(D("-9223372036854775808.9").ToInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(D("9223372036854775808").ToInt64(), OverflowException);
    // The minimum has no positive counterpart in 64 signed bits, so the constructor must form its
    // magnitude, 2^63, in unsigned arithmetic.
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
}

TEST(DecimalTest, ConvertsFromAndToDouble) {
    EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
    EXPECT_EQ(Decimal::FromDouble(-2.5).ToString(), "-2.5");
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0).ToString(), "0.333333333333333");
    EXPECT_EQ(Decimal::FromDouble(1e20).ToString(), "100000000000000000000");
    // Fifteen significant digits are nine before the point and six after it, the last rounded up
    // from 6 to 7.
    EXPECT_EQ(Decimal::FromDouble(123456789.123456789).ToString(), "123456789.123457");
    EXPECT_EQ(Decimal::FromDouble(1e-30).ToString(), "0.0000000000000000000000000000");
    EXPECT_EQ(Decimal::FromDouble(7.9e28).ToString(), "79000000000000000000000000000");
    // 7.93e28 lies just above 2^96, so it probes the limit from outside as 7.9e28 does from
    // inside.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 7.93e28, -1e29}) {
        EXPECT_THROW(Decimal::FromDouble(bad), OverflowException) << bad;
    }
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-1234.5678").ToDouble(), -1234.5678);
    EXPECT_EQ(Decimal::MaxValue().ToDouble(), 79228162514264337593543950335.0);
}

}  // namespace
}  // namespace kavrin
