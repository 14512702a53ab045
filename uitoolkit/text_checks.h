#pragma once

#include <string>
#include <string_view>

namespace kavrin::pova::common {

class TextHelper {
public:
    TextHelper() = delete;

    // A mobile number of the carrier: after any leading '+' and an optional country code,
    // exactly eleven characters whose first three occur in the carrier's prefix list. The other
    // eight characters are not checked.
    static bool IsCarrierMobileNumber(std::string_view text);
};

// Resident identity numbers of 15 and 18 characters. Positions count characters from 0.
class ValidationHelper {
public:
    ValidationHelper() = delete;

    // The empty text when the number passes; else the message of the first check that fails
    // (length, month, day, then the check character of an 18-character number).
    static std::string Check(std::string_view number);
    // The decimal digits in order, and a capital X when exactly 17 characters were kept before it.
    static std::string CleanIdNumber(std::string_view text);
    // Year, year mark, month, month mark, day, day mark; empty for another length.
    static std::string BirthDateText(std::string_view number);
    // The male mark for an odd sex digit, the female mark for an even one; empty otherwise.
    static std::string GenderText(std::string_view number);
    // The check character of the first 17 characters (ISO 7064 MOD 11-2); a character that is no
    // digit, or one missing, counts 0.
    static char32_t CheckCharacter(std::string_view number);
};

}  // namespace kavrin::pova::common
