/*
 * Copies the generated phonetic data into the members of PhoneticTables and derives from them the
 * flat indexes that lookups read. BuildTables stores the tables first and calls BuildIndexes last,
 * because the index pass reads the pattern, the code page and the level-2 list. FindSpelling and
 * FindInitial find one character's answer by searching; BuildIndexes runs them ahead of time and
 * files the results by slot, so that a later lookup of a byte pair with a slot is a single array
 * read.
 */
#include "phonetic/phonetic_tables.h"

#include <algorithm>
#include <cstring>

#include "foundation/common/errors.h"
#include "phonetic/phonetic_data.h"

namespace kavrin::pova::common {
namespace {

namespace data = phonetic_data;

// 12 × 33 = 396. The same number is the length of the array that BuildTables fills with memcpy, so
// a smaller source table would be read past its end.
static_assert(data::kSyllableGroupCount == 396, "level 1 is read as 12 blocks of 33 groups");

// Widens each byte to one code unit, which gives the right text for ASCII input alone.
std::u16string Ascii(const char* text) {
    return std::u16string(text, text + std::strlen(text));
}

// The pointer borrows the string's buffer, so the string must outlive the ICU call that takes it.
const UChar* U(const std::u16string& text) {
    return reinterpret_cast<const UChar*>(text.data());
}

// Counts capacity, not size, because reserved but unused entries hold memory too. A text that fits
// in the string object itself is already covered by sizeof.
std::size_t TextBytes(const std::vector<std::u16string>& texts) {
    std::size_t bytes = texts.capacity() * sizeof(std::u16string);
    for (const auto& text : texts) {
        // Texts beyond the string's own buffer take heap memory.
        if (text.capacity() > std::u16string().capacity()) bytes += (text.capacity() + 1) * sizeof(char16_t);
    }
    return bytes;
}

}  // namespace

std::unique_ptr<icu::Collator> CreateInitialsCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("zh"), status));
    // When ICU lacks the locale it falls back to another collation and reports a warning, which
    // U_FAILURE does not count as an error. Hence the tests of the warning and of the locale that
    // the collator really has: a fallback order would put characters under the wrong initials.
    if (U_FAILURE(status) || !collator || status == U_USING_DEFAULT_WARNING ||
        std::strcmp(collator->getLocale(ULOC_VALID_LOCALE, status).getLanguage(), "zh") != 0) {
        throw kavrin::ArgumentException("no collation for zh");
    }
    return collator;
}

std::unique_ptr<const PhoneticTables> PhoneticTables::BuildTables(const char* codePageName) {
    // The constructor is private, so make_unique cannot reach it. If a later step throws, this
    // pointer frees the half-built object.
    std::unique_ptr<PhoneticTables> tables(new PhoneticTables());

    // Each table is filled whole before it is stored, in the order of declaration.
    std::array<std::int32_t, 396> starts;
    std::memcpy(starts.data(), data::kSyllableStartCodes, sizeof starts);
    tables->syllableStartCodes_ = starts;

    std::vector<std::u16string> syllables(data::kSyllableGroupCount);
    for (std::size_t i = 0; i < syllables.size(); ++i) syllables[i] = Ascii(data::kSyllables[i]);
    tables->syllables_ = std::move(syllables);

    std::vector<std::u16string> levelTwo(data::kLevelTwoCount);
    for (std::size_t i = 0; i < levelTwo.size(); ++i)
        levelTwo[i] = std::u16string(1, data::kLevelTwoCharacters[i]);
    tables->levelTwoCharacters_ = std::move(levelTwo);

    // Entry k spells character k of the level-2 list; FindSpelling relies on the two lists staying
    // parallel.
    std::vector<std::u16string> levelTwoSpellings(data::kLevelTwoCount);
    for (std::size_t i = 0; i < levelTwoSpellings.size(); ++i)
        levelTwoSpellings[i] = Ascii(data::kLevelTwoSpellings[i]);
    tables->levelTwoSpellings_ = std::move(levelTwoSpellings);

    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString(kChinesePatternText), 0, parseError, status));
    if (U_FAILURE(status) || !pattern) {
        throw kavrin::ArgumentException(std::string("the character pattern does not compile: ") +
                                        u_errorName(status));
    }
    tables->chinesePattern_ = std::move(pattern);

    std::vector<std::u16string> boundaries(data::kInitialCount);
    for (std::size_t i = 0; i < boundaries.size(); ++i)
        boundaries[i] = std::u16string(1, data::kInitialBoundaryCharacters[i]);
    tables->initialBoundaryCharacters_ = std::move(boundaries);

    // Letter k belongs to boundary character k, so the index that FindInitial returns serves for
    // both lists.
    std::vector<std::u16string> letters(data::kInitialCount);
    for (std::size_t i = 0; i < letters.size(); ++i)
        letters[i] = std::u16string(1, static_cast<char16_t>(data::kInitialLetters[i]));
    tables->initialLetters_ = std::move(letters);

    tables->codePage_ = std::make_unique<CodePageEncoding>(codePageName);

    // Must come last: the searches it runs need the tables above complete, even the size of
    // syllables_, which is the offset of the level-2 spellings.
    tables->BuildIndexes();
    return tables;
}

