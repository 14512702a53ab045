/*
 * Checks the built tables against the properties that the lookups and conversions depend on:
 * sizes, ascending start codes, parallel lists, pattern coverage and the collation order of the
 * boundary characters. Most tests read the converter's shared tables through Tables(), while the
 * locale test builds a second set of its own. The expected characters come from GbLevel, which is
 * called with false for level 1 and true for level 2. The fixture compares with a collator made by
 * the same factory as the one inside the tables.
 */
#include "phonetic/phonetic_tables.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <map>
#include <set>

#include "phonetic/gb2312_test_support.h"
#include "phonetic/phonetic_converter.h"

namespace kavrin::pova::common {
namespace {

using testing::GbCharacter;
using testing::GbLevel;
using testing::Utf8;

// The shared set is built by the first call in the process, so whichever test runs first pays for
// it.
const PhoneticTables& Tables() {
    return PhoneticConverter::Tables();
}

// The lower limit matters: all_of is true for an empty text, so only min = 1 rejects a missing
// spelling.
bool IsLowerWord(const std::u16string& text, std::size_t min, std::size_t max) {
    return text.size() >= min && text.size() <= max &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
}

TEST(PhoneticTablesTest, HaveTheirSizesAndParallelEntries) {
    const auto& t = Tables();
    EXPECT_EQ(t.SyllableStartCodes().size(), 396u);
    EXPECT_EQ(t.Syllables().size(), 396u);
    EXPECT_EQ(t.LevelTwoCharacters().size(), 3008u);
    EXPECT_EQ(t.LevelTwoSpellings().size(), 3008u);
    EXPECT_EQ(t.InitialBoundaryCharacters().size(), 23u);
    EXPECT_EQ(t.InitialLetters().size(), 23u);
    EXPECT_EQ(t.CodePage().Name(), "GB2312");
}

TEST(PhoneticTablesTest, SyllableStartCodesAscendThroughLevelOne) {
    const auto& codes = Tables().SyllableStartCodes();
    EXPECT_EQ(codes.front(), -20319);
    // The last group has to start inside level 1, or no level-1 code could ever fall into it.
    EXPECT_LE(codes.back(), -10247);
    // Looks for a neighbouring pair whose first code is not below the second; finding none means
    // strict ascent. FindSpelling needs this order, since it takes the first start it meets, going
    // down, that is not above the code.
    EXPECT_TRUE(std::adjacent_find(codes.begin(), codes.end(), std::greater_equal<>()) == codes.end())
        << "not strictly ascending";
}

TEST(PhoneticTablesTest, SyllablesAreDistinctWithTheShortAndLongOnesInPlace) {
    const auto& syllables = Tables().Syllables();
    std::set<std::u16string> distinct(syllables.begin(), syllables.end());
    EXPECT_EQ(distinct.size(), 396u);
    std::vector<std::size_t> one, six;
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        EXPECT_TRUE(IsLowerWord(syllables[i], 1, 6)) << i << ": " << Utf8(syllables[i]);
        if (syllables[i].size() == 1) one.push_back(i);
        if (syllables[i].size() == 6) six.push_back(i);
    }
    // Fixed positions reveal a shifted list, which sizes alone would not: if one entry before e
    // moved behind it, e would stand at 73 instead of 74.
    EXPECT_EQ(one, (std::vector<std::size_t>{0, 74, 223}));
    EXPECT_EQ(six, (std::vector<std::size_t>{42, 291, 384}));
    EXPECT_EQ(syllables[0], u"a");
    EXPECT_EQ(syllables[74], u"e");
    EXPECT_EQ(syllables[223], u"o");
}

// Each group's first character and the character just before the next group's start have the
// group's syllable; so every character between them has it too.
TEST(PhoneticTablesTest, EveryLevelOneCharacterGetsItsGroupsSyllable) {
    const auto& t = Tables();
    const auto& starts = t.SyllableStartCodes();
    std::map<int, char16_t> byCode;
    for (const GbCharacter& c : GbLevel(false)) byCode[c.Code()] = c.unit;
    ASSERT_EQ(byCode.size(), 3755u);
    for (const auto& [code, unit] : byCode) {
        // A second way to the group, independent of the block search: upper_bound finds the first
        // start above the code, and the group is the one before it. For -20319 that is position 1,
        // so group 0.
        const std::size_t group =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), code) - starts.begin()) -
            1;
        // Undoes CharacterCode: -10247 + 65536 = 55289, which is 0xD7F9.
        const std::u16string* spelling = t.SpellingOf(unit, static_cast<std::uint16_t>(code + 65536));
        ASSERT_NE(spelling, nullptr) << code;
        ASSERT_EQ(*spelling, t.Syllables()[group]) << "code " << code;
    }
    // A start code that belongs to no character would point to a table out of step with the code
    // page.
    for (int start : starts) EXPECT_TRUE(byCode.count(start)) << "group starts on no character: " << start;
    EXPECT_EQ(*t.SpellingOf(byCode.at(-10247), 0xD7F9), t.Syllables()[395]);
}

