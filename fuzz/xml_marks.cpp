// Holds the reader's count of a document's markup to what the XML library builds:
//   - for any text, what the library builds with the reader's own options (kXmlReadOptions) stays
//     within what the markup bound allows for the text's count (ScanXmlText, as the reader takes
//     it): at most 2M + 1 nodes, text nodes included, and M + L attributes, for M items of markup
//     and L attributes after another (RequireMarkupWithin). Also for a text the library refuses:
//     it keeps what it built up to the error, and the reader holds that too until it throws.
//   - for a document the library reads, the markup the walk counts is what the library builds a
//     node for when it keeps processing instructions too: each element, comment, CDATA section and
//     processing instruction, and the declaration.
//   - the reader's one pass over the text (ScanXmlMarks) agrees with the walk: whenever the pass
//     finds nothing doubtful in a document the library reads, the walk finds no fault either, and
//     the same markup; and every way of the pass through the text gives the same answer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/common/utf8.h"
#include "foundation/net/xml_declaration.h"
#include "foundation/net/xml_marks.h"
#include "foundation/net/xml_read_options.h"
#include "foundation/net/xml_text_check.h"

namespace {

struct Built {
    std::size_t nodes = 0;  // every node but the document's own
    std::size_t attributes = 0;
    std::size_t markup = 0;  // the nodes of elements, comments, CDATA, declarations and instructions
};

// Without recursion: a document may nest deeper than a stack holds.
Built CountBuilt(const pugi::xml_document& document) {
    Built built;
    pugi::xml_node node = document.first_child();
    while (node) {
        ++built.nodes;
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
             attribute = attribute.next_attribute())
            ++built.attributes;
        switch (node.type()) {
            case pugi::node_element:
            case pugi::node_comment:
            case pugi::node_cdata:
            case pugi::node_declaration:
            case pugi::node_pi:
                ++built.markup;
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
    return built;
}

void RequireWithinTheBound(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kavrin::net::detail::XmlTextScan scan = kavrin::net::detail::ScanXmlText(text);
    pugi::xml_document document;
    (void)document.load_buffer(data, size, kavrin::net::detail::kXmlReadOptions, pugi::encoding_utf8);
    const Built built = CountBuilt(document);
    if (built.nodes > 2 * scan.markup + 1) std::abort();
    if (built.attributes > scan.markup + scan.laterAttributes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace detail = kavrin::net::detail;
    using kavrin::utf8::CheckPath;
    RequireWithinTheBound(data, size);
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
    // Processing instructions kept as nodes, for the count of items to meet the library's.
    pugi::xml_document document;
    if (!document.load_buffer(data, size, detail::kXmlReadOptions | pugi::parse_pi, pugi::encoding_utf8))
        return 0;
    const detail::XmlTextScan walked = detail::WalkXmlMarkup(text);
    if (!marks.doubtful && (!walked.fault.empty() || walked.markup != marks.markup)) std::abort();
    if (walked.fault.empty() && walked.markup != CountBuilt(document).markup) std::abort();
    return 0;
}
