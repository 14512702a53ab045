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
// The one letter case EqualsIgnoreCase compares in: EqualsIgnoreCase(a, b) exactly when
// FoldCase(a) == FoldCase(b), so the folded name can key an index.
std::string FoldCase(std::string_view text);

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
// How the checks below go through the text: byte by byte, or in blocks of 16 or 32 bytes where
// the processor can; Best picks the widest the processor offers. All give the same answer.
enum class TextCheckPath { Best, Scalar, Blocks16, Blocks32 };
XmlTextResult CheckXmlText(std::string_view text, TextCheckPath path = TextCheckPath::Best);
// Well-formed UTF-8 (any characters).
bool IsValidUtf8(std::string_view text, TextCheckPath path = TextCheckPath::Best);
// The paths this processor can take (for tests).
std::vector<TextCheckPath> SupportedTextCheckPaths();

// Bytes as a text view and back.
inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline std::vector<std::uint8_t> ToByteVector(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()),
            reinterpret_cast<const std::uint8_t*>(text.data()) + text.size()};
}

}  // namespace kavrin::net::detail
