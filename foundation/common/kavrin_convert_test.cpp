/*
 * Checks how loosely typed values turn into integers, flags, doubles, decimals, texts and
 * enumeration members. Most tests walk a table of inputs with expected results and trace the row,
 * so a failing row can be found. The table tests mainly use the forms that fall back to a default,
 * while the last test calls the general conversions directly and checks which exception each
 * failure raises. Two small enumerations and two object classes supply the kinds of value that
 * plain literals cannot. The tests share no mutable state and can run in any order.
 */
#include "foundation/common/kavrin_convert.h"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace testenum {

// FeeInfo and FEEINFO differ only in letter case, so a lookup that ignored case could not tell
// them apart. The jump from 2 to 9 leaves values such as 7 without a name, which the text tests
// use.
enum class Mode { None, FeeInfo, FEEINFO, Gap = 9 };

// The parameter is never read; its type alone selects the overload.
inline const kavrin::EnumType& EnumTypeOf(Mode) {
    // The table repeats the enumerators by hand, so a change to Mode must be made here too. Being
    // static, it is built once and keeps its address, which the tests store in EnumMember.
    static const kavrin::EnumType type("Mode", {{"None", 0}, {"FeeInfo", 1}, {"FEEINFO", 2}, {"Gap", 9}});
    return type;
}

// A second enumeration type, used to show that a member or a name of one type is not accepted for
// another.
enum class Other { Zero };

inline const kavrin::EnumType& EnumTypeOf(Other) {
    static const kavrin::EnumType type("Other", {{"Zero", 0}});
    return type;
}

}  // namespace testenum

