#include "foundation/net/xml_encoding.h"

#include <array>

#include "foundation/common/ascii.h"
#include "foundation/common/utf8.h"
#include "foundation/net/net_exceptions.h"
#include "foundation/net/net_util.h"
#include "foundation/net/strict_decoder.h"
#include "foundation/net/texts.h"
#include "foundation/net/xml_declaration.h"

namespace kavrin::net::detail {

namespace {

constexpr std::string_view kUtf8 = "UTF-8";

// The encoding the first bytes of a document name; empty for a single-byte-compatible encoding,
// which the declaration names.
std::string_view ReadSignature(std::span<const std::uint8_t> bytes) {
    struct Known {
        std::array<int, 4> prefix;  // -1 ends a shorter prefix
        std::string_view encoding;
    };
    // Longer prefixes first: FF FE starts both byte-order marks of little-endian forms.
    static constexpr Known kKnown[] = {
        {{0xEF, 0xBB, 0xBF, -1}, "UTF-8"},      {{0xFF, 0xFE, 0x00, 0x00}, "UTF-32LE"},
        {{0x00, 0x00, 0xFE, 0xFF}, "UTF-32BE"}, {{0xFF, 0xFE, -1, -1}, "UTF-16LE"},
        {{0xFE, 0xFF, -1, -1}, "UTF-16BE"},     {{0x3C, 0x00, 0x00, 0x00}, "UTF-32LE"},
        {{0x00, 0x00, 0x00, 0x3C}, "UTF-32BE"}, {{0x3C, 0x00, -1, -1}, "UTF-16LE"},
        {{0x00, 0x3C, -1, -1}, "UTF-16BE"},
    };
    for (const Known& known : kKnown) {
        bool matches = true;
        for (std::size_t i = 0; i < known.prefix.size() && known.prefix[i] >= 0 && matches; ++i) {
            matches = i < bytes.size() && bytes[i] == known.prefix[i];
        }
        if (matches) return known.encoding;
    }
    return {};
}

bool IsUtf8Name(std::string_view name) {
    return ascii::EqualsIgnoreCase(name, "UTF-8") || ascii::EqualsIgnoreCase(name, "UTF8");
}

bool IsUtf16OrUtf32(std::string_view canonical) {
    for (std::string_view family : {"UTF-16", "UTF-32", "UTF16", "UTF32"}) {
        if (canonical.starts_with(family)) return true;
    }
    return false;
}

// A name from the document, cut to a length fit for a message.
std::string Shown(std::string_view name) {
    return std::string(utf8::TruncateBytes(name, 64));
}

[[noreturn]] void RefuseInvalidBytes(std::string_view encoding, std::size_t offset) {
    throw XmlException(std::string(texts::kXmlInvalidBytes) + Shown(encoding) +
                       std::string(texts::kXmlOffset) + std::to_string(offset));
}

[[noreturn]] void RefuseConflict(std::string_view signature, std::string_view declared) {
    throw XmlException(std::string(texts::kXmlEncodingConflict) + std::string(signature) +
                       std::string(texts::kXmlEncodingDeclared) + Shown(declared));
}

StrictDecoder OpenDeclared(std::string_view declared) {
    std::optional<StrictDecoder> decoder =
        IsXmlEncodingName(declared) ? StrictDecoder::Open(declared) : std::nullopt;
    if (!decoder) throw XmlException(std::string(texts::kXmlUnknownEncoding) + Shown(declared));
    return std::move(*decoder);
}

// ICU's name of a declared encoding; UTF-8 without asking ICU, as nearly every document has it.
std::string Canonical(std::string_view declared) {
    if (IsUtf8Name(declared)) return std::string(kUtf8);
    return std::string(OpenDeclared(declared).CanonicalName());
}

// A byte-order mark may be declared by its family alone ("UTF-16" for UTF-16LE).
bool Fits(std::string_view signature, std::string_view canonical) {
    return canonical == signature || canonical == signature.substr(0, 6);
}

// Bytes whose first ones name no encoding: the declaration names it.
std::optional<std::string> DecodeDeclared(std::span<const std::uint8_t> bytes, std::string_view declared) {
    if (IsUtf8Name(declared)) return std::nullopt;
    StrictDecoder decoder = OpenDeclared(declared);
    const std::string_view canonical = decoder.CanonicalName();
    if (canonical == kUtf8) return std::nullopt;
    // A declaration readable byte by byte cannot be in UTF-16 or UTF-32, nor in an encoding that
    // does not give the declaration back.
    if (IsUtf16OrUtf32(canonical))
        throw XmlException(std::string(texts::kXmlDeclarationMisfit) + Shown(declared));
    StrictDecoder::Result result = decoder.ToUtf8(bytes);
    if (result.invalidAt) RefuseInvalidBytes(declared, *result.invalidAt);
    if (!result.text.starts_with("<?xml")) {
        throw XmlException(std::string(texts::kXmlDeclarationMisfit) + Shown(declared));
    }
    return std::move(result.text);
}

// The encoding the declaration at the start of `text` names; empty when there is no declaration
// or it names none. Raises XmlException for a malformed declaration.
std::string_view DeclaredEncoding(std::string_view text) {
    XmlDeclaration declaration = ReadXmlDeclaration(text);
    if (!declaration.fault.empty()) throw XmlException(std::move(declaration.fault));
    return declaration.encoding;
}

}  // namespace

std::optional<std::string> DecodeXmlDocument(std::span<const std::uint8_t> bytes) {
    const std::string_view signature = ReadSignature(bytes);
    if (signature.empty()) {
        const std::string_view declared = DeclaredEncoding(AsText(bytes));
        return declared.empty() ? std::nullopt : DecodeDeclared(bytes, declared);
    }
    if (signature == kUtf8) {
        const std::string_view declared = DeclaredEncoding(AsText(bytes));
        if (!declared.empty() && Canonical(declared) != kUtf8) RefuseConflict(signature, declared);
        return std::nullopt;
    }
    // UTF-16 or UTF-32: read as the first bytes say, then held against the declaration. The
    // byte-order mark goes with the text, as in UTF-8, so that the parser takes it for the mark:
    // a second one is then text before the root, whatever the encoding.
    StrictDecoder::Result result = OpenDeclared(signature).ToUtf8(bytes);
    if (result.invalidAt) RefuseInvalidBytes(signature, *result.invalidAt);
    const std::string_view declared = DeclaredEncoding(result.text);
    if (!declared.empty() && !Fits(signature, Canonical(declared))) {
        RefuseConflict(signature, declared);
    }
    return std::move(result.text);
}

}  // namespace kavrin::net::detail
