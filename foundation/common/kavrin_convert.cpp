/*
 * Turns loosely typed values into numbers, flags and texts, and enumeration member names into
 * lower-case codes with underscores and back. The Convert methods switch on the value's kind and
 * throw when the kind, the form or the range does not fit. The methods ending in Or return the
 * caller's default instead, mostly by catching what the Convert methods throw. Floating texts are
 * scanned by hand first and then given to std::from_chars, so their reading does not depend on the
 * locale. No state is kept between calls.
 */
#include "foundation/common/kavrin_convert.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/common/ascii.h"

namespace kavrin {

namespace {

using Kind = DynamicValue::Kind;

using ascii::Trim;

[[noreturn]] void ThrowOverflow(const char* target) {
    throw OverflowException(std::string("Value was either too large or too small for ") + target + ".");
}

[[noreturn]] void ThrowCast(const DynamicValue& value, const char* target) {
    // Indexed by the numeric value of Kind, so the names must stay in the order of its
    // enumerators.
    static constexpr const char* kKindNames[] = {"Absent",  "DBNull",   "String", "Int32",
                                                 "Int64",   "UInt64",   "Double", "Decimal",
                                                 "Boolean", "DateTime", "Enum",   "Object"};
    throw InvalidCastException(std::string("Invalid cast from '") +
                               kKindNames[static_cast<int>(value.GetKind())] + "' to '" + target + "'.");
}

std::int32_t CheckedInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        ThrowOverflow("an Int32");
    }
    return static_cast<std::int32_t>(value);
}

// Nearest integer, halves to the even neighbour, without relying on the floating-point
// environment's rounding mode.
double RoundHalfEven(double value) {
    // Floor rounds downwards for negative values too, so diff lies between 0 and 1 for finite
    // input. 2.5 has the even floor 2 and stays there; 3.5 goes to 4; -2.5 has the odd floor -3
    // and goes to -2. NaN and the infinities pass through unchanged, so a caller must check the
    // range afterwards.
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

template <class Int>
std::string IntegerText(Int value) {
    // The longest 64-bit integer takes 20 characters, sign included, so the conversion cannot run
    // out of room and its error code can be ignored.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

// Appends one code point (or, for an invalid sequence, the raw byte) and returns the next
// position. U8_NEXT never reads past the end.
struct CodePoint {
    UChar32 value;  // negative for a byte that starts no valid sequence
    std::size_t begin;
    std::size_t end;
};

// The position always moves on, even over an invalid sequence, which is what lets the loops of the
// callers end.
CodePoint NextCodePoint(std::string_view text, std::size_t pos) {
    CodePoint cp{0, pos, pos};
    std::int32_t i = static_cast<std::int32_t>(pos);
    std::int32_t length = static_cast<std::int32_t>(text.size());
    UChar32 c = 0;
    U8_NEXT(text.data(), i, length, c);
    cp.value = c;
    cp.end = static_cast<std::size_t>(i);
    return cp;
}

void AppendCodePoint(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, c, error);
    (void)error;
    out.append(buffer, static_cast<std::size_t>(length));
}

// Bytes that form no valid character are copied as they stand, since there is no code point to map
// or encode.
void AppendMapped(std::string& out, std::string_view text, const CodePoint& cp, UChar32 mapped) {
    if (cp.value < 0) {
        out.append(text.substr(cp.begin, cp.end - cp.begin));
    } else {
        AppendCodePoint(out, mapped);
    }
}

}  // namespace

std::int32_t KavrinConvert::IntTextOr(std::string_view text, std::int32_t defaultValue) {
    // The integer pattern ^-?[0-9]+$ admits exactly the texts the parse below accepts.
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    // Catches both the empty text and a lone "-".
    if (start == text.size()) return defaultValue;
    if (!ascii::AllDigits(text.substr(start))) return defaultValue;
    std::int32_t result = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // Digits beyond the 32-bit range: the default, like every other failing path.
    if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
    return result;
}

