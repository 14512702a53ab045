#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kavrin::net::detail {

// The bytes of an XML document as UTF-8 text. The first bytes decide where they can (a
// byte-order mark, or "<" in UTF-16 or UTF-32), else the encoding the declaration names, else
// UTF-8. None when the bytes are to be read as they are (UTF-8, still to be checked); otherwise
// the converted text. Raises XmlException for an encoding ICU does not know, a declaration that
// contradicts the first bytes, and bytes the encoding does not define.
std::optional<std::string> DecodeXmlDocument(std::span<const std::uint8_t> bytes);

}  // namespace kavrin::net::detail
