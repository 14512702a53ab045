#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/net/net_xml_message.h"

namespace kavrin::net {

// A message with a second, compact encoding: one name=value line per field of table 0, then,
// when table 1 has columns, a header line |name|name... and one line |value|value... per row;
// every line ends with LF and nothing is escaped. The message chooses its form by content at
// every write: the compact text whenever it can carry the message (CanUseTextForm), else the
// XML document of NetXmlMessage. Reading takes any input holding '<' as XML, anything else as
// compact text. The compact form carries no header values, table names or column types, and
// no table after the second.
//
// Errors of the compact reader: std::runtime_error with a fixed text for a list line whose
// number of bars differs from the header's (the fields and rows before it stay) and for bytes
// that are not UTF-8 (message untouched); a NetReadBoundException for a text past one of the read
// bounds (more distinct field names than the field bound, more list columns, rows or cells).
class NetTextMessage : public NetXmlMessage {
public:
    NetTextMessage() = default;

    // At most two tables, at most one field row, and no name or value holding a reserved
    // character ('=', LF, '<', '|'). Runs the write hook first.
    bool CanUseTextForm();
    static bool IsTextSafe(std::string_view text);

    // The compact text, or the XML text without its byte-order mark.
    std::string ToString() override;
    // UTF-8 of the compact text (no byte-order mark), or the XML bytes (with one).
    std::vector<std::uint8_t> ToBytes() override;
    // The bytes of ToBytes, written to a temporary file beside `path` and renamed into place.
    void SaveToFile(const std::string& path) override;
    void FromBytes(std::span<const std::uint8_t> bytes) override;
    void FromText(std::string_view text) override;
    void FromFile(const std::string& path) override;

    // The list part of a table (header line and row lines); empty for a table without columns.
    static std::string ListText(const NetTable& table);

protected:
    // Reads the compact form into tables 0 and 1 without running the read hook.
    void ParseTextForm(std::string_view text);

private:
    std::string BuildTextForm();
};

}  // namespace kavrin::net