TEST(PhoneticTablesTest, LevelTwoListsEachCharacterOnceWithASyllable) {
    const auto& t = Tables();
    std::map<char16_t, int> seen;
    for (std::size_t k = 0; k < 3008; ++k) {
        ASSERT_EQ(t.LevelTwoCharacters()[k].size(), 1u) << k;
        ++seen[t.LevelTwoCharacters()[k][0]];
        EXPECT_TRUE(IsLowerWord(t.LevelTwoSpellings()[k], 1, 6))
            << k << ": " << Utf8(t.LevelTwoSpellings()[k]);
    }
    // operator[] adds a missing character with count 0, so an absent one fails here and also makes
    // the size check below too large.
    for (const GbCharacter& c : GbLevel(true)) EXPECT_EQ(seen[c.unit], 1) << std::hex << c.form;
    EXPECT_EQ(seen.size(), 3008u);
    // Most level-2 spellings are level-1 syllables too: one vocabulary.
    std::set<std::u16string> syllables(t.Syllables().begin(), t.Syllables().end());
    std::set<std::u16string> others;
    for (const auto& spelling : t.LevelTwoSpellings()) {
        if (!syllables.count(spelling)) others.insert(spelling);
    }
    // The limit counts distinct spellings, not characters, so several characters sharing one rare
    // syllable use up a single place.
    EXPECT_LE(others.size(), 10u);
}

TEST(PhoneticTablesTest, PatternMatchesBothLevelsAndNoSingleByteCharacter) {
    const auto& t = Tables();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(t.ChinesePattern().matcher(status));
    ASSERT_TRUE(U_SUCCESS(status));
    // Asks the pattern itself, so that the precomputed answers behind IsChinese are compared with
    // their source.
    auto matches = [&](char16_t unit) {
        const icu::UnicodeString text(static_cast<UChar>(unit));
        matcher->reset(text);
        return static_cast<bool>(matcher->find(status));
    };
    // The six units are the two brackets, the two end characters, the hyphen and the plus sign;
    // another length would mean that the escapes did not become single characters.
    EXPECT_EQ(icu::UnicodeString(PhoneticTables::kChinesePatternText).length(), 6);
    for (bool levelTwo : {false, true}) {
        for (const GbCharacter& c : GbLevel(levelTwo)) {
            ASSERT_TRUE(matches(c.unit)) << std::hex << c.form;
            ASSERT_TRUE(t.IsChinese(c.unit)) << std::hex << c.form;
        }
    }
    int singleBytes = 0;
    for (std::uint32_t u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        if (t.CodePage().Form(unit) >= 0x100) continue;  // two bytes, or none
        ++singleBytes;
        // ToInitials throws for a matched character without a two-byte form, so a match here would
        // turn ordinary text into an error.
        ASSERT_FALSE(matches(unit)) << std::hex << u;
        ASSERT_FALSE(t.IsChinese(unit)) << std::hex << u;
    }
    // Shows that the loop really tested something: the ASCII characters alone make 128.
    EXPECT_GE(singleBytes, 128);
    // The round trip puts the substitute in place of what the code page cannot hold; if it
    // matched, ToInitials would throw on such text.
    EXPECT_FALSE(t.IsChinese(CodePageEncoding::kSubstitute));
}

TEST(PhoneticTablesTest, InitialLettersAreTheSyllableInitialsInOrder) {
    const auto& t = Tables();
    std::u16string letters;
    for (const auto& letter : t.InitialLetters()) {
        ASSERT_EQ(letter.size(), 1u);
        letters += letter;
    }
    // i, u and v are absent because no pinyin syllable begins with them, which leaves 23 letters.
    EXPECT_EQ(letters, u"abcdefghjklmnopqrstwxyz");
    // a, e and o are whole syllables as well as initials, so these three letters must equal the
    // entries at 0, 74 and 223.
    EXPECT_EQ(t.InitialLetters()[0], t.Syllables()[0]);
    EXPECT_EQ(t.InitialLetters()[4], t.Syllables()[74]);
    EXPECT_EQ(t.InitialLetters()[13], t.Syllables()[223]);
}

// The boundary characters were chosen for ICU's "zh" collation; checked here against the
// collator that this machine's ICU really has.
class InitialBoundaryTest : public ::testing::Test {
protected:
    // Passes the lengths explicitly; the result is negative, zero or positive as a sorts before,
    // equal to or after b.
    static int Compare(const icu::Collator& collator, const std::u16string& a, const std::u16string& b) {
        UErrorCode status = U_ZERO_ERROR;
        return collator.compare(reinterpret_cast<const UChar*>(a.data()), static_cast<std::int32_t>(a.size()),
                                reinterpret_cast<const UChar*>(b.data()), static_cast<std::int32_t>(b.size()),
                                status);
    }
    std::unique_ptr<icu::Collator> collator_ = CreateInitialsCollator();
};