// Text goes through the strict IntTextOr and not through ConvertToInt32, so " 5" and "+5" give the
// default here although ConvertToInt32 reads both as 5. The database-null marker has no case of
// its own: it reaches the default through the cast error.
std::int32_t KavrinConvert::ToIntOr(const DynamicValue& value, std::int32_t defaultValue) {
    switch (value.GetKind()) {
        case Kind::Absent:
            return defaultValue;
        case Kind::Text:
            return IntTextOr(*value.Get<std::string>(), defaultValue);
        case Kind::Int32:
            return *value.Get<std::int32_t>();
        default:
            try {
                return ConvertToInt32(value);
            } catch (...) {
                return defaultValue;
            }
    }
}

// Texts other than "true" and "false", such as "1", give the default, while the number 1 gives
// true.
bool KavrinConvert::ToBoolOr(const DynamicValue& value, bool defaultValue) {
    if (value.IsNullLike()) return defaultValue;
    try {
        return ConvertToBool(value);
    } catch (...) {
        return defaultValue;
    }
}

double KavrinConvert::ToDoubleOr(const DynamicValue& value, double defaultValue) {
    switch (value.GetKind()) {
        case Kind::Absent:
            return defaultValue;
        case Kind::Text: {
            // Asks the parser directly, so a text that is no number yields the default without an
            // exception being thrown and caught.
            return TryParseDouble(*value.Get<std::string>()).value_or(defaultValue);
        }
        case Kind::Double:
            return *value.Get<double>();
        default:
            try {
                return ConvertToDouble(value);
            } catch (...) {
                return defaultValue;
            }
    }
}

Decimal KavrinConvert::ToDecimalOr(const DynamicValue& value, const Decimal& defaultValue) {
    if (value.IsAbsent()) return defaultValue;
    try {
        return ConvertToDecimal(value);
    } catch (...) {
        return defaultValue;
    }
}

std::string KavrinConvert::ToTextOr(const DynamicValue& value, std::string_view defaultValue) {
    if (value.IsNullLike()) return std::string(defaultValue);
    // Text is returned as it is, so an empty text stays empty and does not become the default.
    if (const std::string* text = value.Get<std::string>()) return *text;
    try {
        return ConvertToText(value);
    } catch (...) {
        return std::string(defaultValue);
    }
}

// Unlike ToTextOr, this uses the fallback for an absent value only: the database-null marker
// becomes an empty text. Errors raised while an object makes its text reach the caller.
std::string KavrinConvert::ToPlainText(const DynamicValue& value, std::optional<std::string_view> fallback) {
    if (value.IsAbsent()) return fallback ? std::string(*fallback) : std::string();
    return ConvertToText(value);
}

// Any code other than 1 and 2, 0 included, means undecided and gives the default.
bool KavrinConvert::FromTriState(int code, bool defaultValue) {
    if (code == 1) return true;
    if (code == 2) return false;
    return defaultValue;
}

std::string KavrinConvert::LeadingNumber(std::string_view text) {
    if (text.empty()) return {};
    // The first character is taken whatever it is, which lets a leading minus through. It is taken
    // as a whole code point so that a multi-byte character is not cut. From "-12.5.3kg" the result
    // is "-12.5", because a second point ends the number.
    std::size_t end = NextCodePoint(text, 0).end;
    bool seenPoint = false;
    while (end < text.size()) {
        char c = text[end];
        if (ascii::IsDigit(c)) {
            ++end;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            ++end;
        } else {
            break;
        }
    }
    return std::string(text.substr(0, end));
}

double KavrinConvert::NumberInText(std::string_view text, double defaultValue) {
    // Digits and '-' are ASCII, so a byte search never lands inside a multi-byte character.
    std::size_t start = text.find_first_of("0123456789-");
    if (start == std::string_view::npos) return defaultValue;
    // "abc-12.5kg" is cut to "-12.5" and gives -12.5. Only the first digit or minus is tried:
    // "a-b7" leaves just "-", which does not parse, so the default is returned although a digit
    // follows.
    return ToDoubleOr(LeadingNumber(text.substr(start)), defaultValue);
}

