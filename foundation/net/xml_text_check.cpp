#include "foundation/net/xml_text_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "foundation/common/ascii.h"
#include "foundation/common/utf8.h"
#include "foundation/net/net_util.h"
#include "foundation/net/strict_decoder.h"
#include "foundation/net/texts.h"
#include "foundation/net/xml_declaration.h"
#include "foundation/net/xml_marks.h"
#include "foundation/net/xml_names.h"
#include "foundation/net/xml_reference.h"

namespace kavrin::net::detail {

namespace {

// A fault text followed by where in the text it stands.
std::string WithOffset(std::string_view text, std::size_t offset) {
    return std::string(text) + std::string(texts::kXmlOffset) + std::to_string(offset);
}

std::string ForbiddenCharFault(char32_t codePoint) {
    return std::string(texts::kXmlForbiddenCharRead) + std::to_string(static_cast<std::uint32_t>(codePoint));
}

std::string ReferenceFault(std::string_view text, std::size_t at) {
    const XmlReference reference = ReadXmlReference(text, at);
    switch (reference.kind) {
        case XmlReference::Known:
            return {};
        case XmlReference::ForbiddenChar:
            return ForbiddenCharFault(reference.codePoint);
        case XmlReference::Undeclared:
            return std::string(texts::kXmlUndeclaredEntity) + "&" +
                   std::string(utf8::TruncateBytes(reference.name, 64)) + ";";
        case XmlReference::Malformed:
            break;
    }
    return std::string(texts::kXmlBadReference) + std::to_string(at);
}

// Walks the markup of a text of well-formed UTF-8 as the parser does, for what the parser lets
// through. Where the markup takes a form the parser refuses, the walk stops without a fault.
class MarkupWalk {
public:
    explicit MarkupWalk(std::string_view text) : text_(text) {}

    // The attributes after the first of each start tag, each from its name on.
    std::size_t LaterAttributes() const { return laterAttributes_; }
    // The items of markup begun: elements, comments, CDATA sections, processing instructions.
    // Each counts from its '<' on, as the library builds its node (and its attributes) before it
    // comes to the end, or finds none.
    std::size_t Markup() const { return markup_; }
    // Where the walk stopped.
    std::size_t At() const { return at_; }

    std::string FaultFrom(std::size_t from) {
        at_ = from;
        for (;;) {
            if (std::string fault = CharDataFault(); !fault.empty()) return fault;
            if (at_ == text_.size()) return {};
            const std::string_view rest = text_.substr(at_);
            if (rest.size() == 1) return {};  // a '<' that ends the text is text
            std::string fault;
            bool goesOn = true;
            switch (rest[1]) {
                case '!':
                    if (rest.starts_with("<!--")) {
                        ++markup_;
                        goesOn = SkipComment(fault);
                    } else if (rest.starts_with("<![CDATA[")) {
                        ++markup_;
                        goesOn = SkipPast(at_ + 9, "]]>");
                    } else if (rest.starts_with("<!DOCTYPE")) {
                        // What it declares is never read: the document is refused for it.
                        return std::string(texts::kXmlDoctype);
                    } else {
                        return {};  // the parser refuses it
                    }
                    break;
                case '?':
                    // The library builds no node for it, but it ends the text before it: the text
                    // after it is a node of its own.
                    ++markup_;
                    goesOn = SkipProcessingInstruction(fault);
                    break;
                case '/':
                    goesOn = SkipPast(at_, ">");  // the parser holds the name to the start tag's
                    break;
                default:
                    ++markup_;
                    goesOn = SkipStartTag(fault);
                    break;
            }
            if (!fault.empty() || !goesOn) return fault;
        }
    }

private:
    // The text up to the next '<' (where at_ then stands) or the end: its references, and no
    // "]]>". Byte by byte: most texts between tags are short.
    std::string CharDataFault() {
        for (; at_ < text_.size() && text_[at_] != '<'; ++at_) {
            if (text_[at_] == '&') {
                if (std::string fault = ReferenceFault(text_, at_); !fault.empty()) return fault;
            } else if (text_[at_] == ']' && text_.substr(at_ + 1).starts_with("]>")) {
                return WithOffset(texts::kXmlCdataEndInText, at_);
            }
        }
        return {};
    }

    bool SkipPast(std::size_t from, std::string_view end) {
        const std::size_t found = text_.find(end, from);
        if (found == std::string_view::npos) return false;  // unterminated: the parser refuses it
        at_ = found + end.size();
        return true;
    }

    // A comment ends at its first "--", which must be followed by '>'.
    bool SkipComment(std::string& fault) {
        const std::size_t hyphens = text_.find("--", at_ + 4);
        if (hyphens == std::string_view::npos) return false;
        if (!text_.substr(hyphens).starts_with("-->")) {
            fault = WithOffset(texts::kXmlHyphensInComment, hyphens);
            return false;
        }
        at_ = hyphens + 3;
        return true;
    }

    // Its target is a name other than "xml" in any letter case: a declaration stands only at
    // the very start (where the walk does not begin).
    bool SkipProcessingInstruction(std::string& fault) {
        const std::size_t targetStart = at_ + 2;
        at_ = targetStart;
        if (!ReadName(" \t\r\n?", fault)) return false;
        if (ascii::EqualsIgnoreCase(text_.substr(targetStart, at_ - targetStart), "xml")) {
            fault = WithOffset(texts::kXmlDeclarationMisplaced, targetStart - 2);
            return false;
        }
        if (text_[at_] == '?' && !text_.substr(at_).starts_with("?>")) {
            fault = NameCharFault('?', at_);
            return false;
        }
        return SkipPast(at_, "?>");
    }

