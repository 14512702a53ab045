#include "foundation/net/xml_text_check.h"

#include <cstdint>
#include <optional>

#include "foundation/common/ascii.h"
#include "foundation/common/utf8.h"
#include "foundation/net/net_util.h"
#include "foundation/net/strict_decoder.h"
#include "foundation/net/texts.h"
#include "foundation/net/xml_marks.h"

namespace kavrin::net::detail {

namespace {

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

int DigitValue(char c, bool hex) {
    if (ascii::IsDigit(c)) return c - '0';
    const char lower = ascii::ToLower(c);
    if (hex && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

bool IsNameByte(char c) {
    const char lower = ascii::ToLower(c);
    return (lower >= 'a' && lower <= 'z') || ascii::IsDigit(c) || c == '_' || c == ':' || c == '-' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// What an '&' starts.
struct Reference {
    enum Kind { Known, ForbiddenChar, Undeclared, Malformed };
    Kind kind;
    char32_t codePoint = 0;  // ForbiddenChar
    std::string_view name;   // Undeclared

    static Reference Of(Kind kind, char32_t codePoint = 0, std::string_view name = {}) {
        return {kind, codePoint, name};
    }
};

Reference ReadReference(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at + 1);
    for (std::string_view predefined : {"lt;", "gt;", "amp;", "quot;", "apos;"}) {
        if (rest.starts_with(predefined)) return Reference::Of(Reference::Known);
    }
    if (rest.starts_with('#')) {
        const bool hex = rest.size() > 1 && rest[1] == 'x';
        std::size_t i = hex ? 2 : 1;
        const std::size_t firstDigit = i;
        std::uint32_t value = 0;
        for (int digit; i < rest.size() && (digit = DigitValue(rest[i], hex)) >= 0; ++i) {
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            if (value > 0x10FFFF) return Reference::Of(Reference::ForbiddenChar, value);
        }
        if (i == firstDigit || i == rest.size() || rest[i] != ';') return Reference::Of(Reference::Malformed);
        return IsXmlChar(value) ? Reference::Of(Reference::Known)
                                : Reference::Of(Reference::ForbiddenChar, value);
    }
    std::size_t end = 0;
    while (end < rest.size() && IsNameByte(rest[end])) ++end;
    if (end == 0 || end == rest.size() || rest[end] != ';') return Reference::Of(Reference::Malformed);
    return Reference::Of(Reference::Undeclared, 0, rest.substr(0, end));
}

std::string ForbiddenCharFault(char32_t codePoint) {
    return std::string(texts::kXmlForbiddenCharRead) + std::to_string(static_cast<std::uint32_t>(codePoint));
}

std::string ReferenceFault(std::string_view text, std::size_t at) {
    const Reference reference = ReadReference(text, at);
    switch (reference.kind) {
        case Reference::Known:
            return {};
        case Reference::ForbiddenChar:
            return ForbiddenCharFault(reference.codePoint);
        case Reference::Undeclared:
            return std::string(texts::kXmlUndeclaredEntity) + "&" +
                   std::string(utf8::TruncateBytes(reference.name, 64)) + ";";
        case Reference::Malformed:
            break;
    }
    return std::string(texts::kXmlBadReference) + std::to_string(at);
}

// The first fault of the references, walking the markup as the parser does: an '&' is plain
// text in a CDATA section, a comment or a processing instruction, and a quoted attribute value
// may hold '<' and '>'. Only documents with a doubtful '&' take this slower walk.
std::string MarkupReferenceFault(std::string_view text) {
    std::size_t i = 0;
    auto skipPast = [&](std::string_view end) {
        const std::size_t found = text.find(end, i);
        i = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while ((i = text.find_first_of("<&", i)) != std::string_view::npos) {
        if (text[i] == '&') {
            if (std::string fault = ReferenceFault(text, i); !fault.empty()) return fault;
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i += 4;
            skipPast("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i += 9;
            skipPast("]]>");
        } else if (rest.starts_with("<?")) {
            i += 2;
            skipPast("?>");
        } else if (rest.starts_with("<!DOCTYPE")) {
            // What it declares is never read: the document is refused for it.
            return std::string(texts::kXmlDoctype);
        } else {
            // A tag: references stand only in its quoted values.
            for (++i; i < text.size() && text[i] != '>'; ++i) {
                if (text[i] != '"' && text[i] != '\'') continue;
                const std::size_t end = text.find(text[i], i + 1);
                if (end == std::string_view::npos) return {};  // unterminated: the parser refuses it
                // Within the value only: a search to the end of the text for each value would
                // make the walk quadratic.
                const std::string_view value = text.substr(0, end);
                for (std::size_t at = value.find('&', i + 1); at != std::string_view::npos;
                     at = value.find('&', at + 1)) {
                    if (std::string fault = ReferenceFault(text, at); !fault.empty()) return fault;
                }
                i = end;
            }
        }
    }
    return {};
}

// Whether the quote at `at` ends the value of an attribute that another attribute follows on its
// element: white space and a name come after it. Text or a value can look the same; no attribute
// before another can look otherwise.
bool PrecedesAnAttribute(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    while (i < text.size() && IsXmlSpace(text[i])) ++i;
    if (i == at + 1 || i == text.size()) return false;
    // Anything but the end of the tag may begin a name (the parser knows which can).
    const char next = text[i];
    return next != '/' && next != '>' && next != '?';
}

std::string CharacterFault(std::string_view text, const utf8::XmlTextResult& characters) {
    if (characters.check == utf8::XmlTextCheck::ForbiddenChar)
        return ForbiddenCharFault(characters.codePoint);
    std::string fault = std::string(texts::kXmlInvalidBytes) + "UTF-8";
    // Where, from the converter that stops there (the check itself only says whether).
    if (std::optional<StrictDecoder> decoder = StrictDecoder::Open("UTF-8")) {
        if (auto at = decoder->ToUtf8(AsBytes(text)).invalidAt) {
            fault += texts::kXmlOffset;
            fault += std::to_string(*at);
        }
    }
    return fault;
}

}  // namespace

XmlTextScan ScanXmlText(std::string_view text) {
    XmlTextScan scan;
    const utf8::XmlTextResult characters = utf8::CheckXmlText(text);
    if (characters.check != utf8::XmlTextCheck::Ok) {
        scan.fault = CharacterFault(text, characters);
        return scan;
    }
    // Nearly every '&' of a document is one of the five escapes or a character reference, which
    // are fine wherever they stand; only another one needs to know where it stands.
    bool doubtfulReference = false;
    for (std::size_t at = NextXmlMark(text, 0); at != std::string_view::npos;
         at = NextXmlMark(text, at + 1)) {
        if (text[at] == '&') {
            doubtfulReference = doubtfulReference || ReadReference(text, at).kind != Reference::Known;
        } else if (PrecedesAnAttribute(text, at)) {
            ++scan.laterAttributes;
        }
    }
    if (doubtfulReference) scan.fault = MarkupReferenceFault(text);
    return scan;
}

}  // namespace kavrin::net::detail
