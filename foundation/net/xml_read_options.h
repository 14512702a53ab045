#pragma once

#include <pugixml.hpp>

namespace kavrin::net::detail {

// How the reader has the XML library parse a document.
//
// Carriage returns are kept as they are (no end-of-line normalisation); comments are kept in the
// tree, so that one directly inside a table element is refused like any other foreign content, and
// the reader skips them at every other level it walks; an element's leading text is kept as the
// element's value rather than as a child node (see InnerText and ReadTable). Text made only of
// white space is dropped, so a blank cell reads as the empty text, as stored files have always
// read. The top level is parsed as a fragment and a document type declaration as a node, so that
// text, a second element or a document type declaration there show in the tree and can be refused
// (RequireSingleRoot): the library would drop the text and skip the declaration. The XML
// declaration is kept as a node for the count of its attributes (RequireDistinctAttributes).
inline constexpr unsigned kXmlReadOptions =
    (pugi::parse_default | pugi::parse_comments | pugi::parse_embed_pcdata | pugi::parse_declaration |
     pugi::parse_doctype | pugi::parse_fragment) &
    ~pugi::parse_eol;

}  // namespace kavrin::net::detail