// Puts an underscore before each character that lower-casing changes, except the first: "FeeInfo"
// becomes "fee_info" and "HTTPCode" becomes "h_t_t_p_code". A member without a name comes out as
// its decimal value, since that is its text form.
std::string KavrinConvert::FromEnum(const DynamicValue& value) {
    if (value.IsAbsent()) throw ArgumentNullException("The value to take the code text of is absent.");
    std::string name = ConvertToText(value);
    std::string out;
    out.reserve(name.size() + 4);
    std::size_t pos = 0;
    bool first = true;
    while (pos < name.size()) {
        CodePoint cp = NextCodePoint(name, pos);
        UChar32 lower = cp.value < 0 ? cp.value : u_tolower(cp.value);
        if (!first && cp.value >= 0 && lower != cp.value) out += '_';
        AppendMapped(out, name, cp, lower);
        first = false;
        pos = cp.end;
    }
    return out;
}

// Rebuilds the member name from a code and looks it up in the sample's type: "fee_info" becomes
// "FeeInfo". The sample only supplies the type; its own value plays no part. The lookup is
// case-sensitive, so a name that does not start with a capital cannot be found this way.
DynamicValue KavrinConvert::ToEnum(std::string_view code, const DynamicValue& sample) {
    const EnumMember* member = sample.Get<EnumMember>();
    if (member == nullptr || member->type == nullptr) {
        throw ArgumentException("The sample value is not an enumeration member.");
    }
    if (code.empty()) throw ArgumentException("The enumeration code text is empty.");
    std::string name;
    name.reserve(code.size());
    std::size_t pos = 0;
    bool first = true;
    bool upperNext = false;
    while (pos < code.size()) {
        CodePoint cp = NextCodePoint(code, pos);
        pos = cp.end;
        // An underscore is dropped and raises the next character instead. Several in a row count
        // as one, while one at the very start is kept as part of the name.
        if (!first && cp.value == '_') {
            upperNext = true;
            continue;
        }
        bool upper = first || upperNext;
        AppendMapped(name, code, cp, upper && cp.value >= 0 ? u_toupper(cp.value) : cp.value);
        first = false;
        upperNext = false;
    }
    std::optional<std::int64_t> found = member->type->ValueOf(name);
    if (!found) {
        throw ArgumentException("Requested value '" + name + "' was not found in " + member->type->Name() +
                                ".");
    }
    return DynamicValue(EnumMember{member->type, *found});
}

std::int32_t KavrinConvert::ConvertToInt32(const DynamicValue& value) {
    switch (value.GetKind()) {
        case Kind::Text: {
            std::string_view text = Trim(*value.Get<std::string>());
            // std::from_chars refuses a leading plus, so it is removed here. The digit check that
            // follows keeps "+-5" from passing as -5.
            bool plus = !text.empty() && text[0] == '+';
            if (plus) text.remove_prefix(1);
            if (text.empty() || (plus && !ascii::IsDigit(text[0]))) {
                throw FormatException("The text is not an integer.");
            }
            std::int32_t result = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
            if (ec == std::errc::result_out_of_range) ThrowOverflow("an Int32");
            if (ec != std::errc() || end != text.data() + text.size()) {
                throw FormatException("The text is not an integer.");
            }
            return result;
        }
        case Kind::Bool:
            return *value.Get<bool>() ? 1 : 0;
        case Kind::Int32:
            return *value.Get<std::int32_t>();
        case Kind::Int64:
            return CheckedInt32(*value.Get<std::int64_t>());
        case Kind::UInt64: {
            std::uint64_t number = *value.Get<std::uint64_t>();
            // The comparison is made in the unsigned type; casting the number first could wrap a
            // large value into the valid range.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                ThrowOverflow("an Int32");
            return static_cast<std::int32_t>(number);
        }
        case Kind::Double: {
            // Rounding comes before the range check, so 2147483647.4 still fits while 2147483647.5
            // rounds up to 2147483648 and overflows. The check must in turn precede the cast,
            // which is undefined for values outside the range.
            double rounded = RoundHalfEven(*value.Get<double>());
            // NaN fails both comparisons.
            if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) ThrowOverflow("an Int32");
            return static_cast<std::int32_t>(rounded);
        }
        case Kind::Decimal:
            return value.Get<Decimal>()->ToInt32Rounded();
        case Kind::Enum:
            return CheckedInt32(value.Get<EnumMember>()->value);
        // Null values, dates and objects have no integer form and end here.
        default:
            ThrowCast(value, "Int32");
    }
}

