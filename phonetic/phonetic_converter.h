#pragma once

#include <string>
#include <string_view>

namespace kavrin::pova::common {

class PhoneticTables;

// Turns Chinese text into its toneless Hanyu Pinyin spelling (lower case, ü written v) and into
// the initial letters of its characters, by each character's place in the GB2312 code page.
//
// The first call of any conversion builds the tables, once per process; calls that arrive
// meanwhile wait. If building fails (above all when ICU supplies no GB2312 converter), that call
// and every later one throw the same kavrin::TypeInitializationException, with the failed step's
// error nested in it as the cause; building is not tried again. After building, any number of
// threads may convert at once.
//
// Each conversion comes in a UTF-16 form, which steps through the text one code unit at a time
// (a character beyond the Basic Multilingual Plane is two units, each handled by itself), and in
// a UTF-8 form that converts to UTF-16 and back around it (ill-formed input becomes U+FFFD).
class PhoneticConverter {
public:
    PhoneticConverter() = delete;

    // The separator of ToSeparatedSpelling.
    static constexpr char16_t kSeparator = u' ';

    // The syllables run together; every other character is copied, except that each character
    // that the code page cannot represent first becomes '?'.
    static std::u16string ToSpelling(std::u16string_view text);
    static std::string ToSpelling(std::string_view utf8);

    // A space before each syllable; whitespace trimmed from both ends of the result.
    static std::u16string ToSeparatedSpelling(std::u16string_view text);
    static std::string ToSeparatedSpelling(std::string_view utf8);

    // The separator before each syllable; the separators at the start of the result removed.
    static std::u16string ToSpellingWithSeparator(std::u16string_view text, char16_t separator);
    static std::string ToSpellingWithSeparator(std::string_view utf8, char16_t separator);

    // One letter for each Chinese character of both levels, by its place among the boundary
    // characters in pinyin order; of each run of other characters only the first.
    static std::u16string ToInitials(std::u16string_view text);
    static std::string ToInitials(std::string_view utf8);

    // The tables, built on first use (see above). For the converter and its tests.
    static const PhoneticTables& Tables();
};

}  // namespace kavrin::pova::common
