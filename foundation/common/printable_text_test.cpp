/*
 * Compares raw input with its escaped form, covering named escapes, hexadecimal ones and text that
 * must stay as it is.
 */
#include "foundation/common/printable_text.h"

#include <gtest/gtest.h>

namespace kavrin {
namespace {

TEST(PrintableTextTest, ControlCharactersBecomeVisibleEscapes) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    // The row with a zero byte needs an explicit length, or the view would end at "a". The "31m"
    // row splits its literal because a hexadecimal escape would otherwise take in the digits that
    // follow.
    const Case cases[] = {
        {"550 No such file", "550 No such file"},
        {"ok\r\n2024-01-01 INFO forged line", "ok\\r\\n2024-01-01 INFO forged line"},
        {std::string_view("a\0b", 3), "a\\0b"},
        {"\x1B[2Jcleared\x7F", "\\x1B[2Jcleared\\x7F"},
        {"tab\there", "tab\\there"},
        {"\xC2\x9B"
         "31m",
         "\\u009B31m"},                                            // the one-character CSI of C1
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文 stays
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},                // ill-formed: U+FFFD
    };
    for (const Case& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace kavrin