bool KavrinConvert::ConvertToBool(const DynamicValue& value) {
    switch (value.GetKind()) {
        case Kind::Text: {
            std::optional<bool> result = TryParseBool(*value.Get<std::string>());
            if (!result) throw FormatException("String was not recognized as a valid Boolean.");
            return *result;
        }
        case Kind::Bool:
            return *value.Get<bool>();
        case Kind::Int32:
            return *value.Get<std::int32_t>() != 0;
        case Kind::Int64:
            return *value.Get<std::int64_t>() != 0;
        case Kind::UInt64:
            return *value.Get<std::uint64_t>() != 0;
        case Kind::Double:
            // NaN compares unequal to zero and therefore counts as true.
            return *value.Get<double>() != 0;
        case Kind::Decimal:
            return !value.Get<Decimal>()->IsZero();
        case Kind::Enum:
            return value.Get<EnumMember>()->value != 0;
        default:
            ThrowCast(value, "Boolean");
    }
}

double KavrinConvert::ConvertToDouble(const DynamicValue& value) {
    switch (value.GetKind()) {
        case Kind::Text: {
            std::optional<double> result = TryParseDouble(*value.Get<std::string>());
            if (!result) throw FormatException("The text is not a floating number.");
            return *result;
        }
        case Kind::Bool:
            return *value.Get<bool>() ? 1.0 : 0.0;
        case Kind::Int32:
            return *value.Get<std::int32_t>();
        case Kind::Int64:
            // Integers beyond 2^53 may not have an exact double, so the nearest representable one
            // is returned.
            return static_cast<double>(*value.Get<std::int64_t>());
        case Kind::UInt64:
            return static_cast<double>(*value.Get<std::uint64_t>());
        case Kind::Double:
            return *value.Get<double>();
        case Kind::Decimal:
            return value.Get<Decimal>()->ToDouble();
        case Kind::Enum:
            return static_cast<double>(value.Get<EnumMember>()->value);
        default:
            ThrowCast(value, "Double");
    }
}

Decimal KavrinConvert::ConvertToDecimal(const DynamicValue& value) {
    switch (value.GetKind()) {
        case Kind::Text:
            return Decimal::Parse(*value.Get<std::string>());
        case Kind::Bool:
            return Decimal(*value.Get<bool>() ? 1 : 0);
        case Kind::Int32:
            return Decimal(*value.Get<std::int32_t>());
        case Kind::Int64:
            return Decimal(*value.Get<std::int64_t>());
        case Kind::UInt64:
            return Decimal(*value.Get<std::uint64_t>());
        case Kind::Double:
            return Decimal::FromDouble(*value.Get<double>());
        case Kind::Decimal:
            return *value.Get<Decimal>();
        case Kind::Enum:
            return Decimal(value.Get<EnumMember>()->value);
        default:
            ThrowCast(value, "Decimal");
    }
}

// Neither null form is an error here; both give an empty text. The other Convert methods throw for
// them.
std::string KavrinConvert::ConvertToText(const DynamicValue& value) {
    switch (value.GetKind()) {
        case Kind::Absent:
        case Kind::DbNull:
            return {};
        case Kind::Text:
            return *value.Get<std::string>();
        case Kind::Bool:
            return *value.Get<bool>() ? "True" : "False";
        case Kind::Int32:
            return IntegerText(*value.Get<std::int32_t>());
        case Kind::Int64:
            return IntegerText(*value.Get<std::int64_t>());
        case Kind::UInt64:
            return IntegerText(*value.Get<std::uint64_t>());
        case Kind::Double:
            return DoubleText(*value.Get<double>());
        case Kind::Decimal:
            return value.Get<Decimal>()->ToString();
        case Kind::DateTime:
            return value.Get<DateTime>()->ToString();
        case Kind::Enum: {
            const EnumMember& member = *value.Get<EnumMember>();
            const std::string* name = member.Name();
            // A value outside the enumeration, such as 2 where only 1 and 4 are named, is written
            // as "2".
            return name != nullptr ? *name : IntegerText(member.value);
        }
        case Kind::Object:
            return (*value.Get<std::shared_ptr<const DynamicObject>>())->ToString();
    }
    // Each Kind has its case above. Leaving out a default lets the compiler warn when a new Kind
    // is added without one.
    return {};
}

