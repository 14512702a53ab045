/*
 * Pins down the UTF-8 helpers that decode, encode, count, index, cut and pad text in code points
 * instead of bytes. Most cases use kMixed, whose four characters start at bytes 0, 1, 3 and 6 and
 * fill 10 bytes, so a mix-up of bytes and code points shows at once.
 */
#include "foundation/common/utf8.h"

#include <gtest/gtest.h>

namespace kavrin::utf8 {
namespace {

// "a", "é" (2 bytes), "中" (3 bytes), "😀" (4 bytes)
constexpr std::string_view kMixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";

TEST(Utf8Test, DecodesEverySequenceLength) {
    EXPECT_EQ(Decode(kMixed), (std::u32string{U'a', U'\u00E9', U'\u4E2D', U'\U0001F600'}));
    EXPECT_EQ(Encode(Decode(kMixed)), kMixed);
    EXPECT_EQ(Length(kMixed), 4u);
    EXPECT_TRUE(IsValid(kMixed));
}

// Each ill-formed byte is one U+FFFD; counting and sanitising agree on that.
TEST(Utf8Test, IllFormedBytesCountAsOneReplacementEach) {
    struct Case {
        std::string_view name;
        std::string_view bytes;
        std::size_t length;
    };
    // Some literals are split because a hex escape takes every hex digit that follows: written in
    // one piece, the "b" after 80 would become part of the escape.
    const Case cases[] = {
        {"stray continuation",
         "a\x80"
         "b",
         3},
        {"sequence cut short at the end", "a\xE4\xB8", 3},
        {"sequence cut short by ASCII",
         "\xE4"
         "b",
         2},
        {"overlong slash", "\xC0\xAF", 2},
        {"surrogate", "\xED\xA0\x80", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"invalid lead byte", "\xFF", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IsValid(c.bytes));
        EXPECT_EQ(Length(c.bytes), c.length);
        // Sanitising changes the byte size but not the count: "a", 80, "b" grows from 3 bytes to 5
        // and still has 3 code points.
        const std::string clean = Sanitize(c.bytes);
        EXPECT_TRUE(IsValid(clean));
        EXPECT_EQ(Length(clean), c.length);
    }
    EXPECT_EQ(Sanitize("a\x80"
                       "b"),
              "a\xEF\xBF\xBD"
              "b");
    // A real U+FFFD in the text is well-formed.
    EXPECT_TRUE(IsValid("\xEF\xBF\xBD"));
}

TEST(Utf8Test, IndexingCountsCodePoints) {
    // An index at or past the end gives the byte size, 10, and a byte offset past the end gives
    // the code-point count, 4.
    EXPECT_EQ(ByteOffset(kMixed, 0), 0u);
    EXPECT_EQ(ByteOffset(kMixed, 2), 3u);
    EXPECT_EQ(ByteOffset(kMixed, 4), kMixed.size());
    EXPECT_EQ(ByteOffset(kMixed, 99), kMixed.size());
    EXPECT_EQ(IndexOfByte(kMixed, 4), 2u);  // inside "中"
    EXPECT_EQ(IndexOfByte(kMixed, 99), 4u);
    EXPECT_EQ(At(kMixed, 2), U'\u4E2D');
    EXPECT_EQ(At(kMixed, 4), kReplacementChar);
    EXPECT_EQ(At("", 0), kReplacementChar);
}

TEST(Utf8Test, CutsNeverSplitACodePoint) {
    EXPECT_EQ(Substring(kMixed, 1, 2), "\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(Substring(kMixed, 2), "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(Substring(kMixed, 9, 1), "");
    EXPECT_EQ(Left(kMixed, 3), "a\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(Left(kMixed, 10), kMixed);

    // Byte budgets for fixed-width fields: 1..5 bytes all end before or after "中", never inside.
    const std::string_view expected[] = {
        "", "a", "a", "a\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9\xE4\xB8\xAD"};
    // The budget is the index into expected. With 5 bytes the result stops at 3, since the next
    // character would need bytes up to 6; a budget of 6 takes it in.
    for (std::size_t max = 0; max < std::size(expected); ++max) {
        SCOPED_TRACE(max);
        EXPECT_EQ(TruncateBytes(kMixed, max), expected[max]);
    }
    EXPECT_EQ(TruncateBytes(kMixed, 100), kMixed);
}

TEST(Utf8Test, PadsToAWidthInCodePoints) {
    // Width counts code points, so a three-byte character padded to 3 gets two spaces. A text that
    // is already wide enough comes back uncut.
    EXPECT_EQ(PadLeft("\xE4\xB8\xAD", 3), "  \xE4\xB8\xAD");
    EXPECT_EQ(PadRight("ab", 4, U'\u4E2D'), "ab\xE4\xB8\xAD\xE4\xB8\xAD");
    EXPECT_EQ(PadLeft("abc", 2), "abc");
    EXPECT_EQ(PadRight("", 0), "");
}

TEST(Utf8Test, EncodingRefusesValuesThatAreNoCharacter) {
    // The casts are needed because a character literal cannot name a surrogate or a value above
    // U+10FFFF. U+FFFF below is a noncharacter but still encodes as itself.
    EXPECT_EQ(Encode(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(Encode(char32_t{0x110000}), "\xEF\xBF\xBD");
    EXPECT_EQ(Encode(U'\u07FF'), "\xDF\xBF");
    EXPECT_EQ(Encode(U'\uFFFF'), "\xEF\xBF\xBF");
    EXPECT_EQ(Encode(U'\U0010FFFF'), "\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace kavrin::utf8
