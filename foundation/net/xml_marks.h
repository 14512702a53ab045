#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/common/utf8.h"

namespace kavrin::net::detail {

// The first byte at or after `from` that is an '&', or a quote followed by white space (where
// an attribute after another may begin); npos when there is none. Thirty-two bytes at a time
// where the processor can (utf8::CheckPath::Blocks32; Best picks it when it can, the other
// paths go byte by byte); all paths give the same answer.
std::size_t NextXmlMark(std::string_view text, std::size_t from,
                        utf8::CheckPath path = utf8::CheckPath::Best);

}  // namespace kavrin::net::detail
