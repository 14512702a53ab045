#include "foundation/net/xml_tree_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/net/net_exceptions.h"
#include "foundation/net/texts.h"

namespace kavrin::net::detail {

namespace {

// The attributes of a node after its first; raises XmlException for a name given twice.
std::size_t CheckAttributes(const pugi::xml_node& node, std::vector<std::string_view>& names) {
    names.clear();
    for (pugi::xml_attribute attribute : node.attributes()) names.emplace_back(attribute.name());
    if (names.size() < 2) return 0;
    std::sort(names.begin(), names.end());
    auto twice = std::adjacent_find(names.begin(), names.end());
    if (twice != names.end()) {
        throw XmlException(std::string(texts::kXmlDuplicateAttribute) + std::string(*twice) +
                           std::string(texts::kXmlOfElement) + node.name());
    }
    return names.size() - 1;
}

bool IsRows(const pugi::xml_node& node) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), xml::kRows) == 0;
}

// Checks every node of the document, or all but the children of rows elements; returns the
// attributes after the first of the nodes checked. Iterative, so that deep nesting in a hostile
// document cannot exhaust the stack.
std::size_t CheckNodes(const pugi::xml_document& document, bool skipRows) {
    std::vector<std::string_view> names;
    std::size_t later = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        later += CheckAttributes(node, names);
        pugi::xml_node child = skipRows && IsRows(node) ? pugi::xml_node() : node.first_child();
        if (child) {
            node = child;
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent();
        if (node) node = node.next_sibling();
    }
    return later;
}

}  // namespace

void RequireSingleRoot(const pugi::xml_document& document) {
    bool rootSeen = false;
    for (pugi::xml_node node : document.children()) {
        switch (node.type()) {
            case pugi::node_element:
                if (rootSeen) throw XmlException(std::string(texts::kXmlSecondRoot) + node.name());
                rootSeen = true;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                throw XmlException(std::string(texts::kXmlTextOutsideRoot));
            case pugi::node_doctype:
                throw XmlException(std::string(texts::kXmlDoctype));
            default:
                break;
        }
    }
    if (!rootSeen) throw XmlException(std::string(texts::kXmlNoElement));
}

void RequireDistinctAttributes(const pugi::xml_document& document, std::size_t laterAttributesInText) {
    // More counted than the text shows would be a form of attribute the count does not know:
    // then every element is walked as well.
    if (CheckNodes(document, true) != laterAttributesInText) CheckNodes(document, false);
}

}  // namespace kavrin::net::detail
