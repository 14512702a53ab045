#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrin::net::detail {

// What the reader finds in the UTF-8 text of a document before the parse (which changes a text it
// parses in place).
struct XmlTextScan {
    // Why the text cannot be a well-formed document, or empty: bytes that are not UTF-8, a
    // character XML 1.0 cannot carry (written out or as a character reference), or an '&' that
    // does not start a predefined entity or a character reference (a document declares no
    // entities of its own). The XML library lets all of these through.
    std::string fault;
    // How often the text shows an attribute after another on its element: every such attribute
    // once, and now and then text that looks like one (RequireDistinctAttributes).
    std::size_t laterAttributes = 0;
};
XmlTextScan ScanXmlText(std::string_view text);

}  // namespace kavrin::net::detail
