/*
 * Checks that case conversion and comparison touch ASCII letters alone, at the edges of the letter
 * ranges and on UTF-8 text.
 */
#include "foundation/common/ascii.h"

#include <gtest/gtest.h>

namespace kavrin::ascii {
namespace {

TEST(AsciiTest, OnlyAsciiLettersChangeCase) {
    // '@' and '[' border 'A' to 'Z', '`' and '{' border 'a' to 'z': a range one too wide would
    // change them.
    EXPECT_EQ(ToLower("RETR Abc-09_@[`{"), "retr abc-09_@[`{");
    EXPECT_EQ(ToUpper("retr Abc-09_@[`{"), "RETR ABC-09_@[`{");
    EXPECT_EQ(ToLower("ÄÉ中文"), "ÄÉ中文") << "UTF-8 bytes stay as they are";
    EXPECT_EQ(ToUpper("äé"), "äé");
}

TEST(AsciiTest, EqualsIgnoreCaseComparesLettersOnly) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    // '@' and '`' differ by 32, as the two cases of a letter do, yet must not match.
    const Case cases[] = {
        {"True", "tRUE", true}, {"", "", true},        {"granted", "granted ", false},
        {"@", "`", false},      {"[", "{", false},     {"Ä", "ä", false},
        {"utf8", "UTF8", true}, {"abc", "abd", false}, {std::string_view("a\0b", 3), "a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    static_assert(EqualsIgnoreCase("Complete", "COMPLETE"));
}

}  // namespace
}  // namespace kavrin::ascii
