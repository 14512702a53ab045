#include "phonetic/code_page_encoding.h"

#include <gtest/gtest.h>

#include "foundation/common/errors.h"
#include "phonetic/gb2312_test_support.h"

namespace kavrin::pova::common {
namespace {

using testing::GbCharacter;
using testing::GbLevel;

const CodePageEncoding& Gb2312() {
    static const CodePageEncoding encoding("GB2312");
    return encoding;
}

TEST(CodePageEncodingTest, UnknownNameIsAnArgumentError) {
    EXPECT_THROW(CodePageEncoding("NO-SUCH-CODE-PAGE"), kavrin::ArgumentException);
}

TEST(CodePageEncodingTest, FormsOfSingleAndDoubleByteCharacters) {
    struct Case {
        char16_t unit;
        std::uint16_t form;
    };
    const Case cases[] = {
        {u'A', 0x41},
        {u'?', 0x3F},
        {u'\0', 0x00},
        {u'\u554A', 0xB0A1},                       // first of level 1
        {u'\u5EA7', 0xD7F9},                       // last of level 1
        {u'\u4E8D', 0xD8A1},                       // first of level 2
        {u'\u9F44', 0xF7FE},                       // last of level 2
        {u'\u3001', 0xA1A2},                       // a symbol row below the characters
        {u'\u4E02', CodePageEncoding::kUnmapped},  // a GBK character: not GB2312
        {u'\u20AC', CodePageEncoding::kUnmapped},
        {u'\xD840', CodePageEncoding::kUnmapped},  // surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gb2312().Form(c.unit), c.form) << std::hex << static_cast<int>(c.unit);
}

// Every character of both levels encodes to the byte pair that decodes to it, so the character
// code computed from the form is the character's place in the code page.
TEST(CodePageEncodingTest, EveryChineseCharacterHasItsOwnBytePair) {
    for (bool levelTwo : {false, true}) {
        for (const GbCharacter& c : GbLevel(levelTwo))
            ASSERT_EQ(Gb2312().Form(c.unit), c.form) << std::hex << c.form;
    }
}

TEST(CodePageEncodingTest, RoundTripReplacesWhatTheCodePageCannotHold) {
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"", u""},
        {u"abc \u4E2D\u56FD\u3002", u"abc \u4E2D\u56FD\u3002"},  // ASCII, level 1, punctuation
        {u"\u00E9\u00FC", u"\u00E9\u00FC"},                      // pinyin letters are in the code page
        {u"a\u4E02b", u"a?b"},                                   // GBK-only character
        {u"\u20AC", u"?"},
        {u"\U00020000x", u"?x"},   // beyond the BMP: one substitute for the pair
        {u"\xD800x", u"?x"},       // lone lead surrogate
        {u"x\xDC00", u"x?"},       // lone trail surrogate
        {u"\xDC00\xD800", u"??"},  // reversed pair: two lone surrogates
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gb2312().RoundTrip(c.text), c.expected) << testing::Utf8(c.text);
    }
}

}  // namespace
}  // namespace kavrin::pova::common