    // A name, then attributes: a name, '=' and a quoted value, each after white space.
    bool SkipStartTag(std::string& fault) {
        ++at_;
        if (!ReadName(" \t\r\n/>", fault)) return false;
        for (bool first = true;; first = false) {
            SkipSpace();
            if (at_ == text_.size()) return false;
            if (text_[at_] == '>' || text_[at_] == '/') return SkipPast(at_, ">");
            laterAttributes_ += !first;
            if (!ReadName(" \t\r\n=", fault)) return false;
            SkipSpace();
            if (at_ == text_.size() || text_[at_] != '=') return false;
            ++at_;
            SkipSpace();
            if (at_ == text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
            const char quote = text_[at_++];
            for (; at_ < text_.size() && text_[at_] != quote; ++at_) {
                if (text_[at_] == '<') {
                    fault = WithOffset(texts::kXmlLessThanInValue, at_);
                    return false;
                }
                if (text_[at_] == '&') {
                    fault = ReferenceFault(text_, at_);
                    if (!fault.empty()) return false;
                }
            }
            if (at_ == text_.size()) return false;  // unterminated: the parser refuses it
            ++at_;
        }
    }

    // Reads the name that starts at at_, and stops just after it, where one of the ASCII `ends`
    // must follow. False with a fault for a character the name cannot hold there; false without
    // one at the end of the text.
    bool ReadName(std::string_view ends, std::string& fault) {
        const std::size_t start = at_;
        while (at_ < text_.size()) {
            std::size_t length = 1;
            const auto byte = static_cast<unsigned char>(text_[at_]);
            const char32_t c = byte < 0x80 ? byte : utf8::DecodeAt(text_, at_, &length);
            if (at_ == start ? IsXmlNameStartChar(c) : IsXmlNameChar(c)) {
                at_ += length;
                continue;
            }
            if (at_ > start && c < 0x80 && ends.find(static_cast<char>(c)) != std::string_view::npos)
                return true;
            fault = NameCharFault(c, at_);
            return false;
        }
        return false;
    }

    static std::string NameCharFault(char32_t c, std::size_t offset) {
        return WithOffset(std::string(texts::kXmlNameChar) + std::to_string(static_cast<std::uint32_t>(c)),
                          offset);
    }

    void SkipSpace() {
        while (at_ < text_.size() && IsXmlSpace(text_[at_])) ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t laterAttributes_ = 0;
    std::size_t markup_ = 0;
};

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

// A text at fault, from where its checks stopped on: every '<' that no '/' follows counts as
// markup and every '=' as an attribute after another, and one attribute more: the library builds
// an attribute from its name on, and one that no '=' follows ends the parse. The XML library may
// take what follows a fault as markup that a walk would not know (a document type's declarations,
// bytes of another encoding), and the text is refused in any case: counted so, it is refused
// before the parse when there may be more of it than the bounds allow.
void CountPast(std::string_view rest, XmlTextScan& scan) {
    ++scan.laterAttributes;
    for (std::size_t at = 0; at < rest.size(); ++at) {
        if (rest[at] == '=') {
            ++scan.laterAttributes;
        } else if (rest[at] == '<' && (at + 1 == rest.size() || rest[at + 1] != '/')) {
            ++scan.markup;
        }
    }
}

XmlTextScan WalkXmlMarkup(std::string_view text, const XmlDeclaration& declaration) {
    MarkupWalk walk(text);
    XmlTextScan scan;
    scan.fault = walk.FaultFrom(declaration.end);
    scan.laterAttributes = walk.LaterAttributes() + declaration.laterPseudoAttributes;
    scan.markup = walk.Markup() + (declaration.end > 0 ? 1 : 0);
    if (!scan.fault.empty()) CountPast(text.substr(walk.At()), scan);
    return scan;
}

XmlTextScan FaultOfTheWhole(std::string_view text, std::string fault) {
    XmlTextScan scan;
    scan.fault = std::move(fault);
    CountPast(text, scan);
    return scan;
}

}  // namespace

XmlTextScan ScanXmlText(std::string_view text) {
    XmlTextScan scan;
    const utf8::XmlTextResult characters = utf8::CheckXmlText(text);
    if (characters.check != utf8::XmlTextCheck::Ok)
        return FaultOfTheWhole(text, CharacterFault(text, characters));
    XmlDeclaration declaration = ReadXmlDeclaration(text);
    if (!declaration.fault.empty()) return FaultOfTheWhole(text, std::move(declaration.fault));
    // Documents of our writer and of most others hold nothing the walk of the markup is needed
    // for, which the one pass over the text shows.
    const XmlMarks marks = ScanXmlMarks(text, declaration.end);
    if (!marks.doubtful) {
        scan.laterAttributes = marks.laterAttributes;
        scan.markup = marks.markup;
        return scan;
    }
    return WalkXmlMarkup(text, declaration);
}

XmlTextScan WalkXmlMarkup(std::string_view text) {
    XmlDeclaration declaration = ReadXmlDeclaration(text);
    if (!declaration.fault.empty()) return FaultOfTheWhole(text, std::move(declaration.fault));
    return WalkXmlMarkup(text, declaration);
}

}  // namespace kavrin::net::detail