namespace kavrin {
namespace {

using testenum::Mode;

// An object whose text form is chosen by the test. With "12" or "true" it shows that number and
// flag conversions do not go through an object's text.
class Named final : public DynamicObject {
public:
    explicit Named(std::string text) : text_(std::move(text)) {}
    std::string ToString() const override { return text_; }

private:
    std::string text_;
};

class Broken final : public DynamicObject {
public:
    // Throws so that the tests can see which text conversions absorb the error and which let it
    // through.
    std::string ToString() const override { throw std::runtime_error("no text"); }
};

DynamicValue Object(std::string text) {
    return DynamicValue(std::make_shared<const Named>(std::move(text)));
}

TEST(KavrinConvertTest, ToIntTakesTextsOnlyThroughTheIntegerPattern) {
    struct Case {
        DynamicValue value;
        std::int32_t expected;
    };
    // Integer texts must match a strict pattern, while numbers are rounded: 2.5 gives 2 and 3.5
    // gives 4, both the even neighbour, and -7.51 gives -8. A 0 in the second column may be a real
    // result or the default.
    const Case cases[] = {
        {DynamicValue(), 0},
        {kDbNull, 0},
        {true, 1},
        {false, 0},
        {"abc", 0},
        {"123", 123},
        {"-45", -45},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", 0},  // outside the 32-bit range
        {" 12", 0},         // the pattern admits no white space
        {"+5", 0},
        {"12.0", 0},
        {"", 0},
        {"-", 0},
        {"\xEF\xBC\x91", 0},  // a full-width digit is no ASCII digit
        {2.5, 2},             // halves go to the even neighbour
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {1e10, 0},
        {std::nan(""), 0},
        {std::int64_t{5}, 5},
        {std::int64_t{1} << 40, 0},
        {std::uint64_t{7}, 7},
        {static_cast<short>(-3), -3},
        {Decimal::Parse("2.5"), 2},
        {Decimal::Parse("-7.51"), -8},
        {Mode::Gap, 9},
        {DateTime(2024, 1, 5), 0},
        {Object("12"), 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(KavrinConvert::ToInt(cases[i].value), cases[i].expected);
    }
    // Defaults other than 0 show that the fallback was taken and not a converted zero.
    EXPECT_EQ(KavrinConvert::ToIntOr("x", 7), 7);
    EXPECT_EQ(KavrinConvert::ToIntOr(kDbNull, 7), 7);
    EXPECT_EQ(KavrinConvert::ToIntOr(DynamicValue(), -1), -1);
    // Twenty digits exceed even a 64-bit integer, and the result is still the default.
    EXPECT_EQ(KavrinConvert::IntTextOr("99999999999999999999", 3), 3);
}

TEST(KavrinConvertTest, ToBoolReadsOnlyTheWordsTrueAndFalse) {
    struct Case {
        DynamicValue value;
        bool withFalseDefault;
        bool withTrueDefault;
    };
    // Each value is converted with both defaults. Equal columns mean that it converted, and
    // different columns mean that the default came through. The text "0" gives false and true, so
    // it is no flag, while the number 0 gives false twice.
    const Case cases[] = {
        {"true", true, true},
        {" TRUE\t", true, true},
        {"False", false, false},
        {"1", false, true},
        {"0", false, true},
        {"yes", false, true},
        {"", false, true},
        {DynamicValue(), false, true},
        {kDbNull, false, true},
        {0, false, false},
        {5, true, true},
        {0.0, false, false},
        {-0.1, true, true},
        {std::uint64_t{0}, false, false},
        {Decimal::Parse("0.00"), false, false},
        {DateTime(2024, 1, 5), false, true},
        {Object("true"), false, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(KavrinConvert::ToBool(cases[i].value), cases[i].withFalseDefault);
        EXPECT_EQ(KavrinConvert::ToBoolOr(cases[i].value, true), cases[i].withTrueDefault);
    }
}

TEST(KavrinConvertTest, TryParseDoubleTellsANumberTooLargeFromNoNumber) {
    // 400 nines go beyond the double range, about 1.8e308, without an exponent.
    const std::string longDigits(400, '9');
    // c_str() gives the list elements one type, which the braced list needs in order to be
    // deduced.
    for (const std::string text : {"1e400", " -1,000.5E+399 ", longDigits.c_str()}) {
        // Starts at the opposite of the expected value, so the check passes only if the call sets
        // the flag.
        bool beyondRange = false;
        EXPECT_FALSE(KavrinConvert::TryParseDouble(text, beyondRange).has_value()) << text;
        EXPECT_TRUE(beyondRange) << text;
    }
    for (const std::string text : {"abc", "NaN", "Infinity", "1e", "1e-400", "12.5"}) {
        // Starts as true, so the call must clear it for malformed texts, for a number too small
        // and for a plain success such as "12.5".
        bool beyondRange = true;
        (void)KavrinConvert::TryParseDouble(text, beyondRange);
        EXPECT_FALSE(beyondRange) << text;
    }
}

TEST(KavrinConvertTest, ToDoubleParsesInvariantTexts) {
    struct Case {
        std::string_view text;
        double expected;  // NaN: the default
    };
    // NaN can serve as the default because no text in the table parses to it; even "NaN" is
    // refused. A NaN result therefore means that the text did not convert.
    const double kDefault = std::nan("");
    // Group separators are accepted without checking the group size, so "12,5" reads as 125, but
    // one before the first digit is refused. A point needs a digit on at least one side: "5." and
    // "+.5" pass, "." does not.
    const Case cases[] = {
        {"12.5", 12.5},
        {" -1.5e3 ", -1500},
        {"1,234.5", 1234.5},
        {"+.5", 0.5},
        {"5.", 5},
        {"1E-2", 0.01},
        {"1e-400", 0},
        {"-1e-400", -0.0},
        {"1e400", kDefault},
        {"abc", kDefault},
        {"", kDefault},
        {".", kDefault},
        {"1e", kDefault},
        {"1e+", kDefault},
        {"NaN", kDefault},
        {"inf", kDefault},
        {"Infinity", kDefault},
        {"0x10", kDefault},
        {"1.2.3", kDefault},
        {",5", kDefault},
        {"1 000", kDefault},
        {"12,5", 125},
        {"--1", kDefault},
        {"1.5x", kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        double result = KavrinConvert::ToDoubleOr(std::string(c.text), kDefault);
        // NaN compares unequal to itself, so the default has to be recognised with isnan.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(result)) << result;
        } else {
            EXPECT_EQ(result, c.expected);
            // 0.0 and -0.0 compare equal, so only the sign bit shows that "-1e-400" keeps its
            // minus sign.
            EXPECT_EQ(std::signbit(result), std::signbit(c.expected));
        }
    }
    EXPECT_EQ(KavrinConvert::ToDouble(DynamicValue()), 0.0);
    EXPECT_EQ(KavrinConvert::ToDoubleOr(kDbNull, 4.0), 4.0);
    EXPECT_EQ(KavrinConvert::ToDouble(true), 1.0);
    EXPECT_EQ(KavrinConvert::ToDouble(std::int64_t{-3}), -3.0);
    EXPECT_EQ(KavrinConvert::ToDouble(Decimal::Parse("0.1")), 0.1);
    EXPECT_EQ(KavrinConvert::ToDouble(Mode::FeeInfo), 1.0);
    EXPECT_EQ(KavrinConvert::ToDoubleOr(DateTime(2024, 1, 5), 4.0), 4.0);
}

TEST(KavrinConvertTest, ToDecimalKeepsTheScaleAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(KavrinConvert::ToDecimal("1.10").ToString(), "1.10");
    EXPECT_EQ(KavrinConvert::ToDecimal(" -1,000.5 ").ToString(), "-1000.5");
    // The double nearest to 0.1 is not exactly 0.1; the decimal must carry the short value, not
    // the long binary expansion.
    EXPECT_EQ(KavrinConvert::ToDecimal(0.1).ToString(), "0.1");
    EXPECT_EQ(KavrinConvert::ToDecimal(true).ToString(), "1");
    // The largest unsigned 64-bit value would be lost on a detour through a signed 64-bit integer.
    EXPECT_EQ(KavrinConvert::ToDecimal(std::uint64_t{18446744073709551615U}).ToString(),
              "18446744073709551615");
    // -1 differs from the zero that a default-constructed Decimal holds, so it marks the fallback
    // clearly.
    const Decimal fallback = Decimal::Parse("-1");
    for (const DynamicValue& value :
         {DynamicValue(), DynamicValue("1e5"), DynamicValue("x"), DynamicValue(1e30),
          DynamicValue(std::nan("")), DynamicValue(DateTime(2024, 1, 5))}) {
        EXPECT_EQ(KavrinConvert::ToDecimalOr(value, fallback), fallback);
    }
    EXPECT_EQ(KavrinConvert::ToDecimal(kDbNull), Decimal(0));
}

TEST(KavrinConvertTest, ToTextWritesEachKindsTextForm) {
    struct Case {
        DynamicValue value;
        std::string_view expected;
    };
    // Doubles are rounded to 15 significant digits, so 123456789012345678 becomes
    // 1.23456789012346E+17. The exponent form starts at 1E+15 for large values and is already used
    // for 0.00001, while 0.0001 stays plain. Negative zero loses its sign, and an enumeration
    // value without a name is written as its number.
    const Case cases[] = {
        {"x", "x"},
        {true, "True"},
        {false, "False"},
        {42, "42"},
        {std::int64_t{-9000000000}, "-9000000000"},
        {std::uint64_t{18446744073709551615U}, "18446744073709551615"},
        {1.5, "1.5"},
        {0.1 + 0.2, "0.3"},  // at most 15 significant digits
        {1.0 / 3.0, "0.333333333333333"},
        {-2.0, "-2"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.0, "0"},
        {std::nan(""), "NaN"},
        {-HUGE_VAL, "-Infinity"},
        {Decimal::Parse("1.10"), "1.10"},
        {DateTime(2024, 1, 5, 13, 4, 5), "2024-01-05 13:04:05"},
        {Mode::FeeInfo, "FeeInfo"},
        {EnumMember{&testenum::EnumTypeOf(Mode{}), 7}, "7"},
        {Object("thing"), "thing"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(KavrinConvert::ToText(cases[i].value), cases[i].expected);
    }
}

TEST(KavrinConvertTest, TextWithDefaultsAndPlainTextTreatNullsDifferently) {
    const DynamicValue broken(std::make_shared<const Broken>());
    EXPECT_EQ(KavrinConvert::ToTextOr(kDbNull, "x"), "x");
    EXPECT_EQ(KavrinConvert::ToTextOr(DynamicValue(), "x"), "x");
    EXPECT_EQ(KavrinConvert::ToTextOr(broken, "x"), "x");
    EXPECT_EQ(KavrinConvert::ToText(kDbNull), "");

    // Database null gives the empty text even though a fallback is passed; only an absent value
    // uses the fallback.
    EXPECT_EQ(KavrinConvert::ToPlainText(kDbNull, "x"), "");
    EXPECT_EQ(KavrinConvert::ToPlainText(DynamicValue(), std::nullopt), "");
    EXPECT_EQ(KavrinConvert::ToPlainText(DynamicValue(), "fallback"), "fallback");
    EXPECT_EQ(KavrinConvert::ToPlainText(DynamicValue()), "");
    EXPECT_EQ(KavrinConvert::ToPlainText(12, "x"), "12");
    // The same object gave the default in ToTextOr above; here its own exception type must arrive
    // unchanged.
    EXPECT_THROW(KavrinConvert::ToPlainText(broken), std::runtime_error);
    // A null character pointer counts as an absent value, so the fallback applies.
    EXPECT_EQ(KavrinConvert::ToPlainText(static_cast<const char*>(nullptr), "fb"), "fb");
}

TEST(KavrinConvertTest, TriStateCodes) {
    EXPECT_TRUE(KavrinConvert::FromTriState(1));
    // Code 2 is an explicit no and overrides the default of true, whereas 0 and 3 leave the
    // decision to the default.
    EXPECT_FALSE(KavrinConvert::FromTriState(2, true));
    EXPECT_TRUE(KavrinConvert::FromTriState(0, true));
    EXPECT_FALSE(KavrinConvert::FromTriState(3));
    EXPECT_EQ(KavrinConvert::ToTriState(true), 1);
    EXPECT_EQ(KavrinConvert::ToTriState(false), 2);
    EXPECT_TRUE(KavrinConvert::FromTriState(KavrinConvert::ToTriState(true)));
    EXPECT_FALSE(KavrinConvert::FromTriState(KavrinConvert::ToTriState(false), true));
}

TEST(KavrinConvertTest, FindsTheFirstNumberInsideAText) {
    struct Case {
        std::string_view text;
        double expected;
    };
    // Hex escapes take in as many hex digits as follow, so the literal is split before "12" to
    // keep the digits out of the preceding byte. In "v2-3" the number ends at the minus sign,
    // giving 2.
    const Case cases[] = {
        {"abc12.5x", 12.5},
        {"price -3.5.7 units", -3.5},
        {"none here", -1},
        {"", -1},
        {"a - b", -1},  // a minus sign alone
        {"a -.b", -1},  // a minus sign and a point
        {"x.5", 5},     // the point before the digit is not part of it
        {"\xE4\xBB\xB7\xE6\xA0\xBC"
         "12\xE5\x85\x83",
         12},  // 价格12元
        {"v2-3", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // No text in the table contains the number -1, so that result means that no number was
        // found.
        EXPECT_EQ(KavrinConvert::NumberInText(c.text, -1), c.expected);
    }
    EXPECT_EQ(KavrinConvert::LeadingNumber("12.5.6abc"), "12.5");
    // The first character is kept unchecked, so the prefix need not be a number that parses.
    EXPECT_EQ(KavrinConvert::LeadingNumber("-"), "-");
    // The first character is kept whole, even when it is no digit.
    EXPECT_EQ(KavrinConvert::LeadingNumber("\xE4\xBB\xB7"
                                           "12x"),
              "\xE4\xBB\xB7"
              "12");
    EXPECT_EQ(KavrinConvert::LeadingNumber(""), "");
}

TEST(KavrinConvertTest, EnumerationCodeTexts) {
    EXPECT_EQ(KavrinConvert::ToEnum<Mode>("fee_info"), Mode::FeeInfo);
    EXPECT_EQ(KavrinConvert::ToEnum<Mode>("Fee_Info"), Mode::FeeInfo);
    // Only the first character and those after '_' are changed; the others keep their case.
    // FEE_INFO therefore becomes FEEINFO and not FeeInfo.
    EXPECT_EQ(KavrinConvert::ToEnum<Mode>("FEE_INFO"), Mode::FEEINFO);
    EXPECT_EQ(KavrinConvert::ToEnum<Mode>("none"), Mode::None);
    // The sample supplies only its type: passing None still finds Gap.
    EXPECT_EQ(KavrinConvert::ToEnum("gap", Mode::None).GetEnum<Mode>(), Mode::Gap);
    // Reading the member as a different enumeration type gives nothing instead of reinterpreting
    // its number.
    EXPECT_FALSE(KavrinConvert::ToEnum("gap", Mode::None).GetEnum<testenum::Other>().has_value());
    EXPECT_THROW(KavrinConvert::ToEnum<Mode>("feeinfo"), ArgumentException);  // lookup is case-sensitive
    EXPECT_THROW(KavrinConvert::ToEnum<Mode>("nope"), ArgumentException);
    EXPECT_THROW(KavrinConvert::ToEnum<Mode>(""), ArgumentException);
    EXPECT_THROW(KavrinConvert::ToEnum("none", 0), ArgumentException);
    // Zero is a member of Other, but the search covers only the type of the sample.
    EXPECT_THROW(KavrinConvert::ToEnum("zero", Mode::None), ArgumentException);
    EXPECT_EQ(KavrinConvert::ToEnum<testenum::Other>("zero"), testenum::Other::Zero);

    EXPECT_EQ(KavrinConvert::FromEnum(Mode::FeeInfo), "fee_info");
    EXPECT_EQ(KavrinConvert::FromEnum(Mode::None), "none");
    // An '_' goes before each upper-case letter after the first, so a run of capitals is split
    // into single letters.
    EXPECT_EQ(KavrinConvert::FromEnum(Mode::FEEINFO), "f_e_e_i_n_f_o");
    EXPECT_EQ(KavrinConvert::FromEnum(EnumMember{&testenum::EnumTypeOf(Mode{}), 7}), "7");
    EXPECT_EQ(KavrinConvert::FromEnum("AbC"), "ab_c");
    EXPECT_EQ(KavrinConvert::FromEnum(""), "");
    // An absent value raises, unlike the empty text above, which gives an empty code.
    EXPECT_THROW(KavrinConvert::FromEnum(DynamicValue()), ArgumentNullException);
    // Converting to a code and back must return the same member, so the two directions have to
    // change together.
    for (Mode mode : {Mode::None, Mode::FeeInfo, Mode::Gap}) {
        EXPECT_EQ(KavrinConvert::ToEnum<Mode>(KavrinConvert::FromEnum(mode)), mode);
    }
}

TEST(KavrinConvertTest, GeneralConversionsReportTheirFailures) {
    EXPECT_THROW(KavrinConvert::ConvertToInt32(DateTime(2024, 1, 5)), InvalidCastException);
    EXPECT_THROW(KavrinConvert::ConvertToInt32(kDbNull), InvalidCastException);
    EXPECT_THROW(KavrinConvert::ConvertToInt32(DynamicValue()), InvalidCastException);
    EXPECT_THROW(KavrinConvert::ConvertToInt32(std::int64_t{1} << 40), OverflowException);
    // The half rounds to the even neighbour 2147483648, one above the largest 32-bit integer, so
    // the range check must follow the rounding.
    EXPECT_THROW(KavrinConvert::ConvertToInt32(2147483647.5), OverflowException);
    // The general conversion accepts white space and a plus sign, both of which the pattern behind
    // ToInt refuses.
    EXPECT_EQ(KavrinConvert::ConvertToInt32(" +12 "), 12);
    EXPECT_EQ(KavrinConvert::ConvertToInt32("-12"), -12);
    EXPECT_THROW(KavrinConvert::ConvertToInt32("+-12"), FormatException);
    // The text is a well-formed integer, so its size is reported as an overflow and not as a
    // format error.
    EXPECT_THROW(KavrinConvert::ConvertToInt32("9999999999"), OverflowException);
    EXPECT_THROW(KavrinConvert::ConvertToBool("1"), FormatException);
    EXPECT_THROW(KavrinConvert::ConvertToDouble(Object("1")), InvalidCastException);
    EXPECT_THROW(KavrinConvert::ConvertToDecimal(1e30), OverflowException);
    EXPECT_EQ(KavrinConvert::ConvertToText(kDbNull), "");
}

}  // namespace
}  // namespace kavrin
