#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/common/utf8.h"

namespace kavrin::net::detail {

// What one pass over a document's text finds for the reader's checks. It goes 64 bytes at a
// time: each class of byte makes a mask with one bit per byte, and the masks are combined by bit
// operations, an addition (whose carry runs to the end of a run of bits) and a running parity.
// The masks come from 32-byte blocks where the processor can (utf8::CheckPath::Blocks32), from
// 64-byte blocks where it has AVX-512 (Best picks the widest it has), and byte by byte otherwise;
// all paths give the same answer.
//
// A tag region runs from the byte after a '<' to the next '>'; a byte in it after an odd number
// of its quotes of one kind is in an attribute value. The text is doubtful, for a walk of its
// markup to settle (WalkXmlMarkup), when it holds
//   - an '&' that starts neither a predefined entity nor a character reference;
//   - "<!" or "<?" (comments, CDATA sections, a document type, processing instructions, a
//     declaration out of its place), or "]]>";
//   - a '<' in a tag region (in an attribute value, or markup the walk reads);
//   - a byte beyond ASCII in a tag region outside its values (in a name);
//   - a tag region that ends inside a value (a '>' in a value), or a quote of one kind in a
//     value of the other, where the parity would not tell values apart.
// Documents of our writer hold none of these.
struct XmlMarks {
    bool doubtful = false;
    // Unless doubtful: the quotes of tag regions that white space and then what may begin a name
    // follow. Every attribute after another on its element stands behind one, and now and then a
    // value that looks the same (RequireDistinctAttributes).
    std::size_t laterAttributes = 0;
    // Unless doubtful: the '<' that no '/' follows and that do not end the text, each the start of
    // an element or of the opening declaration. A text that is not doubtful holds no comment,
    // CDATA section, document type or processing instruction, and no '<' in a value; in one the
    // XML library reads, every other '<' ends an element.
    std::size_t markup = 0;
};

// `declarationEnd`: where the declaration that opens the text ends (ReadXmlDeclaration), 0 when
// it has none; its "<?" is not doubtful.
XmlMarks ScanXmlMarks(std::string_view text, std::size_t declarationEnd,
                      utf8::CheckPath path = utf8::CheckPath::Best);

}  // namespace kavrin::net::detail
