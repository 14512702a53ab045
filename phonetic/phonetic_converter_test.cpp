#include "phonetic/phonetic_converter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "phonetic/gb2312_test_support.h"
#include "phonetic/phonetic_tables.h"

namespace kavrin::pova::common {
namespace {

using testing::Utf8;

struct Case {
    std::u16string text;
    std::u16string expected;
};

// 中 zhong, 国 guo (level 1); 亍 chu (level 2, first); 齄 zha (level 2, last); 啊 a (first of
// level 1), 座 zuo (last of level 1); 女 nv, 略 lve (ü written v); 丂 is GBK, not GB2312.
TEST(ToSpellingTest, RunsSyllablesTogetherAndCopiesTheRest) {
    const Case cases[] = {
        {u"", u""},
        {u"abc 123, \u3001\uFF01", u"abc 123, \u3001\uFF01"},  // nothing Chinese: unchanged
        {u"\u4E2D\u56FD", u"zhongguo"},
        {u"a\u4E2Db", u"azhongb"},
        {u"\u554A\u5EA7\u4E8D\u9F44", u"azuochuzha"},  // both ends of both levels
        {u"\u5973\u7565", u"nvlve"},
        {u"\u4E2D\u4E02\u56FD", u"zhong?guo"},  // not in the code page: the substitute
        {u"\u20AC", u"?"},
        {u"x\U00020000y", u"x?y"},  // beyond the BMP: one substitute
        {u"\xD800", u"?"},
    };
    for (const Case& c : cases) EXPECT_EQ(PhoneticConverter::ToSpelling(c.text), c.expected) << Utf8(c.text);
}

TEST(ToSeparatedSpellingTest, PutsASpaceBeforeEachSyllableAndTrims) {
    const Case cases[] = {
        {u"", u""},
        {u"\u4E2D\u56FD", u"zhong guo"},  // no leading separator
        {u"a\u4E2Db", u"a zhongb"},       // nothing between the syllable and the next letter
        {u"  \u4E2D\u3000", u"zhong"},
        {u"\u3000 abc\t\uFEFF", u"abc"},  // not Chinese: only trimmed
        {u" \u3000 ", u""},
        {u"\u4E2D\u4E02\u56FD", u"zhong\u4E02 guo"},  // not in the code page: copied, no error
        {u"x\U00020000y", u"x\U00020000y"},           // two units, each copied
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhoneticConverter::ToSeparatedSpelling(c.text), c.expected) << Utf8(c.text);
}

TEST(ToSpellingWithSeparatorTest, PutsTheSeparatorBeforeEachSyllableAndStripsLeadingOnes) {
    const Case cases[] = {
        {u"", u""},
        {u"\u4E2D\u56FD", u"zhong-guo"},
        {u"a\u4E2Db", u"a-zhongb"},
        {u"--\u4E2D-", u"zhong-"},  // every leading separator goes, trailing ones stay
        {u"- abc -", u" abc -"},
        {u"---", u""},
        {u"\u4E02\u4E2D", u"\u4E02-zhong"},  // not in the code page: copied, no error
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhoneticConverter::ToSpellingWithSeparator(c.text, u'-'), c.expected) << Utf8(c.text);
    }
    EXPECT_EQ(PhoneticConverter::ToSpellingWithSeparator(u"\u4E2D\u56FD", u' '), u"zhong guo");
}

TEST(ToInitialsTest, OneLetterPerCharacterAndTheFirstOfEachRun) {
    const Case cases[] = {
        {u"", u""},
        {u"abc 123!", u"a"},  // one run
        {u"\u4E2D\u56FD", u"zg"},
        {u"\u4E2D \u56FD", u"z g"},
        {u"\u4E2D  \u56FD", u"z g"},  // only the run's first character
        {u"\u4E2D abc\u56FD", u"z g"},
        {u"a\u4E2Db\u56FDc", u"azbgc"},          // a Chinese character ends a run
        {u"\u554A\u5EA7\u4E8D\u9F44", u"azcz"},  // both ends of both levels
        {u"\u4E2D\u4E02\u4E02\u56FD", u"z?g"},   // the substitute is a run of its own
        {u"\U00020000\U00020000", u"?"},
        {u"\u534E\u590F\u7535\u4FE1", u"hxdx"},
    };
    for (const Case& c : cases) EXPECT_EQ(PhoneticConverter::ToInitials(c.text), c.expected) << Utf8(c.text);
}

TEST(ToInitialsTest, BoundaryCharactersGiveTheirOwnLetters) {
    const auto& tables = PhoneticConverter::Tables();
    std::u16string boundaries;
    std::u16string letters;
    for (std::size_t k = 0; k < 23; ++k) {
        boundaries += tables.InitialBoundaryCharacters()[k];
        letters += tables.InitialLetters()[k];
    }
    EXPECT_EQ(PhoneticConverter::ToInitials(boundaries), letters);
    // After the last boundary (匝 za): 做 zuo, 座 zuo; between 七 qi and 蚺 ran: 群 qun.
    EXPECT_EQ(PhoneticConverter::ToInitials(u"\u505A\u5EA7\u7FA4"), u"zzq");
}

TEST(Utf8FormsTest, ConvertAroundTheUtf16Forms) {
    EXPECT_EQ(PhoneticConverter::ToSpelling(std::string_view("\xE4\xB8\xAD\xE5\x9B\xBD"
                                                             "abc")),
              "zhongguoabc");
    EXPECT_EQ(PhoneticConverter::ToSeparatedSpelling(std::string_view("\xE4\xB8\xAD\xE5\x9B\xBD")),
              "zhong guo");
    EXPECT_EQ(PhoneticConverter::ToSpellingWithSeparator(std::string_view("\xE4\xB8\xAD\xE5\x9B\xBD"), u'_'),
              "zhong_guo");
    EXPECT_EQ(PhoneticConverter::ToInitials(std::string_view("\xE4\xB8\xAD \xE5\x9B\xBD")), "z g");
    // Ill-formed UTF-8 becomes U+FFFD, which the code page cannot hold.
    EXPECT_EQ(PhoneticConverter::ToSpelling(std::string_view("\xFF\xE4\xB8\xAD")), "?zhong");
    EXPECT_EQ(PhoneticConverter::ToSeparatedSpelling(std::string_view("\xFF\xE4\xB8\xAD")),
              "\xEF\xBF\xBD zhong");
}

// Threads that make their first conversion calls together: the tables are built once (under
// ctest each test runs in a process of its own, so this is the process's first use) and then
// shared read-only, and every thread gets the same results.
TEST(PhoneticConverterThreadsTest, ConcurrentConversionsAgree) {
    std::u16string text;
    for (const auto& c : testing::GbLevel(true)) text.push_back(c.unit);
    text += u" abc \u4E2D\u56FD";
    std::atomic<bool> go{false};
    std::vector<std::u16string> spellings(4), initials(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            for (int round = 0; round < 3; ++round) {
                spellings[i] = PhoneticConverter::ToSeparatedSpelling(text);
                initials[i] = PhoneticConverter::ToInitials(text);
            }
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        EXPECT_EQ(spellings[i], PhoneticConverter::ToSeparatedSpelling(text)) << i;
        EXPECT_EQ(initials[i], PhoneticConverter::ToInitials(text)) << i;
    }
    EXPECT_EQ(initials[0].size(), 3008u + 3u);  // a letter each, the space of " abc ", 中国
}

}  // namespace
}  // namespace kavrin::pova::common
