#include "foundation/net/net_xml_message.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "foundation/common/atomic_file.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_file.h"
#include "foundation/net/net_util.h"
#include "foundation/net/texts.h"
#include "foundation/net/xml_encoding.h"
#include "foundation/net/xml_read_options.h"
#include "foundation/net/xml_text_check.h"
#include "foundation/net/xml_tree_check.h"

namespace kavrin::net {

namespace {

class ByteWriter : public pugi::xml_writer {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), bytes, bytes + size);
    }

private:
    std::vector<std::uint8_t>& out_;
};

// Refuses a text that an XML 1.0 reader could not take back.
void RequireXmlText(std::string_view text) {
    auto result = detail::CheckXmlText(text);
    switch (result.check) {
        case detail::XmlTextCheck::Ok:
            return;
        case detail::XmlTextCheck::InvalidUtf8:
            throw NetMessageException(std::string(texts::kXmlInvalidUtf8));
        case detail::XmlTextCheck::ForbiddenChar:
            throw NetMessageException(std::string(texts::kXmlForbiddenChar) +
                                      std::to_string(static_cast<std::uint32_t>(result.codePoint)));
    }
}

void SetAttribute(pugi::xml_node& element, const char* name, std::string_view value) {
    RequireXmlText(value);
    element.append_attribute(name).set_value(value.data(), value.size());
}

void SetAttribute(pugi::xml_node& element, const char* name, long long value) {
    element.append_attribute(name).set_value(value);
}

