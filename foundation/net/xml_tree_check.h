#pragma once

#include <cstddef>

namespace pugi {
class xml_document;
}  // namespace pugi

// Checks of a parsed document for what the XML library accepts although XML does not. Each
// raises XmlException.
namespace kavrin::net::detail {

// One element at the top level, nothing else there but comments, processing instructions and
// white space, and no document type declaration (what it would declare is never read).
void RequireSingleRoot(const pugi::xml_document& document);

// No attribute named twice on one element or declaration; the library keeps every copy.
//
// The library hands out an element's attributes one call at a time, too dear to ask for every
// row and cell of a long list. So the children of rows elements are left out of the walk, and
// `laterAttributesInText` (ScanXmlText) settles them: the text shows every attribute after an
// element's first at least once, so when the elements walked account for all it shows, those
// left out have one attribute at most. Otherwise every element is walked.
void RequireDistinctAttributes(const pugi::xml_document& document, std::size_t laterAttributesInText);

}  // namespace kavrin::net::detail