std::optional<bool> KavrinConvert::TryParseBool(std::string_view text) {
    text = Trim(text);
    if (ascii::EqualsIgnoreCase(text, "true")) return true;
    if (ascii::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<double> KavrinConvert::TryParseDouble(std::string_view text) {
    bool beyondRange = false;
    return TryParseDouble(text, beyondRange);
}

// Checks the whole form by hand, then lets std::from_chars compute the value. beyondRange tells
// the two failures apart: it is true only for a well-formed number too large for a double, and
// false for a text that is no number. It is reset on entry, so an old value does not linger.
std::optional<double> KavrinConvert::TryParseDouble(std::string_view text, bool& beyondRange) {
    beyondRange = false;
    text = Trim(text);
    std::size_t i = 0;
    std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    bool anyDigit = false;
    bool commas = false;
    // Decimal exponent of the leading digit, to tell an overflow from an underflow.
    std::int64_t magnitude = 0;
    bool nonZeroSeen = false;
    while (i < n) {
        char c = text[i];
        if (ascii::IsDigit(c)) {
            anyDigit = true;
            nonZeroSeen = nonZeroSeen || c != '0';
            // Counts the integer digits from the first non-zero one: "1234.5" gives 4 and "007"
            // gives 1.
            if (nonZeroSeen) ++magnitude;
            // A comma is accepted only after a digit and before the point. Group sizes are not
            // checked, so "1,2,3" reads as 123.
            ++i;
        } else if (c == ',' && anyDigit) {
            commas = true;
            ++i;
        } else {
            break;
        }
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && ascii::IsDigit(text[i])) {
            anyDigit = true;
            if (!nonZeroSeen) {
                if (text[i] != '0') {
                    nonZeroSeen = true;
                } else {
                    // Each zero between the point and the first non-zero digit lowers the
                    // magnitude by one, so "0.001" gives -2. The number is then below 10 to the
                    // power of magnitude plus exponent.
                    --magnitude;
                }
            }
            ++i;
        }
    }
    // Also refuses words such as "inf" and "nan", which std::from_chars would accept.
    if (!anyDigit) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i >= n || !ascii::IsDigit(text[i])) return std::nullopt;
        while (i < n && ascii::IsDigit(text[i])) {
            // Stops growing once it has ten digits, so a very long exponent cannot overflow the
            // 64-bit counter. It is by then far beyond the range of a double, and only its sign
            // and rough size matter.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != n) return std::nullopt;

    std::string cleaned;
    // Starts behind the sign, because std::from_chars does not take a plus; the sign is put back
    // at the end.
    const char* begin = text.data() + mantissaStart;
    const char* end = text.data() + n;
    if (commas) {
        cleaned.reserve(n);
        for (const char* p = begin; p < end; ++p) {
            if (*p != ',') cleaned += *p;
        }
        begin = cleaned.data();
        end = cleaned.data() + cleaned.size();
    }
    double parsed = 0;
    auto [stop, ec] = std::from_chars(begin, end, parsed);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same error, so the magnitude
        // decides. "1e-400" gives 1 - 400 = -399 and becomes zero; "1e400" gives 401 and is beyond
        // range.
        if (!nonZeroSeen || magnitude + exponent <= 0) {
            parsed = 0;  // too small for a double: it rounds to zero
        } else {
            beyondRange = true;
            return std::nullopt;
        }
    } else if (ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return negative ? -parsed : parsed;
}

std::string KavrinConvert::DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to zero, so it is written as "0" without a sign.
    if (value == 0) return "0";
    char buffer[40];
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is written as
    // "0.3". The price is that reading the text back may not give the identical double. Large
    // values switch to an exponent, so 1e15 becomes "1E+15".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    (void)ec;
    for (char* p = buffer; p < end; ++p) {
        if (*p == 'e') *p = 'E';
    }
    return std::string(buffer, end);
}

}  // namespace kavrin
