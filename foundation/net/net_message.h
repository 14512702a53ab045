#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/net/net_exceptions.h"
#include "foundation/net/net_table.h"

namespace kavrin::net {

// Header enumerations, each held as a 32-bit character code. Values outside the named members
// can be stored; the binary form is the one that validates them.
enum class NetBodyKind : std::int32_t {
    Tables = 'L',  // the default: the body is the tables
    Text = 'S',    // the body is one text payload
};

enum class NetExchangeKind : std::int32_t {
    R = 'R',  // the default
    A = 'A',
    I = 'I',
    C = 'C',
};

enum class NetHeaderClass : std::int32_t {
    Default = '4',
};

// The member name of a value ("Tables", "R", ...), or the code in decimal for a value that
// names no member.
std::string ToString(NetBodyKind kind);
std::string ToString(NetExchangeKind kind);

// The ordered tables of a message. Tables are held by pointer so that a reference handed out
// by the message stays valid while other tables are inserted or removed.
class NetTableList {
public:
    NetTableList() = default;
    NetTableList(const NetTableList& other);
    NetTableList& operator=(const NetTableList& other);
    NetTableList(NetTableList&&) noexcept = default;
    NetTableList& operator=(NetTableList&&) noexcept = default;

    int Count() const { return static_cast<int>(tables_.size()); }
    // Appends a new empty table.
    NetTable& AddNew();
    // Inserts a new empty table at 0 <= index <= Count().
    NetTable& InsertNew(int index);
    // Removes the table at 0 <= index < Count().
    void RemoveAt(int index);
    // Checked access; IndexOutOfRangeException outside 0 to Count() - 1.
    NetTable& operator[](int index);
    const NetTable& operator[](int index) const;

private:
    std::vector<std::unique_ptr<NetTable>> tables_;
};

// A message: a small header of typed values and an ordered list of named tables. Table 0 is
// the field table (one row of named fields), table 1 the list table (rows from 1, columns by
// name). The encodings derive from this class.
class NetMessage {
public:
    NetMessage();
    explicit NetMessage(int tableCount);
    virtual ~NetMessage() = default;

    NetMessage(const NetMessage&) = default;
    NetMessage& operator=(const NetMessage&) = default;
    NetMessage(NetMessage&&) = default;
    NetMessage& operator=(NetMessage&&) = default;

    // Header values back to their defaults; tables, payload and IgnoreCase untouched.
    void ResetHeader();

    NetBodyKind BodyKind() const { return bodyKind_; }
    void SetBodyKind(NetBodyKind kind) { bodyKind_ = kind; }
    NetExchangeKind ExchangeKind() const { return exchangeKind_; }
    void SetExchangeKind(NetExchangeKind kind) { exchangeKind_ = kind; }
    const std::string& HeaderCode() const { return headerCode_; }
    void SetHeaderCode(std::string code) { headerCode_ = std::move(code); }
    const std::string& HeaderTag() const { return headerTag_; }
    void SetHeaderTag(std::string tag) { headerTag_ = std::move(tag); }
    std::int32_t HeaderNumber() const { return headerNumber_; }
    void SetHeaderNumber(std::int32_t number) { headerNumber_ = number; }
    std::int32_t HeaderByte() const { return headerByte_; }
    void SetHeaderByte(std::int32_t value) { headerByte_ = value; }
    NetHeaderClass HeaderClass() const { return headerClass_; }
    void SetHeaderClass(NetHeaderClass value) { headerClass_ = value; }

    // The text payload: the raw payload bytes decoded as UTF-8 (ill-formed bytes read as U+FFFD)
    // when present, else the stored text.
    std::string Text() const;
    void SetText(std::string text) { text_ = std::move(text); }
    const std::optional<std::vector<std::uint8_t>>& TextBytes() const { return textBytes_; }
    void SetTextBytes(std::optional<std::vector<std::uint8_t>> bytes) { textBytes_ = std::move(bytes); }

    // Column names compared without regard to letter case; setting it sets every table's flag.
    bool IgnoreCase() const { return ignoreCase_; }
    void SetIgnoreCase(bool ignoreCase);

