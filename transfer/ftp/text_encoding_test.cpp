/*
 * Checks both directions of the text encoding against one table: each input has its expected UTF-8
 * and ASCII form, and encoding and decoding must both produce it. Comparing whole results also
 * proves that damaged input is replaced and not dropped.
 */
#include "transfer/ftp/text_encoding.h"
#include "testsupport/test_files.h"

#include <gtest/gtest.h>

namespace kavrin::net::ftp {
namespace {

using testsupport::BytesOf;

TEST(TextEncodingTest, WellFormedOutputWhateverTheInput) {
    struct {
        std::string_view input;
        std::string_view utf8;
        std::string_view ascii;
    } const cases[] = {
        {"PASV", "PASV", "PASV"},
        {"\xE6\x95\xB0\xE6\x8D\xAE", "\xE6\x95\xB0\xE6\x8D\xAE", "??"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf?"},
        {"\xF0\x9F\x93\x81 dir", "\xF0\x9F\x93\x81 dir", "? dir"},
        // Ill-formed: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
        {"a\x80z", "a\xEF\xBF\xBDz", "a?z"},
        {"a\xE6\x95", "a\xEF\xBF\xBD\xEF\xBF\xBD", "a??"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "??"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "???"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextEncoding::Utf8().GetBytes(c.input), BytesOf(c.utf8)) << c.input;
        EXPECT_EQ(TextEncoding::Ascii().GetBytes(c.input), BytesOf(c.ascii)) << c.input;
        const std::vector<std::uint8_t> raw = BytesOf(c.input);
        EXPECT_EQ(TextEncoding::Utf8().GetString(raw), c.utf8) << c.input;
        EXPECT_EQ(TextEncoding::Ascii().GetString(raw), c.ascii) << c.input;
    }
    // A default-constructed encoding must equal the UTF-8 one, as sessions start with it.
    EXPECT_EQ(TextEncoding(), TextEncoding::Utf8());
    EXPECT_NE(TextEncoding::Ascii(), TextEncoding::Utf8());
}

}  // namespace
}  // namespace kavrin::net::ftp
