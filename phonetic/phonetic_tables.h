#pragma once

#include <unicode/coll.h>
#include <unicode/regex.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phonetic/code_page_encoding.h"

namespace kavrin::pova::common {

// The tables of PhoneticConverter, built once and only read afterwards (by any number of threads
// at once). Apart from the converter only the tests look at them.
class PhoneticTables {
public:
    // The code-page name under which ICU supplies its GB2312 converter.
    static constexpr const char* kCodePageName = "GB2312";
    // Every character of both levels; nothing that the code page writes in one byte.
    static constexpr const char16_t* kChinesePatternText = u"[\u4E00-\u9FA5]+";
    // Codes of level 1 (byte pairs 0xB0A1 to 0xD7F9) and level 2 (up to 0xF7FE).
    static constexpr int kFirstCode = -20319;
    static constexpr int kLastLevelOneCode = -10247;
    static constexpr int kLastCode = -2050;
    // Spelling index of a level-2 character not in LevelTwoCharacters.
    static constexpr std::uint16_t kNoSpelling = 0xFFFF;
    // Initial index of a character that sorts before every boundary character.
    static constexpr std::uint8_t kNoInitial = 0xFF;

    // Builds the tables in their order of declaration, the code page last, then the indexes
    // derived from them. Throws when the code page or the collator is not supported or the
    // pattern does not compile.
    static std::unique_ptr<const PhoneticTables> BuildTables(const char* codePageName = kCodePageName);

    // The eight tables.
    const std::array<std::int32_t, 396>& SyllableStartCodes() const { return syllableStartCodes_; }
    const std::vector<std::u16string>& Syllables() const { return syllables_; }
    const std::vector<std::u16string>& LevelTwoCharacters() const { return levelTwoCharacters_; }
    const std::vector<std::u16string>& LevelTwoSpellings() const { return levelTwoSpellings_; }
    const icu::RegexPattern& ChinesePattern() const { return *chinesePattern_; }
    const std::vector<std::u16string>& InitialBoundaryCharacters() const {
        return initialBoundaryCharacters_;
    }
    const std::vector<std::u16string>& InitialLetters() const { return initialLetters_; }
    const CodePageEncoding& CodePage() const { return *codePage_; }

    // ChinesePattern's answer for the one-character text of the unit, looked up.
    bool IsChinese(char16_t unit) const { return chinese_[unit]; }

    // The character code of a two-byte form: byte0 × 256 + byte1 − 65536.
    static int CharacterCode(std::uint16_t form) { return static_cast<int>(form) - 65536; }

    // The spelling of a character with a code from kFirstCode to kLastCode (its two-byte form),
    // found through the syllable tables; nullptr when the tables do not know the character.
    const std::u16string* SpellingOf(char16_t unit, std::uint16_t form) const {
        const std::uint16_t index =
            IsSlot(form) ? spellingIndex_[Slot(form)] : FindSpelling(CharacterCode(form), unit);
        if (index == kNoSpelling) return nullptr;
        return index < syllables_.size() ? &syllables_[index]
                                         : &levelTwoSpellings_[index - syllables_.size()];
    }

    // The index into InitialLetters for a character with a code from kFirstCode to kLastCode (its
    // two-byte form), or kNoInitial when it sorts before every boundary character.
    std::uint8_t InitialOf(char16_t unit, std::uint16_t form) const {
        return IsSlot(form) ? initialIndex_[Slot(form)] : FindInitial(unit);
    }

    // Approximate heap bytes held by the tables and indexes.
    std::size_t MemoryBytes() const;

private:
    // Both levels span 72 rows of 94 byte pairs (first byte 0xB0 to 0xF7, second 0xA1 to 0xFE).
    static constexpr std::size_t kSlots = 72 * 94;
    static bool IsSlot(std::uint16_t form) {
        return (form >> 8) >= 0xB0 && (form >> 8) <= 0xF7 && (form & 0xFF) >= 0xA1 && (form & 0xFF) <= 0xFE;
    }
    static std::size_t Slot(std::uint16_t form) {
        return static_cast<std::size_t>(((form >> 8) - 0xB0) * 94 + ((form & 0xFF) - 0xA1));
    }

    PhoneticTables() = default;
    void BuildIndexes();
    // The two lookups as the tables define them; the indexes hold their answers for every
    // byte pair of both levels.
    std::uint16_t FindSpelling(int code, char16_t unit) const;
    std::uint8_t FindInitial(char16_t unit) const;

    std::array<std::int32_t, 396> syllableStartCodes_{};
    std::vector<std::u16string> syllables_;
    std::vector<std::u16string> levelTwoCharacters_;
    std::vector<std::u16string> levelTwoSpellings_;
    std::unique_ptr<icu::RegexPattern> chinesePattern_;
    std::vector<std::u16string> initialBoundaryCharacters_;
    std::vector<std::u16string> initialLetters_;
    std::unique_ptr<CodePageEncoding> codePage_;

    std::unique_ptr<icu::Collator> collator_;  // const use only, which ICU allows from any thread
    std::bitset<0x10000> chinese_;
    std::vector<std::pair<char16_t, std::uint16_t>> levelTwoPosition_;  // character -> index, sorted
    std::vector<std::uint16_t>
        spellingIndex_;                       // by slot: syllable index, 396 + level-2 index, or kNoSpelling
    std::vector<std::uint8_t> initialIndex_;  // by slot
};

// The culture-aware comparison of the initials: ICU's collator for "zh" (pinyin order), the
// same whatever the process locale is. Throws when ICU has no such collation.
std::unique_ptr<icu::Collator> CreateInitialsCollator();

}  // namespace kavrin::pova::common
