/*
 * Checks and reads phone and identity numbers typed as UTF-8 text, keeping no state between calls.
 * The functions that work by position decode the text first, so lengths and positions count
 * characters, not bytes. Check tests length, month and day in turn and leaves the last character
 * of a long number to CheckCharacter. BirthDateText and GenderText look at the length but do not
 * call Check, so they also answer for numbers that fail it.
 */
#include "uitoolkit/text_checks.h"

#include <array>

#include "foundation/common/kavrin_convert.h"
#include "foundation/common/utf8.h"
#include "uitoolkit/toolkit_texts.h"

namespace kavrin::pova::common {

namespace {

// The characters at [start, start + count) of a decoded text, as UTF-8.
std::string Part(const std::u32string& text, std::size_t start, std::size_t count) {
    // substr throws when start lies beyond the end, so callers check the length first.
    return utf8::Encode(std::u32string_view(text).substr(start, count));
}

int DigitValue(char32_t ch) {
    return KavrinConvert::ToInt(DynamicValue(utf8::Encode(ch)));
}

}  // namespace

bool TextHelper::IsCarrierMobileNumber(std::string_view text) {
    if (text.empty()) return false;
    std::size_t start = text.find_first_not_of('+');
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    // The code is removed once and after the plus signs: "+8613912345678" becomes "13912345678". A
    // bare country code leaves nothing and fails the length test.
    if (text.starts_with(toolkit_texts::kCountryCode)) text.remove_prefix(toolkit_texts::kCountryCode.size());
    const std::u32string characters = utf8::Decode(text);
    if (characters.size() != 11) return false;
    // Entry by entry: searched as one text, three digits straddling two prefixes ("341" in
    // "134135") would pass for a prefix of the carrier.
    const std::string prefix = Part(characters, 0, 3);
    for (std::size_t at = 0; at + 3 <= toolkit_texts::kCarrierPrefixes.size(); at += 3) {
        if (toolkit_texts::kCarrierPrefixes.substr(at, 3) == prefix) return true;
    }
    return false;
}

std::string ValidationHelper::Check(std::string_view number) {
    const std::u32string characters = utf8::Decode(number);
    const std::size_t length = characters.size();
    if (length != 15 && length != 18) return std::string(toolkit_texts::kIdLengthMessage);
    // The date starts at position 6 in both forms. A two-digit year puts the month at 8, a
    // four-digit one at 10.
    const std::size_t monthAt = length == 15 ? 8 : 10;
    const int month = KavrinConvert::ToInt(DynamicValue(Part(characters, monthAt, 2)));
    const int day = KavrinConvert::ToInt(DynamicValue(Part(characters, monthAt + 2, 2)));
    // Text that is no number converts to 0, so the lower bounds here and for the day refuse it
    // too.
    if (month < 1 || month > 12) return std::string(toolkit_texts::kIdMonthMessage);
    if (day < 1 || day > 31) return std::string(toolkit_texts::kIdDayMessage);
    // The length test must come first, as a 15-character number has no position 17. CheckCharacter
    // reads 17 characters at most, so passing the whole number does no harm.
    if (length == 18 && characters[17] != CheckCharacter(number))
        return std::string(toolkit_texts::kIdCheckMessage);
    return {};
}

std::string ValidationHelper::CleanIdNumber(std::string_view text) {
    std::string kept;
    std::size_t count = 0;
    for (char32_t ch : utf8::Decode(text)) {
        // The count includes kept characters only, so separators do not shift the place of the X.
        // Digits after it are still kept; the length is left to Check.
        if ((ch >= U'0' && ch <= U'9') || (ch == U'X' && count == 17)) {
            kept += static_cast<char>(ch);
            ++count;
        }
    }
    return kept;
}

std::string ValidationHelper::BirthDateText(std::string_view number) {
    const std::u32string characters = utf8::Decode(number);
    const std::size_t length = characters.size();
    if (length != 15 && length != 18) return {};
    const std::size_t yearDigits = length == 15 ? 2 : 4;
    const std::size_t monthAt = 6 + yearDigits;
    std::string text = Part(characters, 6, yearDigits);
    text += toolkit_texts::kYearMark;
    text += Part(characters, monthAt, 2);
    text += toolkit_texts::kMonthMark;
    text += Part(characters, monthAt + 2, 2);
    text += toolkit_texts::kDayMark;
    return text;
}

std::string ValidationHelper::GenderText(std::string_view number) {
    const std::u32string characters = utf8::Decode(number);
    std::size_t at;
    if (characters.size() == 15) {
        at = 14;
    } else if (characters.size() == 18) {
        at = 16;
    } else {
        return {};
    }
    const char32_t sex = characters[at];
    // Testing the range first keeps the subtraction within 0 to 9.
    if (sex < U'0' || sex > U'9') return {};
    return std::string((sex - U'0') % 2 == 1 ? toolkit_texts::kMaleMark : toolkit_texts::kFemaleMark);
}

char32_t ValidationHelper::CheckCharacter(std::string_view number) {
    static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr std::u32string_view kChecks = U"10X98765432";
    const std::u32string characters = utf8::Decode(number);
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size() && i < characters.size(); ++i) {
        sum += DigitValue(characters[i]) * kWeights[i];
    }
    // The remainder, 0 to 10, picks one of the eleven characters. For 11010519491231002 the
    // weighted sum is 167, and 167 % 11 = 2 gives 'X'.
    return kChecks[static_cast<std::size_t>(sum % 11)];
}

}  // namespace kavrin::pova::common
