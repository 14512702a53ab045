#pragma once

#include <cstddef>
#include <string_view>

namespace kavrin::net::detail {

// What the '&' at `at` of a document's text starts. A document declares no entities of its own,
// so only the five predefined ones and character references to characters XML 1.0 can carry
// are known.
struct XmlReference {
    enum Kind { Known, ForbiddenChar, Undeclared, Malformed };
    Kind kind;
    char32_t codePoint = 0;  // ForbiddenChar
    std::string_view name;   // Undeclared
};
XmlReference ReadXmlReference(std::string_view text, std::size_t at);

}  // namespace kavrin::net::detail