TEST_F(InitialBoundaryTest, StandInStrictlyAscendingPinyinOrder) {
    const auto& boundaries = Tables().InitialBoundaryCharacters();
    std::vector<std::u16string> sorted = boundaries;
    std::sort(sorted.begin(), sorted.end(),
              [&](const auto& a, const auto& b) { return Compare(*collator_, a, b) < 0; });
    EXPECT_EQ(sorted, boundaries);
    // Sorting could leave two boundaries of equal rank in place unnoticed, so each neighbouring
    // pair is also compared strictly. FindInitial counts boundaries by halving, which is valid
    // only in this order.
    for (std::size_t k = 1; k < boundaries.size(); ++k)
        EXPECT_LT(Compare(*collator_, boundaries[k - 1], boundaries[k]), 0);
    std::set<std::u16string> distinct(boundaries.begin(), boundaries.end());
    EXPECT_EQ(distinct.size(), 23u);
}

TEST_F(InitialBoundaryTest, FirstSortsBeforeEveryOtherCharacterAndEachStartsItsLetter) {
    const auto& t = Tables();
    const auto& boundaries = t.InitialBoundaryCharacters();
    for (bool levelTwo : {false, true}) {
        for (const GbCharacter& c : GbLevel(levelTwo)) {
            const std::u16string text(1, c.unit);
            if (text != boundaries[0]) {
                // With the first boundary below all other characters, FindInitial counts at least
                // one boundary for each of them. Otherwise it could return kNoInitial, and
                // ToInitials would throw.
                ASSERT_GT(Compare(*collator_, text, boundaries[0]), 0) << Utf8(text);
            }
        }
    }
    for (std::size_t k = 0; k < boundaries.size(); ++k) {
        const char16_t unit = boundaries[k][0];
        const std::uint16_t form = t.CodePage().Form(unit);
        const std::u16string* spelling = t.SpellingOf(unit, form);
        ASSERT_NE(spelling, nullptr) << k;
        // Ties the two lists together: the boundary at k must be spelled with letter k, or a whole
        // range of characters would get a wrong initial.
        EXPECT_EQ(spelling->front(), t.InitialLetters()[k][0]) << k << ": " << Utf8(boundaries[k]);
    }
}

// Where ICU reads a character otherwise than the syllable tables, the initial can disagree with
// the spelling; the boundaries are placed so that this stays rare.
TEST_F(InitialBoundaryTest, InitialsAgreeWithSpellingsAlmostEverywhere) {
    int characters = 0;
    std::string disagreeing;
    for (bool levelTwo : {false, true}) {
        for (const GbCharacter& c : GbLevel(levelTwo)) {
            const std::u16string text(1, c.unit);
            ++characters;
            if (PhoneticConverter::ToInitials(text)[0] != PhoneticConverter::ToSpelling(text)[0]) {
                disagreeing += Utf8(text);
            }
        }
    }
    // 3755 characters of level 1 and 3008 of level 2.
    EXPECT_EQ(characters, 6763);
    // Each of these characters takes three bytes in UTF-8, so the byte count divided by 3 is the
    // number of characters; up to 40 of the 6763 may disagree.
    EXPECT_LE(disagreeing.size() / 3, 40u) << disagreeing;
}

// A process whose ICU default locale is not Chinese still gets pinyin order for the initials.
TEST(PhoneticTablesLocaleTest, InitialsDoNotDependOnTheDefaultLocale) {
    const icu::Locale saved = icu::Locale::getDefault();
    std::vector<std::uint8_t> expected, actual;
    // Fetched before the default locale changes, so that the shared tables cannot be built under
    // the Swedish one.
    const auto& built = Tables();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("sv_SE"), status);
    // Calls BuildTables directly because the converter builds its tables once per process and
    // would return the existing set.
    std::unique_ptr<const PhoneticTables> underSwedish = PhoneticTables::BuildTables();
    // The default locale belongs to the whole process, so it is put back before anything else
    // runs.
    icu::Locale::setDefault(saved, status);
    for (bool levelTwo : {false, true}) {
        for (const GbCharacter& c : GbLevel(levelTwo)) {
            expected.push_back(built.InitialOf(c.unit, c.form));
            actual.push_back(underSwedish->InitialOf(c.unit, c.form));
        }
    }
    EXPECT_EQ(actual, expected);
    // Equal lists could still agree on having no initial; this rules that out.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), PhoneticTables::kNoInitial), 0);
}

}  // namespace
}  // namespace kavrin::pova::common