void AppendText(pugi::xml_node& element, std::string_view text) {
    if (text.empty()) return;
    RequireXmlText(text);
    element.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

// Whether a node handle is empty, without a call into the XML library: a handle is nothing but
// the pointer to its node, and this test runs for every cell of every read.
static_assert(sizeof(pugi::xml_node) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_node>);
bool IsNull(const pugi::xml_node& node) {
    return std::bit_cast<const void*>(node) == nullptr;
}

bool IsNamed(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

bool IsIgnorable(pugi::xml_node_type type) {
    return type == pugi::node_comment || type == pugi::node_pi;
}

bool IsText(pugi::xml_node_type type) {
    return type == pugi::node_pcdata || type == pugi::node_cdata;
}

// The concatenated text of a node and its descendants, comments excluded. The reader lets the
// XML library keep an element's leading text as the element's own value (one node less per
// cell), so an element's text is its value followed by the texts below it. The common case (a
// cell with nothing but text) is returned without a copy; otherwise the text is built in
// `scratch`. The walk is iterative so that deep nesting in a hostile document cannot exhaust
// the stack.
std::string_view InnerText(const pugi::xml_node& node, pugi::xml_node_type type, std::string& scratch) {
    const char* own = node.value();
    if (type != pugi::node_element) return IsText(type) ? own : "";
    pugi::xml_node current = node.first_child();
    if (IsNull(current)) return own;
    scratch.assign(own);
    while (current) {
        pugi::xml_node_type currentType = current.type();
        if (IsText(currentType)) scratch += current.value();
        if (currentType == pugi::node_element) {
            scratch += current.value();
            if (pugi::xml_node child = current.first_child()) {
                current = child;
                continue;
            }
        }
        while (current && current != node && !current.next_sibling()) current = current.parent();
        if (!current || current == node) break;
        current = current.next_sibling();
    }
    return scratch;
}

std::string InnerText(const pugi::xml_node& node) {
    std::string scratch;
    return std::string(InnerText(node, node.type(), scratch));
}

constexpr std::size_t kNone = NetReadBounds::kNone;

// a + b and a * b, none when either is none or the result would be past it.
std::size_t Plus(std::size_t a, std::size_t b) {
    return a >= kNone - b ? kNone : a + b;
}
std::size_t Times(std::size_t a, std::size_t b) {
    return a != 0 && b >= kNone / a ? kNone : a * b;
}

// The markup a document of a message at every read bound holds: the declaration, the root, the
// tables element and the three header elements; each table's element and its columns and rows
// elements; a column element for each field and list column; a row element for each list row and
// for the field row; a cell element for each cell. None unless every bound is set; the markup
// bound instead when it is smaller.
std::size_t MarkupAllowance(const NetReadBounds& bounds) {
    constexpr std::size_t kFixed = 7;
    const std::size_t listTables = bounds.tables == 0 ? 0 : bounds.tables - 1;
    const std::size_t columns = Plus(bounds.fields, Times(bounds.listColumns, listTables));
    const std::size_t message =
        Plus(Plus(kFixed, Times(3, bounds.tables)), Plus(columns, Plus(bounds.listRows, bounds.cells)));
    return std::min(message, bounds.markup);
}

// The XML library builds the whole document before the reader sees any item of it, so the read
// bounds alone would let a document of small items (a few bytes of markup each, tens of bytes of
// the library's nodes) hold many times its size before the first item past a bound. A document
// of more markup than a message at every bound holds, or more attributes after another on their
// element (a message has at most one, its name after its position), is refused before the parse.
//
// What that leaves the library to build, for M items of markup and L attributes after another,
// neither past the allowance: a node for each item but a processing instruction (counted all the
// same); a node for each text but one that opens an element, which is kept as the element's value.
// A text begins only where an item ends (an element's end tag or its "/>" for the text after the
// element), and a processing instruction ends the text before it as any item does, so there are
// at most M + 1 text nodes: one after each item and one before the first. A first attribute for
// each element, and L others. Neither texts nor first attributes are counted: a message's elements
// have first attributes and may have texts between them. So at most 2M + 1 nodes of 64 bytes and
// M + L attributes of 40 bytes: at the request sender's default bounds (41,937 items), 8.3 MiB
// beside the document's own text. One cell of 41,900 `x<b a='' c=''/>` (629 KB) comes near it,
// read with a peak of 9.05 MiB; a reply of 16 MiB of `x<?a?>` (a text node for each instruction)
// is refused here (bench/reply_bound.cpp).
// A text that is not well-formed is refused for its fault, which the parse would otherwise come to
// only after the library's own errors and the top level's (RequireWellFormed), whatever its count:
// past the fault the count takes markup where a walk would find none.
void RequireMarkupWithin(const NetReadBounds& bounds, const detail::XmlTextScan& scan) {
    const std::size_t allowance = MarkupAllowance(bounds);
    if (allowance == kNone) return;
    if (scan.laterAttributes <= allowance && scan.markup <= allowance) return;
    if (!scan.fault.empty()) throw XmlException(scan.fault);
    throw NetReadBoundException(NetReadBound::Markup, allowance);
}

void RequireWellFormed(const pugi::xml_parse_result& result, const pugi::xml_document& document,
                       const detail::XmlTextScan& text) {
    if (!result) {
        throw XmlException(std::string(texts::kXmlMalformed) + result.description() +
                           std::string(texts::kXmlOffset) + std::to_string(result.offset));
    }
    detail::RequireSingleRoot(document);
    if (!text.fault.empty()) throw XmlException(text.fault);
    detail::RequireDistinctAttributes(document, text.laterAttributes);
}

}  // namespace

void NetXmlMessage::RunReadHook() {
    if (fieldsRead_) return;
    ReadFields();
    fieldsRead_ = true;
}

void NetXmlMessage::RunWriteHook() {
    if (fieldsWritten_) return;
    WriteFields();
    fieldsWritten_ = true;
}

void NetXmlMessage::BuildDocument(pugi::xml_document& document) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    declaration.append_attribute("standalone").set_value("yes");

    pugi::xml_node root = document.append_child(xml::kRoot);
    if (!HeaderCode().empty()) {
        pugi::xml_node code = root.append_child(xml::kCode);
        AppendText(code, HeaderCode());
    }
    if (HeaderNumber() != 0) {
        pugi::xml_node number = root.append_child(xml::kNumber);
        AppendText(number, std::to_string(HeaderNumber()));
    }
    if (!headerMark_.empty()) {
        pugi::xml_node mark = root.append_child(xml::kMark);
        AppendText(mark, headerMark_);
    }

    pugi::xml_node tables = root.append_child(xml::kTables);
    SetAttribute(tables, xml::kTableCount, TableCount());
    for (int i = 0; i < TableCount(); ++i) {
        const NetTable& table = GetTable(i);
        pugi::xml_node tableElement = tables.append_child(xml::kTable);
        SetAttribute(tableElement, xml::kPosition, i + 1);
        if (!table.Name().empty()) SetAttribute(tableElement, xml::kName, table.Name());

        pugi::xml_node columns = tableElement.append_child(xml::kColumns);
        for (int c = 0; c < table.ColumnCount(); ++c) {
            pugi::xml_node column = columns.append_child(xml::kColumn);
            SetAttribute(column, xml::kPosition, c + 1);
            SetAttribute(column, xml::kName, table.GetColumnName(c));
        }

        pugi::xml_node rows = tableElement.append_child(xml::kRows);
        SetAttribute(rows, xml::kRowCount, table.RowCount());
        for (int r = 1; r <= table.RowCount(); ++r) {
            pugi::xml_node row = rows.append_child(xml::kRow);
            SetAttribute(row, xml::kPosition, r);
            for (int c = 0; c < table.ColumnCount(); ++c) {
                pugi::xml_node cell = row.append_child(xml::kCell);
                AppendText(cell, table.GetValue(r, c));
            }
        }
    }
}

