/*
 * Sorts what follows an '&' into the kinds of XmlReference, trying the predefined names first,
 * then a character number, then any other name. Nothing is expanded or copied: the name in an
 * Undeclared result is a view into the caller's text and lasts no longer than that text.
 */
#include "foundation/net/xml_reference.h"

#include <cstdint>

#include "foundation/common/ascii.h"
#include "foundation/net/xml_names.h"

namespace kavrin::net::detail {

namespace {

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

int DigitValue(char c, bool hex) {
    if (ascii::IsDigit(c)) return c - '0';
    const char lower = ascii::ToLower(c);
    if (hex && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// Bytes that may belong to an entity's name; which of them XML allows there does not matter, as
// every entity but the predefined ones is refused.
bool IsNameByte(char c) {
    return static_cast<unsigned char>(c) >= 0x80 || IsXmlNameChar(static_cast<unsigned char>(c));
}

XmlReference Of(XmlReference::Kind kind, char32_t codePoint = 0, std::string_view name = {}) {
    return {kind, codePoint, name};
}

}  // namespace

// `at` must be the index of the '&' itself. When that is the last character, `rest` is empty and
// the answer is Malformed.
XmlReference ReadXmlReference(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at + 1);
    for (std::string_view predefined : {"lt;", "gt;", "amp;", "quot;", "apos;"}) {
        if (rest.starts_with(predefined)) return Of(XmlReference::Known);
    }
    if (rest.starts_with('#')) {
        // Only a small 'x' marks hexadecimal: "&#X41;" has no decimal digit after the '#' and is
        // Malformed.
        const bool hex = rest.size() > 1 && rest[1] == 'x';
        std::size_t i = hex ? 2 : 1;
        const std::size_t firstDigit = i;
        std::uint32_t value = 0;
        for (int digit; i < rest.size() && (digit = DigitValue(rest[i], hex)) >= 0; ++i) {
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            // Testing after each digit keeps `value` within 32 bits however many digits follow.
            // The code point handed back is the value reached so far, not the whole number.
            if (value > 0x10FFFF) return Of(XmlReference::ForbiddenChar, value);
        }
        if (i == firstDigit || i == rest.size() || rest[i] != ';') return Of(XmlReference::Malformed);
        return IsXmlChar(value) ? Of(XmlReference::Known) : Of(XmlReference::ForbiddenChar, value);
    }
    std::size_t end = 0;
    while (end < rest.size() && IsNameByte(rest[end])) ++end;
    if (end == 0 || end == rest.size() || rest[end] != ';') return Of(XmlReference::Malformed);
    // "&nbsp;" gives the name "nbsp" without its ';'. Case counts, so "&LT;" ends here too.
    return Of(XmlReference::Undeclared, 0, rest.substr(0, end));
}

}  // namespace kavrin::net::detail
