#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrin::net::detail {

// The XML declaration that opens a document's text (after a UTF-8 byte-order mark, if any), read
// by XML's grammar: version 1.x, then the encoding and the standalone flag, each optional, in
// that order, and nothing else. A declaration anywhere else is the markup walk's to refuse
// (WalkXmlMarkup); "<?xml-…" opens a processing instruction, not a declaration.
struct XmlDeclaration {
    std::size_t end = 0;                    // just after its "?>"; 0 when the text opens with none
    std::string_view encoding;              // the encoding it names; empty when it names none
    std::size_t laterPseudoAttributes = 0;  // those after the version
    std::string fault;                      // why it is not a well-formed declaration; empty when it is
};
XmlDeclaration ReadXmlDeclaration(std::string_view text);

// XML's grammar of encoding names, which also keeps a document from handing ICU a path or options.
bool IsXmlEncodingName(std::string_view name);

}  // namespace kavrin::net::detail