std::vector<std::uint8_t> NetXmlMessage::BuildDocumentBytes() {
    pugi::xml_document document;
    BuildDocument(document);
    std::vector<std::uint8_t> bytes;
    ByteWriter writer(bytes);
    document.save(writer, xml::kIndent, pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
    return bytes;
}

std::string NetXmlMessage::ToString() {
    std::vector<std::uint8_t> bytes = ToBytes();
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> NetXmlMessage::ToBytes() {
    RunWriteHook();
    return BuildDocumentBytes();
}

void NetXmlMessage::SaveToFile(const std::string& path) {
    RunWriteHook();
    std::vector<std::uint8_t> bytes = BuildDocumentBytes();
    AtomicWriteFile(path, bytes.data(), bytes.size());
}

void NetXmlMessage::ParseXmlBytes(std::span<const std::uint8_t> bytes) {
    if (std::optional<std::string> text = detail::DecodeXmlDocument(bytes)) {
        ParseUtf8(*text, text->data());
    } else {
        ParseUtf8(detail::AsText(bytes), nullptr);
    }
}

void NetXmlMessage::ParseOwnXmlBytes(std::vector<std::uint8_t>& bytes) {
    if (std::optional<std::string> text = detail::DecodeXmlDocument(bytes)) {
        ParseUtf8(*text, text->data());
    } else {
        ParseUtf8(detail::AsText(bytes), reinterpret_cast<char*>(bytes.data()));
    }
}

void NetXmlMessage::ParseXmlText(std::string_view text) {
    ParseUtf8(text, nullptr);
}

void NetXmlMessage::ParseUtf8(std::string_view text, char* inPlace) {
    // Taken before the parse, which changes a text it parses in place.
    const detail::XmlTextScan scan = detail::ScanXmlText(text);
    RequireMarkupWithin(readBounds_, scan);
    pugi::xml_document document;
    // The texts of a document parsed in place point into the text, which outlives it here.
    pugi::xml_parse_result result =
        inPlace != nullptr
            ? document.load_buffer_inplace(inPlace, text.size(), detail::kXmlReadOptions, pugi::encoding_utf8)
            : document.load_buffer(text.data(), text.size(), detail::kXmlReadOptions, pugi::encoding_utf8);
    RequireWellFormed(result, document, scan);
    FillFrom(document);
}

void NetXmlMessage::FromBytes(std::span<const std::uint8_t> bytes) {
    ParseXmlBytes(bytes);
    RunReadHook();
}

void NetXmlMessage::FromText(std::string_view text) {
    ParseXmlText(text);
    RunReadHook();
}

void NetXmlMessage::FromFile(const std::string& path) {
    // The bytes are the reader's own.
    FromOwnBytes(KavrinFileUtil::ReadAllBytes(path));
}

void NetXmlMessage::FromOwnBytes(std::vector<std::uint8_t> bytes) {
    ParseOwnXmlBytes(bytes);
    RunReadHook();
}

void NetXmlMessage::FillFrom(const pugi::xml_document& document) {
    ClearTables();
    while (TableCount() > 0) RemoveTable(TableCount() - 1);

    const pugi::xml_node root = document.document_element();  // the only one (RequireSingleRoot)
    if (!IsNamed(root, xml::kRoot)) throw std::runtime_error(std::string(texts::kXmlNoRoot));

    NetReadAllowance allowance(readBounds_);
    for (pugi::xml_node child : root.children()) {
        if (IsNamed(child, xml::kTables)) {
            for (pugi::xml_node table : child.children()) {
                if (table.type() != pugi::node_element) continue;
                allowance.AddTable(static_cast<std::size_t>(TableCount()));
                ReadTable(table, TableCount() == 0, allowance);
            }
        } else if (IsNamed(child, xml::kCode)) {
            SetHeaderCode(InnerText(child));
        } else if (IsNamed(child, xml::kNumber)) {
            SetHeaderNumber(KavrinConvert::ToInt(InnerText(child)));
        } else if (IsNamed(child, xml::kMark)) {
            headerMark_ = InnerText(child);
        }
    }
}

void NetXmlMessage::ReadTable(const pugi::xml_node& element, bool fieldTable, NetReadAllowance& allowance) {
    NetTable& table = AddTable(element.attribute(xml::kName).value());
    // Leading text held as an element's value stands for the text child it was in the document.
    if (*element.value() != '\0') throw std::runtime_error(std::string(texts::kXmlTableChild));
    // Nothing but the columns and the rows, not even a comment: the children of every other level
    // are read by their place, where a comment skipped keeps what follows where it belongs.
    for (pugi::xml_node part : element.children()) {
        if (IsNamed(part, xml::kColumns)) {
            if (*part.value() != '\0') throw std::runtime_error(std::string(texts::kXmlColumnWithoutName));
            for (pugi::xml_node column : part.children()) {
                if (IsIgnorable(column.type())) continue;
                pugi::xml_attribute name = column.attribute(xml::kName);
                if (!name) throw std::runtime_error(std::string(texts::kXmlColumnWithoutName));
                const auto columns = static_cast<std::size_t>(table.ColumnCount());
                if (fieldTable) {
                    allowance.AddField(columns);
                } else {
                    allowance.AddListColumn(columns);
                }
                allowance.AddCells(static_cast<std::size_t>(table.RowCount()));  // its cells of the rows read
                if (*name.value() == '\0') {
                    table.AddColumns(1);
                } else {
                    table.AddColumn(name.value());
                }
            }
        } else if (IsNamed(part, xml::kRows)) {
            // The hot loop of every read: as few calls into the XML library as the walk allows,
            // and each row appended whole.
            int r = *part.value() != '\0' ? 2 : 1;  // leading text: a row without cells
            std::vector<std::string_view> cells;
            std::deque<std::string> built;  // texts of the row's cells with mixed content (stable)
            for (pugi::xml_node row = part.first_child(); !IsNull(row); row = row.next_sibling()) {
                pugi::xml_node_type rowType = row.type();
                if (IsIgnorable(rowType)) continue;
                cells.clear();
                std::size_t builtUsed = 0;
                if (rowType == pugi::node_element && *row.value() != '\0') cells.emplace_back(row.value());
                for (pugi::xml_node cell = row.first_child(); !IsNull(cell); cell = cell.next_sibling()) {
                    pugi::xml_node_type type = cell.type();
                    if (IsIgnorable(type)) continue;
                    // A cell of nothing but text (nearly all) is its own value, read in place.
                    if (type == pugi::node_element && IsNull(cell.first_child())) {
                        cells.emplace_back(cell.value());
                        continue;
                    }
                    if (builtUsed == built.size()) built.emplace_back();
                    cells.push_back(InnerText(cell, type, built[builtUsed++]));
                }
                if (r == table.RowCount() + 1) {
                    if (!fieldTable) allowance.AddListRow();
                    // A row without cells is none (AppendRow); any other has one for each column.
                    if (!cells.empty()) allowance.AddCells(static_cast<std::size_t>(table.ColumnCount()));
                    table.AppendRow(cells);
                } else {
                    for (std::size_t c = 0; c < cells.size(); ++c)
                        table.SetValue(r, static_cast<int>(c), cells[c]);
                }
                ++r;
            }
        } else {
            throw std::runtime_error(std::string(texts::kXmlTableChild));
        }
    }
}

std::string NetXmlMessage::Dump() const {
    bool textBody = false;
    std::string text = DumpHead(textBody);
    if (textBody) return text;
    text += DumpMarkLine(headerMark_);
    for (int i = 0; i < TableCount(); ++i) text += GetTable(i).Dump();
    return text;
}

}  // namespace kavrin::net
