#pragma once

#include "foundation/common/ascii.h"

namespace kavrin::net::detail {

// The characters XML 1.0 (fifth edition) allows in names: a name starts with a NameStartChar and
// goes on with NameChars. The XML library takes any byte from 0x80 in a name. ASCII is decided
// inline, for walks that ask for every byte of a name.
bool IsXmlNameStartCharBeyondAscii(char32_t c);
bool IsXmlNameCharBeyondAscii(char32_t c);

inline bool IsXmlNameStartChar(char32_t c) {
    if (c >= 0x80) return IsXmlNameStartCharBeyondAscii(c);
    return ascii::IsLetter(static_cast<char>(c)) || c == '_' || c == ':';
}

inline bool IsXmlNameChar(char32_t c) {
    if (c >= 0x80) return IsXmlNameCharBeyondAscii(c);
    return IsXmlNameStartChar(c) || ascii::IsDigit(static_cast<char>(c)) || c == '-' || c == '.';
}

}  // namespace kavrin::net::detail
