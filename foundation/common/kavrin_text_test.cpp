/*
 * Pins down the results of the static text helpers, mostly with tables of inputs and expected
 * outputs that one loop runs through. A scoped trace or a streamed message names the failing row,
 * and EXPECT macros let the remaining rows run. Much of the non-ASCII input is spelled as raw
 * UTF-8 bytes, which shows where a helper works on bytes and where on code points. The tests share
 * only constants, so their order does not matter.
 */
#include "foundation/common/kavrin_text.h"

#include <memory>

#include <gtest/gtest.h>

#include "foundation/common/errors.h"

namespace kavrin {
namespace {

constexpr std::string_view kZhong = "\xE4\xB8\xAD";  // 中, U+4E2D

TEST(KavrinTextTest, RepeatsCharactersAndTexts) {
    EXPECT_EQ(KavrinText::Repeat(U'0', 3), "000");
    // A character of three bytes is repeated whole, so a count of 2 gives six bytes.
    EXPECT_EQ(KavrinText::Repeat(U'\u4E2D', 2), std::string(kZhong) + std::string(kZhong));
    EXPECT_EQ(KavrinText::Repeat(U'x', 0), "");
    EXPECT_EQ(KavrinText::Repeat(U'x', -4), "");
    EXPECT_EQ(KavrinText::RepeatText("ab", 3), "ababab");
    EXPECT_EQ(KavrinText::RepeatText("ab", -1), "");
    EXPECT_EQ(KavrinText::Spaces(2), "  ");
}

TEST(KavrinTextTest, IsIntegerAcceptsExactlyThe32BitIntegers) {
    struct Case {
        std::string_view text;
        bool integer;
    };
    // Both limits are tested from either side: 2147483647 passes and 2147483648 does not. Leading
    // zeros do not count towards the size, so a long run of digits worth 12 still passes.
    const Case cases[] = {
        {"0", true},
        {"-17", true},
        {"+17", true},
        {"  42\t", true},
        {"\n-5\r", true},
        {"2147483647", true},
        {"-2147483648", true},
        {"000000000000012", true},
        {"2147483648", false},
        {"-2147483649", false},
        {"99999999999999999999", false},
        {"", false},
        {"   ", false},
        {"-", false},
        {"+-1", false},
        {"1.0", false},
        {"1e3", false},
        {"12a", false},
        {"1 2", false},
        {"0x10", false},
        {"\xEF\xBC\x91", false},  // full-width digit one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(KavrinText::IsInteger(c.text), c.integer);
    }
}

TEST(KavrinTextTest, SqlLiteralsDoubleApostrophesAndStandForNull) {
    EXPECT_EQ(KavrinText::QuoteSql("O'Brien's"), "'O''Brien''s'");
    EXPECT_EQ(KavrinText::QuoteSql(""), "''");

    EXPECT_EQ(KavrinText::SqlValue("it's"), "'it''s'");
    EXPECT_EQ(KavrinText::SqlValue(DynamicValue()), "''");
    EXPECT_EQ(KavrinText::SqlValue(kDbNull), "''");
    EXPECT_EQ(KavrinText::SqlValue(DynamicValue(), std::nullopt), "NULL");
    EXPECT_EQ(KavrinText::SqlValue(kDbNull, std::nullopt), "NULL");
    EXPECT_EQ(KavrinText::SqlValue(kDbNull, "n/a"), "'n/a'");
    // The fallback plays no part once there is a text.
    EXPECT_EQ(KavrinText::SqlValue("x", std::nullopt), "'x'");
    // Numbers and flags are not converted to text; they raise with and without a fallback.
    EXPECT_THROW(KavrinText::SqlValue(42), InvalidCastException);
    EXPECT_THROW(KavrinText::SqlValue(true, std::nullopt), InvalidCastException);
}

class Thrower : public DynamicObject {
public:
    // Throws whenever its text is asked for, so FlagTextOf must contain the exception to give "0"
    // for it.
    std::string ToString() const override { throw std::runtime_error("no text"); }
};

TEST(KavrinTextTest, FlagTextsReadOnlyTheWordsTrueAndFalse) {
    EXPECT_EQ(KavrinText::FlagText(true), "1");
    EXPECT_EQ(KavrinText::FlagText(false), "0");
    struct Case {
        DynamicValue value;
        std::string_view text;
    };
    // The text "1" and the number 1 both give "0", because only the words count. The output of
    // FlagText therefore does not read back as a flag: true becomes "1", and "1" becomes "0".
    const Case cases[] = {
        {true, "1"},
        {false, "0"},
        {"true", "1"},
        {" TRUE ", "1"},
        {"False", "0"},
        {"1", "0"},
        {1, "0"},
        {"yes", "0"},
        {DynamicValue(), "0"},
        {kDbNull, "0"},
        {DynamicValue(std::make_shared<Thrower>()), "0"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The row is named by its index, since the last value has no text form that could be
        // printed.
        SCOPED_TRACE(i);
        EXPECT_EQ(KavrinText::FlagTextOf(cases[i].value), cases[i].text);
    }
}

TEST(KavrinTextTest, TextOfGivesEmptyForNullLikeValues) {
    EXPECT_EQ(KavrinText::TextOf(DynamicValue()), "");
    EXPECT_EQ(KavrinText::TextOf(kDbNull), "");
    EXPECT_EQ(KavrinText::TextOf("abc"), "abc");
    EXPECT_EQ(KavrinText::TextOf(-7), "-7");
    // The text form of a flag is capitalised; FlagTextOf ignores letter case and so can read such
    // a word.
    EXPECT_EQ(KavrinText::TextOf(true), "True");
}

TEST(KavrinTextTest, CountsNonOverlappingOccurrences) {
    struct Case {
        std::string_view part;
        std::string_view text;
        int count;
    };
    // In "aaaa" the matches start at 0 and 2; in "aaa" the match at 0 uses up two letters and the
    // one left is too short. The last row shows that the search compares bytes: a lone
    // continuation byte is found once inside each of the two characters.
    const Case cases[] = {
        {"aa", "aaaa", 2},
        {"aa", "aaa", 1},
        {"a", "banana", 3},
        {"x", "banana", 0},
        {"", "banana", 0},
        {"ab", "", 0},
        {"\xB8", "\xE4\xB8\xAD\xE4\xB8\xAD", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " in " + std::string(c.text));
        EXPECT_EQ(KavrinText::CountOccurrences(c.part, c.text), c.count);
    }
}

TEST(KavrinTextTest, SplitKeepsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(KavrinText::SplitByText("a,,b", ","), (Pieces{"a", "", "b"}));
    EXPECT_EQ(KavrinText::SplitByText("abc", ","), (Pieces{"abc"}));
    EXPECT_EQ(KavrinText::SplitByText("a,", ","), (Pieces{"a", ""}));
    // An empty text gives one empty piece, not an empty list.
    EXPECT_EQ(KavrinText::SplitByText("", ","), (Pieces{""}));
    EXPECT_EQ(KavrinText::SplitByText("1<>2<><>3", "<>"), (Pieces{"1", "2", "", "3"}));
    // The leftmost match wins: "aa" at offset 0 leaves an empty piece before it and "a" after it.
    EXPECT_EQ(KavrinText::SplitByText("aaa", "aa"), (Pieces{"", "a"}));
    EXPECT_THROW(KavrinText::SplitByText("abc", ""), ArgumentException);
}

TEST(KavrinTextTest, HtmlConversionEscapesBracketsBreaksAndSpaces) {
    EXPECT_EQ(KavrinText::ToHtml("a < b > c"), "a&nbsp;&lt;&nbsp;b&nbsp;&gt;&nbsp;c");
    // CR LF, LF CR, a lone CR and a lone LF each make one break, so five lines give four breaks.
    EXPECT_EQ(KavrinText::ToHtml("1\r\n2\n\r3\r4\n5"), "1<br>2<br>3<br>4<br>5");
    // CR LF LF is one CR LF pair and one LF; LF LF CR is LF and an LF CR pair.
    EXPECT_EQ(KavrinText::ToHtml("a\r\n\nb\n\n\rc"), "a<br><br>b<br><br>c");
    // An ampersand passes through unescaped.
    EXPECT_EQ(KavrinText::ToHtml("R&D"), "R&D");

    EXPECT_EQ(KavrinText::FromHtml("a&nbsp;&lt;b&gt;<br>c"), "a <b>\nc");
    // The round trip does not keep the kind of line break: CR LF becomes one <br>, which comes
    // back as LF.
    EXPECT_EQ(KavrinText::FromHtml(KavrinText::ToHtml("x < y\r\nz")), "x < y\nz");
    EXPECT_EQ(KavrinText::FromHtml("&amp;lt;"), "&amp;lt;");
}

TEST(KavrinTextTest, DisplayWidthCountsWideCharactersTwice) {
    // Two narrow letters and one wide character: 1 + 1 + 2 = 4.
    EXPECT_EQ(KavrinText::DisplayWidth(std::string("ab") + std::string(kZhong)), 4);
    EXPECT_EQ(KavrinText::DisplayWidth(""), 0);
    // U+4DBC (19900) is narrow, U+4DBD is wide; a character beyond the BMP is one wide character.
    EXPECT_EQ(KavrinText::DisplayWidth("\xE4\xB6\xBC"), 1);
    EXPECT_EQ(KavrinText::DisplayWidth("\xE4\xB6\xBD"), 2);
    EXPECT_EQ(KavrinText::DisplayWidth("\xF0\x9F\x98\x80"), 2);

    EXPECT_FALSE(KavrinText::IsWideChar(char32_t{19900}));
    EXPECT_TRUE(KavrinText::IsWideChar(char32_t{19901}));
    EXPECT_FALSE(KavrinText::IsWideChar(U'a'));
}

TEST(KavrinTextTest, TrimTakesUnicodeWhiteSpaceOffBothEnds) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // White space inside the text stays, the full-width space included. U+200B, the zero-width
    // space, does not count as white space and is kept even at the start.
    for (const Case& c :
         {Case{"", ""}, Case{" \t\r\n", ""}, Case{"\u3000\u3000", ""}, Case{"\u00A0\u2003\u2028", ""},
          Case{"\u3000意见\u3000", "意见"}, Case{" 套餐　怎么改\n", "套餐　怎么改"}, Case{"abc", "abc"},
          Case{"\u200B零宽", "\u200B零宽"}}) {
        EXPECT_EQ(KavrinText::Trim(c.text), c.trimmed) << c.text;
    }
}

TEST(KavrinTextTest, AsciiLettersAreExactlyAToZInBothCases) {
    for (char32_t c : {U'A', U'Z', U'a', U'z', U'm'})
        EXPECT_TRUE(KavrinText::IsAsciiLetter(c)) << static_cast<unsigned>(c);
    // The first four are the direct neighbours of the ranges A to Z and a to z, so a bound that is
    // off by one fails here.
    for (char32_t c : {U'@', U'[', U'`', U'{', U'0', U'\u00E9', U'\u4E2D'}) {
        EXPECT_FALSE(KavrinText::IsAsciiLetter(c)) << static_cast<unsigned>(c);
    }
}

TEST(KavrinTextTest, ValueOfFindsAKeyAtTheStartOfAnItem) {
    struct Case {
        std::string_view text;
        std::string_view key;
        std::string_view value;
    };
    // A value runs from the first '=' after the key to the next ';', so "name=x=y" gives "x=y". A
    // key with an empty value and a missing key both give the empty text, and the result cannot
    // tell them apart.
    const Case cases[] = {
        {"a=1;b=2;c=3", "b", "2"},
        {"a=1;b=2;c=3", "a", "1"},
        {"a=1;b=2;c=3", "c", "3"},
        {"a=1;b=2", "d", ""},
        {"a=;b=2", "a", ""},
        {"name=x=y;n=1", "name", "x=y"},
        // A key that only ends another key is not that key.
        {"userid=7;id=3", "id", "3"},
        {"userid=7", "id", ""},
        {"", "a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::string(c.text));
        EXPECT_EQ(KavrinText::ValueOf(c.text, c.key), c.value);
    }
}

}  // namespace
}  // namespace kavrin
