#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common/utf8.h"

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

// The XML character check lives with the UTF-8 validator, which runs the same pass.
using utf8::CheckXmlText;
using utf8::XmlTextCheck;
using utf8::XmlTextResult;

// White space as XML has it.
inline bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An error text followed by what it is about.
inline std::string WithDetail(std::string_view text, std::string_view detail) {
    std::string message(text);
    message += detail;
    return message;
}

// Bytes as a text view and back.
inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::vector<std::uint8_t> ToByteVector(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()),
            reinterpret_cast<const std::uint8_t*>(text.data()) + text.size()};
}

}  // namespace kavrin::net::detail
