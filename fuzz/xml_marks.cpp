// Holds the reader's one pass over a document's text (ScanXmlMarks) to its walk of the markup:
// for a document the XML library reads, whenever the pass finds nothing doubtful, the walk finds
// no fault either, and the same markup. And every way of the pass through the text gives the same
// answer. And the markup the walk counts is what the library builds a node for: each element,
// comment and CDATA section, and the declaration.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/common/utf8.h"
#include "foundation/net/xml_declaration.h"
#include "foundation/net/xml_marks.h"
#include "foundation/net/xml_text_check.h"

namespace {

// The nodes of a document the markup bound stands for. Without recursion: a document may nest
// deeper than a stack holds.
std::size_t CountNodes(const pugi::xml_document& document) {
    std::size_t count = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        switch (node.type()) {
            case pugi::node_element:
            case pugi::node_comment:
            case pugi::node_cdata:
            case pugi::node_declaration:
                ++count;
                break;
            default:
                break;
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent();
        if (node) node = node.next_sibling();
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace detail = kavrin::net::detail;
    using kavrin::utf8::CheckPath;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (kavrin::utf8::CheckXmlText(text).check != kavrin::utf8::XmlTextCheck::Ok) return 0;
    const detail::XmlDeclaration declaration = detail::ReadXmlDeclaration(text);
    if (!declaration.fault.empty()) return 0;
    const detail::XmlMarks marks = detail::ScanXmlMarks(text, declaration.end, CheckPath::Scalar);
    std::vector<CheckPath> paths = kavrin::utf8::SupportedCheckPaths();
    paths.push_back(CheckPath::Best);  // wider blocks where the processor has them
    for (CheckPath path : paths) {
        const detail::XmlMarks other = detail::ScanXmlMarks(text, declaration.end, path);
        if (other.doubtful != marks.doubtful) std::abort();
        if (!marks.doubtful && other.laterAttributes != marks.laterAttributes) std::abort();
        if (!marks.doubtful && other.markup != marks.markup) std::abort();
    }
    // The reader's options as far as what the library accepts goes.
    constexpr unsigned kOptions = (pugi::parse_default | pugi::parse_comments | pugi::parse_declaration |
                                   pugi::parse_doctype | pugi::parse_fragment) &
                                  ~pugi::parse_eol;
    pugi::xml_document document;
    if (!document.load_buffer(data, size, kOptions, pugi::encoding_utf8)) return 0;
    const detail::XmlTextScan walked = detail::WalkXmlMarkup(text);
    if (!marks.doubtful && (!walked.fault.empty() || walked.markup != marks.markup)) std::abort();
    if (walked.fault.empty() && walked.markup != CountNodes(document)) std::abort();
    return 0;
}
