#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/common/decimal.h"
#include "foundation/common/dynamic_value.h"
#include "foundation/common/errors.h"

namespace kavrin {

// Null-safe conversions of loosely typed values. Every form that takes a default (and ToInt,
// ToBool, ToDouble, ToDecimal, ToText) never raises: an absent value, the database-null
// marker and a value that does not convert give the default. Texts are read
// culture-invariantly ('.' decimal point, ',' group separator, ASCII digits).
//
// The general conversions they rest on:
//   text      → flag: "true"/"false" in any letter case, white space around; nothing else.
//             → floating: white space, sign, digits with ',' groups, one '.', an exponent.
//             → decimal: the same without the exponent.
//   flag      → 1 or 0;                     integers → their value (range-checked);
//   floating  → integer: nearest, halves to even;  decimal → integer the same way;
//   enumeration member → its value, as an integer of its type would;
//   date-time, database null, other objects → no number, no flag.
//   to text:  flag "True"/"False"; floating: up to 15 significant digits ("1E+15" beyond);
//             decimal: its digits with its scale; date-time: the time stamp
//             (yyyy-MM-dd HH:mm:ss); enumeration member: its name; object: its text form.
class KavrinConvert {
public:
    KavrinConvert() = delete;

    // Absent → default; text → IntTextOr; 32-bit integer → itself; other → the general
    // conversion, default when that fails.
    static std::int32_t ToIntOr(const DynamicValue& value, std::int32_t defaultValue);
    static std::int32_t ToInt(const DynamicValue& value) { return ToIntOr(value, 0); }
    // The text parsed as a 32-bit integer when it is an optional '-' followed by ASCII digits
    // only (no white space, no '+'); any other text, and a number outside the 32-bit range,
    // gives the default.
    static std::int32_t IntTextOr(std::string_view text, std::int32_t defaultValue);

    static bool ToBoolOr(const DynamicValue& value, bool defaultValue);
    static bool ToBool(const DynamicValue& value) { return ToBoolOr(value, false); }

    // A text out of the double range (1e400) does not convert; one too small for it (1e-400) is 0.
    static double ToDoubleOr(const DynamicValue& value, double defaultValue);
    static double ToDouble(const DynamicValue& value) { return ToDoubleOr(value, 0.0); }

    static Decimal ToDecimalOr(const DynamicValue& value, const Decimal& defaultValue);
    static Decimal ToDecimal(const DynamicValue& value) { return ToDecimalOr(value, Decimal()); }

    // Absent or database null → default; else the value's text; default when that fails.
    static std::string ToTextOr(const DynamicValue& value, std::string_view defaultValue);
    static std::string ToText(const DynamicValue& value) { return ToTextOr(value, {}); }

    // Absent → the fallback (the empty text when that is absent too); else the value's text,
    // the database-null marker giving the empty text. An object whose text form raises lets
    // the error through.
    static std::string ToPlainText(const DynamicValue& value, std::optional<std::string_view> fallback);
    static std::string ToPlainText(const DynamicValue& value) { return ToPlainText(value, std::nullopt); }

    // Three-valued flag codes: 1 yes, 2 no, anything else not set.
    static bool FromTriState(int code, bool defaultValue = false);
    static int ToTriState(bool flag) { return flag ? 1 : 2; }

    // The first number inside a text: "abc12.5x" → 12.5, "price -3.5.7 units" → −3.5; the
    // default when there is none.
    static double NumberInText(std::string_view text, double defaultValue);
    // The numeric prefix: the first character, then digits and the first '.', up to the first
    // other character.
    static std::string LeadingNumber(std::string_view text);

    // The code text of an enumeration member (its text form for other values): lower-case
    // words joined by '_', FeeInfo → fee_info. ArgumentNullException for an absent value.
    static std::string FromEnum(const DynamicValue& value);
    template <DescribedEnum E>
    static std::string FromEnum(E member) {
        return FromEnum(DynamicValue(member));
    }

    // The member of the sample's enumeration type named by a code text: the first character
    // and each character after an '_' upper-cased, the '_' dropped (fee_info → FeeInfo), then
    // looked up by exact name. ArgumentException for an empty code, a name that is no member,
    // or a sample that is not an enumeration member.
    static DynamicValue ToEnum(std::string_view code, const DynamicValue& sample);
    template <DescribedEnum E>
    static E ToEnum(std::string_view code) {
        return *ToEnum(code, DynamicValue(E{})).template GetEnum<E>();
    }

    // The general conversions themselves, for callers that want the failure: they raise
    // InvalidCastException for a kind that has no such conversion (date-time, database null,
    // absent, objects), FormatException for a text that does not parse and OverflowException
    // for a value outside the target range.
    static std::int32_t ConvertToInt32(const DynamicValue& value);
    static bool ConvertToBool(const DynamicValue& value);
    static double ConvertToDouble(const DynamicValue& value);
    static Decimal ConvertToDecimal(const DynamicValue& value);
    // The value's text (absent and database null give the empty text).
    static std::string ConvertToText(const DynamicValue& value);

    // Text readers behind the general conversions; nothing for a text they do not accept.
    static std::optional<double> TryParseDouble(std::string_view text);
    // The same, telling a number too large for a double (1e400, beyondRange set) from a text
    // that is no number at all (beyondRange cleared).
    static std::optional<double> TryParseDouble(std::string_view text, bool& beyondRange);
    static std::optional<bool> TryParseBool(std::string_view text);
    // The general text of a double: at most 15 significant digits, "NaN", "Infinity", "-Infinity".
    static std::string DoubleText(double value);
};

}  // namespace kavrin