    // The 2-character parts (index 0 to 3) of HeaderCode.
    std::string GetCodePart(int index) const;
    void SetCodePart(int index, std::string_view part);

    // Tables.
    int TableCount() const { return tables_.Count(); }
    NetTableList& Tables() { return tables_; }
    const NetTableList& Tables() const { return tables_; }
    // Creates a table at `index`, or appends it when index is -1.
    NetTable& InsertTable(std::string_view name, int index);
    NetTable& AddTable(std::string_view name = {}) { return InsertTable(name, -1); }
    NetTable& GetTable(int index) { return tables_[index]; }
    const NetTable& GetTable(int index) const { return tables_[index]; }
    // The first table whose name equals `name` exactly.
    NetTable& GetTable(std::string_view name);
    const NetTable& GetTable(std::string_view name) const;
    NetTable& GetListTable() { return tables_[1]; }
    const NetTable& GetListTable() const { return tables_[1]; }
    void RemoveTable(int index);
    // Empties the message for new content: tables after the third are removed, the others
    // emptied (their names kept).
    void ClearTables();

    // Fields: row 1 of table 0. The texts returned are views valid until the table changes.
    std::string_view GetField(std::string_view name) const { return tables_[0].GetFieldValue(name); }
    std::string_view GetField(int column) const { return tables_[0].GetFieldValue(column); }
    // Any error of any kind yields the default.
    std::string TryGetField(std::string_view name, std::string_view defaultValue) const;
    // The field's text, or none where GetField would raise (no such field, no row 1).
    std::optional<std::string_view> FindField(std::string_view name) const;
    std::string TryGetField(int column, std::string_view defaultValue) const;
    void SetField(std::string_view name, std::string_view value) { tables_[0].SetFieldValue(name, value); }
    void SetField(int column, std::string_view value) { tables_[0].SetFieldValue(column, value); }
    void AddField(std::string_view name, std::string_view value) { tables_[0].AddFieldValue(name, value); }

    // The list: table 1, rows from 1.
    std::string_view GetListValue(int row, std::string_view column) const {
        return tables_[1].GetValue(row, column);
    }
    std::string_view GetListValue(int row, int column) const { return tables_[1].GetValue(row, column); }
    std::string TryGetListValue(int row, std::string_view column, std::string_view defaultValue) const;
    std::string TryGetListValue(int row, int column, std::string_view defaultValue) const;
    // Writing row count + 1 appends a row.
    void SetListValue(int row, std::string_view column, std::string_view value) {
        tables_[1].SetValue(row, column, value);
    }
    void SetListValue(int row, int column, std::string_view value) {
        tables_[1].SetValue(row, column, value);
    }
    int GetListRowCount() const { return tables_[1].RowCount(); }
    int GetListColumnCount() const { return tables_[1].ColumnCount(); }
    void AddListColumn(std::string_view name, NetColumnType type = NetColumnType::Character,
                       std::int32_t width = 0, std::int32_t decimals = 0) {
        tables_[1].AddColumn(name, type, width, decimals);
    }
    void AddListColumns(int count) { tables_[1].AddColumns(count); }

protected:
    // The first line of the debugging dumps (kind, exchange kind, code) and, for a text body,
    // the payload line; `textBody` tells the caller whether the dump ends there.
    std::string DumpHead(bool& textBody) const;
    // The dumps' line after the head for a table body: the form's header mark, the number and
    // the table count.
    std::string DumpMarkLine(std::string_view mark) const;

private:
    NetTableList tables_;
    NetBodyKind bodyKind_ = NetBodyKind::Tables;
    NetExchangeKind exchangeKind_ = NetExchangeKind::R;
    std::string headerCode_;
    std::string headerTag_;
    std::int32_t headerNumber_ = 0;
    std::int32_t headerByte_ = 0;
    NetHeaderClass headerClass_ = NetHeaderClass::Default;
    std::string text_;
    std::optional<std::vector<std::uint8_t>> textBytes_;
    bool ignoreCase_ = false;
};

}  // namespace kavrin::net
