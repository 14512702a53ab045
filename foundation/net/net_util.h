#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Helpers private to the message library.
namespace kavrin::net::detail {

// Column-name comparison without regard to letter case (both sides lower-cased, Chinese locale).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Decimal integer with optional surrounding white space and sign; nullopt for anything else,
// the empty text and values outside 32 bits included.
std::optional<std::int32_t> ParseInt32(std::string_view text);
// Decimal floating number (optional sign, fraction after '.', exponent) with optional
// surrounding white space; nullopt for anything else.
std::optional<double> ParseDouble(std::string_view text);

// What XML 1.0 can carry: well-formed UTF-8 without the control characters below U+0020 other
// than tab, line feed and carriage return, and without U+FFFE and U+FFFF.
enum class XmlTextCheck { Ok, InvalidUtf8, ForbiddenChar };
struct XmlTextResult {
    XmlTextCheck check = XmlTextCheck::Ok;
    char32_t codePoint = 0;  // the forbidden character
};
XmlTextResult CheckXmlText(std::string_view text);
// Well-formed UTF-8 (any characters).
bool IsValidUtf8(std::string_view text);
// The same checks without the block-wise fast path, as the reference for tests.
XmlTextResult CheckXmlTextScalar(std::string_view text);
bool IsValidUtf8Scalar(std::string_view text);

// Bytes as a text view and back.
inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline std::vector<std::uint8_t> ToByteVector(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()),
            reinterpret_cast<const std::uint8_t*>(text.data()) + text.size()};
}

}  // namespace kavrin::net::detail
