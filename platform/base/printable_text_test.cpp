#include "platform/base/printable_text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PrintableTextTest, ControlCharactersBecomeVisibleEscapes) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const Case cases[] = {
        {"550 No such file", "550 No such file"},
        {"ok\r\n2024-01-01 INFO forged line", "ok\\r\\n2024-01-01 INFO forged line"},
        {std::string_view("a\0b", 3), "a\\0b"},
        {"\x1B[2Jcleared\x7F", "\\x1B[2Jcleared\\x7F"},
        {"tab\there", "tab\\there"},
        {"\x07\x08"
         "bell and back",
         "\\x07\\x08bell and back"},
        {"\xC2\x9B"
         "31m",
         "\\u009B31m"},                                            // the one-character CSI of C1
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文 stays
        // Continuation bytes 0x80 to 0x9F inside a character are no C1 controls: 一 丁 stay whole.
        {"\xE4\xB8\x80\xE4\xB8\x81", "\xE4\xB8\x80\xE4\xB8\x81"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},  // ill-formed: U+FFFD
    };
    for (const Case& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace platform
