/*
 * Reads the XML declaration at the start of a document's text and reports where it ends, which
 * encoding it names, or why it is malformed. A cursor over the text moves forward as pieces match,
 * and the main loop takes one pseudo-attribute per turn, checking its order and then its value.
 * The encoding handed back is a view into the caller's text, so that text must outlive the result.
 * An end of 0 comes both with a fault and with no declaration at all, so callers must look at the
 * fault to tell them apart.
 */
#include "foundation/net/xml_declaration.h"

#include <algorithm>
#include <iterator>

#include "foundation/common/ascii.h"
#include "foundation/common/utf8.h"
#include "foundation/net/net_util.h"
#include "foundation/net/texts.h"

namespace kavrin::net::detail {

namespace {

// The declaration as a message shows it: from its start to its end, or to a length fit for a
// message, as UTF-8 (the bytes may be of another encoding still).
std::string Malformed(std::string_view text, std::size_t start) {
    std::string_view shown = text.substr(start);
    if (std::size_t end = shown.find("?>"); end != std::string_view::npos) shown = shown.substr(0, end + 2);
    return std::string(texts::kXmlDeclarationMalformed) + utf8::Sanitize(utf8::TruncateBytes(shown, 64));
}

// Reads the declaration's pseudo-attributes one by one, each after white space.
class Reader {
public:
    Reader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    std::size_t At() const { return at_; }

    bool SkipSpace() {
        const std::size_t from = at_;
        while (at_ < text_.size() && IsXmlSpace(text_[at_])) ++at_;
        return at_ > from;
    }

    // Leaves the position alone on a mismatch, so the caller can go on to try something else at
    // the same place.
    bool Take(std::string_view expected) {
        if (!text_.substr(at_).starts_with(expected)) return false;
        at_ += expected.size();
        return true;
    }

    // name S? '=' S? quoted value; false when what follows is not of that form.
    bool ReadPseudoAttribute(std::string_view& name, std::string_view& value) {
        // A false return may leave the position partway through and the name already set, so the
        // caller has to give up rather than retry.
        const std::size_t nameStart = at_;
        while (at_ < text_.size() && ascii::IsLetter(text_[at_])) ++at_;
        name = text_.substr(nameStart, at_ - nameStart);
        SkipSpace();
        if (name.empty() || !Take("=")) return false;
        SkipSpace();
        if (at_ == text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
        const char quote = text_[at_++];
        // Only the quote that opened the value closes it, so the other kind may stand inside.
        const std::size_t end = text_.find(quote, at_);
        if (end == std::string_view::npos) return false;
        value = text_.substr(at_, end - at_);
        at_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_;
};

bool IsVersion(std::string_view value) {
    // The length check refuses a bare "1.", which has no digit after the point; "1.0" and "1.10"
    // pass, "2.0" does not.
    return value.size() > 2 && value.starts_with("1.") && ascii::AllDigits(value.substr(2));
}

}  // namespace

bool IsXmlEncodingName(std::string_view name) {
    if (name.empty() || !ascii::IsLetter(name.front())) return false;
    for (char c : name) {
        if (!ascii::IsLetter(c) && !ascii::IsDigit(c) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

XmlDeclaration ReadXmlDeclaration(std::string_view text) {
    const std::size_t start = text.starts_with(utf8::kByteOrderMark) ? utf8::kByteOrderMark.size() : 0;
    XmlDeclaration declaration;
    auto malformed = [&] {
        declaration.fault = Malformed(text, start);
        return declaration;
    };
    Reader reader(text, start);
    if (!reader.Take("<?")) return declaration;
    // The whole target is measured before comparing, so "xml-stylesheet" is not taken for "xml" by
    // its first three letters.
    std::size_t targetEnd = reader.At();
    while (targetEnd < text.size() && !IsXmlSpace(text[targetEnd]) && text[targetEnd] != '?') ++targetEnd;
    const std::string_view target = text.substr(reader.At(), targetEnd - reader.At());
    if (!ascii::EqualsIgnoreCase(target, "xml")) return declaration;  // a processing instruction
    // Case matters here: "<?XML" matched above but fails this, and is malformed rather than a
    // processing instruction.
    if (!reader.Take("xml")) return malformed();

    // Version first, then the others in this order, each at most once.
    constexpr std::string_view kOrder[] = {"version", "encoding", "standalone"};
    std::size_t next = 0;
    std::size_t pseudoAttributes = 0;
    for (;;) {
        const bool spaced = reader.SkipSpace();
        if (reader.Take("?>")) break;
        std::string_view name, value;
        if (!spaced || !reader.ReadPseudoAttribute(name, value)) return malformed();
        const std::size_t index = static_cast<std::size_t>(
            std::find(std::begin(kOrder), std::end(kOrder), name) - std::begin(kOrder));
        // An unknown name, a repeat or a step backwards is refused. After "encoding" next is 2, so
        // a second "encoding" (index 1) fails, while "standalone" (index 2) passes.
        if (index == std::size(kOrder) || index < next || (next == 0 && index != 0)) return malformed();
        next = index + 1;
        ++pseudoAttributes;
        if (name == "version") {
            if (!IsVersion(value)) return malformed();
        } else if (name == "encoding") {
            if (!IsXmlEncodingName(value)) {
                declaration.fault =
                    std::string(texts::kXmlUnknownEncoding) + utf8::Sanitize(utf8::TruncateBytes(value, 64));
                return declaration;
            }
            declaration.encoding = value;
        } else if (value != "yes" && value != "no") {
            return malformed();
        }
    }
    if (next == 0) return malformed();  // no version
    declaration.end = reader.At();
    // Cannot wrap below zero, since the check above ensures at least the version was counted.
    declaration.laterPseudoAttributes = pseudoAttributes - 1;
    return declaration;
}

}  // namespace kavrin::net::detail
