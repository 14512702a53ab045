/*
 * Runs the UTF-8 validity test and the XML text check over every path that SupportedCheckPaths
 * reports. One test slides a table of byte sequences with known verdicts through longer texts. The
 * other builds random texts and asks only for agreement, between each path and the scalar one and
 * between IsValid and a decode and encode round trip. The table thus pins the right answers, and
 * the random texts look for combinations it does not list.
 */
#include "foundation/common/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kavrin::utf8 {
namespace {

// The two verdicts are separate because a well-formed character can still be forbidden in XML: NUL
// is valid UTF-8 but gives ForbiddenChar. Ill-formed bytes fail both checks.
struct Expected {
    const char* what;
    // A std::string keeps its own length, so the NUL row really holds one byte; a plain C string
    // would end before it.
    std::string bytes;
    XmlTextCheck xml;  // what the XML check says
    bool validUtf8;    // what the UTF-8 check says
};

// Many rows sit on either side of a limit: F4 8F BF BF is the last code point, U+10FFFF, and F4 90
// 80 80 is the first one beyond it.
const Expected kSequences[] = {
    {"ASCII", "plain", XmlTextCheck::Ok, true},
    {"tab, LF, CR", "\t\n\r", XmlTextCheck::Ok, true},
    {"two-byte", "\xC3\xA9", XmlTextCheck::Ok, true},
    {"three-byte", "\xE4\xB8\xAD", XmlTextCheck::Ok, true},
    {"four-byte", "\xF0\x9F\x98\x80", XmlTextCheck::Ok, true},
    {"largest", "\xF4\x8F\xBF\xBF", XmlTextCheck::Ok, true},
    {"U+FFFD", "\xEF\xBF\xBD", XmlTextCheck::Ok, true},
    {"NUL", std::string("\0", 1), XmlTextCheck::ForbiddenChar, true},
    {"bell", "\x07", XmlTextCheck::ForbiddenChar, true},
    {"unit separator", "\x1F", XmlTextCheck::ForbiddenChar, true},
    {"U+FFFE", "\xEF\xBF\xBE", XmlTextCheck::ForbiddenChar, true},
    {"U+FFFF", "\xEF\xBF\xBF", XmlTextCheck::ForbiddenChar, true},
    {"stray continuation", "\x80", XmlTextCheck::InvalidUtf8, false},
    {"overlong two-byte", "\xC1\xBF", XmlTextCheck::InvalidUtf8, false},
    {"overlong three-byte", "\xE0\x9F\xBF", XmlTextCheck::InvalidUtf8, false},
    {"overlong four-byte", "\xF0\x8F\xBF\xBF", XmlTextCheck::InvalidUtf8, false},
    {"surrogate", "\xED\xA0\x80", XmlTextCheck::InvalidUtf8, false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", XmlTextCheck::InvalidUtf8, false},
    {"F5 lead", "\xF5\x80\x80\x80", XmlTextCheck::InvalidUtf8, false},
    {"FF byte", "\xFF", XmlTextCheck::InvalidUtf8, false},
    {"lead then ASCII", "\xE4\xB8x", XmlTextCheck::InvalidUtf8, false},
    {"extra continuation", "\xC3\xA9\xA9", XmlTextCheck::InvalidUtf8, false},
};

// Every sequence at every offset of a text long enough for the block-wise path, so that it
// starts, ends and straddles block boundaries, and also cut off at the very end.
TEST(Utf8CheckTest, TextChecksClassifyEverySequenceAnywhere) {
    for (CheckPath path : SupportedCheckPaths()) {
        SCOPED_TRACE(static_cast<int>(path));
        auto xml = [path](std::string_view text) { return CheckXmlText(text, path); };
        auto valid = [path](std::string_view text) { return IsValid(text, path); };
        for (const Expected& e : kSequences) {
            SCOPED_TRACE(e.what);
            // The filler is 80 bytes in all, so the sequence moves while the text length stays the
            // same. At offset 63 a three-byte sequence fills bytes 63 to 65 and so crosses the
            // multiple of 64.
            for (std::size_t offset = 0; offset < 80; ++offset) {
                std::string text = std::string(offset, 'a') + e.bytes + std::string(80 - offset, 'b');
                EXPECT_EQ(xml(text).check, e.xml) << offset;
                EXPECT_EQ(valid(text), e.validUtf8) << offset;
                // Here nothing follows the sequence, so a check has to judge it from the end of
                // the text alone.
                std::string atEnd = std::string(64 + offset, 'a') + e.bytes;
                EXPECT_EQ(xml(atEnd).check, e.xml) << offset;
                // In a valid row a first byte of C2 or more leads a multi-byte character, so
                // dropping the last byte leaves it incomplete; an ASCII row would stay
                // well-formed. The cast matters because a signed char would make such bytes
                // negative. The U+FFFE row turns from ForbiddenChar into InvalidUtf8 when cut.
                if (e.validUtf8 && static_cast<unsigned char>(e.bytes[0]) >= 0xC2) {  // a character cut short
                    std::string cut = atEnd.substr(0, atEnd.size() - 1);
                    EXPECT_EQ(xml(cut).check, XmlTextCheck::InvalidUtf8) << offset;
                    EXPECT_FALSE(valid(cut)) << offset;
                }
            }
        }
        // The check also reports which character was forbidden, here after 100 ordinary bytes.
        EXPECT_EQ(xml(std::string(100, 'x') + "\x01").codePoint, 1u);
        EXPECT_EQ(xml(std::string(100, 'x') + "\xEF\xBF\xBE").codePoint, 0xFFFEu);
    }
}

// The block-wise paths must agree with the plain one, and with the decoder, on any input.
TEST(Utf8CheckTest, FastAndPlainChecksAgreeOnRandomText) {
    // The fixed seed gives the same texts on each run, so a round number in a failure message can
    // be reproduced.
    std::mt19937 random(20240611);
    const std::string pieces[] = {"a",
                                  "<",
                                  "\n",
                                  "\t",
                                  "\x01",
                                  "\xC3\xA9",
                                  "\xE4\xB8\xAD",
                                  "\xF0\x9F\x98\x80",
                                  "\xEF\xBF\xBE",
                                  "\x80",
                                  "\xED\xA0\x80",
                                  "\xFF",
                                  "\xE4",
                                  "\xF4\x90"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int length = static_cast<int>(random() % 200);
        bool clean = random() % 2 == 0;  // mostly well-formed texts reach the end of the fast path
        for (int i = 0; i < length; ++i) {
            std::size_t pick = random() % (clean ? 4 : std::size(pieces));
            // A clean round draws 0 to 3, and 3 becomes 6, so the tab is swapped for a three-byte
            // character. Other rounds draw from all the pieces, and neighbours may join: E4, 80,
            // 80 together form one valid character.
            if (clean && pick == 3) pick = 6;
            text += pieces[pick];
        }
        for (CheckPath path : SupportedCheckPaths()) {
            ASSERT_EQ(CheckXmlText(text, path).check, CheckXmlText(text, CheckPath::Scalar).check)
                << round << " path " << static_cast<int>(path);
            ASSERT_EQ(IsValid(text, path), IsValid(text, CheckPath::Scalar)) << round;
        }
        // The code-point decoder, which replaces each ill-formed byte, is an independent judge.
        ASSERT_EQ(IsValid(text), Encode(Decode(text)) == text) << round;
    }
}

}  // namespace
}  // namespace kavrin::utf8