void PhoneticTables::BuildIndexes() {
    // The pattern's answer for every code unit, asked once: a regular-expression match per
    // character would cost more than the rest of a conversion together.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(chinesePattern_->matcher(status));
    if (U_FAILURE(status)) throw kavrin::ArgumentException("the character pattern gives no matcher");
    for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
        // The matcher keeps a reference to this text instead of a copy, so the text has to live
        // until find has run.
        const icu::UnicodeString text(static_cast<UChar>(unit));
        matcher->reset(text);
        chinese_[unit] = matcher->find(status);
    }
    // One check is enough for the whole loop, since ICU calls leave a failed status as it is and
    // do nothing more.
    if (U_FAILURE(status)) throw kavrin::ArgumentException("the character pattern fails to match");

    collator_ = CreateInitialsCollator();

    for (std::size_t k = 0; k < levelTwoCharacters_.size(); ++k) {
        levelTwoPosition_.emplace_back(levelTwoCharacters_[k][0], static_cast<std::uint16_t>(k));
    }
    // Stable, so that a character listed twice keeps its first position, as a scan would find.
    std::stable_sort(levelTwoPosition_.begin(), levelTwoPosition_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // A slot that no matched character reaches keeps these "no answer" values.
    spellingIndex_.assign(kSlots, kNoSpelling);
    initialIndex_.assign(kSlots, kNoInitial);
    for (std::uint32_t u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        if (!chinese_[unit]) continue;
        const std::uint16_t form = codePage_->Form(unit);
        // Without IsSlot a pair outside the grid would overwrite another's entry: 0xB1A0 would
        // give 1 × 94 − 1 = 93, the slot of 0xB0FE.
        if (form == CodePageEncoding::kUnmapped || form < 0x100 || !IsSlot(form)) continue;
        const int code = CharacterCode(form);
        if (code < kFirstCode || code > kLastCode) continue;
        spellingIndex_[Slot(form)] = FindSpelling(code, unit);
        initialIndex_[Slot(form)] = FindInitial(unit);
    }
}

// Returns one index over two lists: 0 to 395 is a syllable group, and from 396 on it is 396 plus
// the position in the level-2 list. SpellingOf splits it again at syllables_.size().
std::uint16_t PhoneticTables::FindSpelling(int code, char16_t unit) const {
    if (code <= kLastLevelOneCode) {
        // Level 1: the block of 33 groups whose first code is not above the code, then the
        // group within it.
        for (int block = 11; block >= 0; --block) {
            // Going down from the last block, the first one that passes holds the group, because
            // the start codes ascend. For code -10247 block 11 passes and the inner loop starts at
            // group 395; for -20319 blocks 11 to 1 are skipped and group 0 is found.
            if (syllableStartCodes_.at(static_cast<std::size_t>(33 * block)) > code) continue;
            for (int j = 33 * block + 32; j >= 33 * block; --j) {
                if (syllableStartCodes_.at(static_cast<std::size_t>(j)) <= code)
                    return static_cast<std::uint16_t>(j);
            }
        }
        return kNoSpelling;
    }
    // lower_bound stops at the first of equal entries, which the stable sort made the earliest in
    // the list.
    auto it = std::lower_bound(levelTwoPosition_.begin(), levelTwoPosition_.end(), unit,
                               [](const auto& entry, char16_t value) { return entry.first < value; });
    if (it == levelTwoPosition_.end() || it->first != unit) return kNoSpelling;
    // With 3008 entries the highest index is 396 + 3007 = 3403, well clear of kNoSpelling.
    return static_cast<std::uint16_t>(syllables_.size() + it->second);
}

// A boundary character is recognised by equality, without the collator; any other character is
// placed by collation order.
std::uint8_t PhoneticTables::FindInitial(char16_t unit) const {
    const std::u16string text(1, unit);
    for (std::size_t k = 0; k < initialBoundaryCharacters_.size(); ++k) {
        if (initialBoundaryCharacters_[k] == text) return static_cast<std::uint8_t>(k);
    }
    // The number of boundary characters that sort before the character. The boundaries are in
    // ascending order, so they can be counted by halving. A character that the collator ranks
    // equal to a boundary is placed after it and takes that boundary's letter.
    auto after = std::partition_point(initialBoundaryCharacters_.begin(), initialBoundaryCharacters_.end(),
                                      [&](const std::u16string& boundary) {
                                          UErrorCode status = U_ZERO_ERROR;
                                          return collator_->compare(U(boundary), 1, U(text), 1, status) !=
                                                 UCOL_GREATER;
                                      });
    const auto before = after - initialBoundaryCharacters_.begin();
    // The last boundary not above the character gives the letter. For 群 (qun) the 16 boundaries
    // from a to q do not sort after it, so the result is 15, the index of q. Zero has no boundary
    // to step back to.
    return before == 0 ? kNoInitial : static_cast<std::uint8_t>(before - 1);
}

// The ICU pattern and collator count only as the pointers inside this object, so their own heap
// memory is left out of the total.
std::size_t PhoneticTables::MemoryBytes() const {
    return sizeof(*this) + TextBytes(syllables_) + TextBytes(levelTwoCharacters_) +
           TextBytes(levelTwoSpellings_) + TextBytes(initialBoundaryCharacters_) +
           TextBytes(initialLetters_) + codePage_->MemoryBytes() +
           levelTwoPosition_.capacity() * sizeof(levelTwoPosition_[0]) +
           spellingIndex_.capacity() * sizeof(spellingIndex_[0]) +
           initialIndex_.capacity() * sizeof(initialIndex_[0]);
}

}  // namespace kavrin::pova::common
