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
    // The items of markup in the text, each once: its elements, comments, CDATA sections and
    // processing instructions, and its declaration. Each but a processing instruction is a node
    // of the XML library; one of those ends the text before it as the others do, so that the text
    // after it is a node of its own. That makes the count one above pyexpat's for each processing
    // instruction, and it bounds the text nodes as well: at most one after each item and one
    // before the first. No '<' in a comment, a CDATA section or a processing instruction counts,
    // nor one in an attribute value; an item counts once it begins, for the library builds its
    // node before it reaches the end, and the count goes up to where the library would refuse
    // the text, when it does. Past a fault, every '<' that no '/' follows counts, and every '='
    // as an attribute after another, and one attribute more (one whose name no '=' follows).
    std::size_t markup = 0;
};
XmlTextScan ScanXmlText(std::string_view text);

// The walk of the markup that ScanXmlText takes only for a text its one pass finds doubtful
// (ScanXmlMarks), taken for any text of well-formed UTF-8 with XML's characters: the first fault
// (empty when there is none), the attributes after another and the markup up to it. For the
// fuzzer that holds the pass to the walk.
XmlTextScan WalkXmlMarkup(std::string_view text);

}  // namespace kavrin::net::detail
