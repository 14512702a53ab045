#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrin::net::detail {

// What the reader finds in the UTF-8 text of a document before the parse (which changes a text it
// parses in place).
struct XmlTextScan {
    // Why the text cannot be a well-formed document, or empty: bytes that are not UTF-8, a
    // character XML 1.0 cannot carry (written out or as a character reference), an '&' that does
    // not start a predefined entity or a character reference (a document declares no entities of
    // its own), a malformed or misplaced XML declaration, "]]>" in text, "--" in a comment, '<'
    // in an attribute value, a character XML does not allow in a name. The XML library lets all
    // of these through.
    std::string fault;
    // How often the text shows an attribute after another on its element: every such attribute
    // once, and now and then text that looks like one (RequireDistinctAttributes).
    std::size_t laterAttributes = 0;
    // The nodes of markup the XML library builds for the text, each once: its elements, comments
    // and CDATA sections, and its declaration. No '<' in a comment, a CDATA section or a
    // processing instruction (which the reader's library builds no node for) counts, nor one in
    // an attribute value; the count goes up to where the library would refuse the text, when it
    // does. Past a fault, every '<' that no '/' follows counts, and every '=' as an attribute
    // after another.
    std::size_t markup = 0;
};
XmlTextScan ScanXmlText(std::string_view text);

// The walk of the markup that ScanXmlText takes only for a text its one pass finds doubtful
// (ScanXmlMarks), taken for any text of well-formed UTF-8 with XML's characters: the first fault
// (empty when there is none), the attributes after another and the markup up to it. For the
// fuzzer that holds the pass to the walk.
XmlTextScan WalkXmlMarkup(std::string_view text);

}  // namespace kavrin::net::detail
