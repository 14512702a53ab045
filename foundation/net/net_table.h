#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/net/net_exceptions.h"

namespace kavrin::net {

// A column's type, held as its character code.
enum class NetColumnType : std::int32_t {
    Character = 'C',  // the default of every column
    Numeric = 'N',    // the only type that may have decimals
};

// One column definition (a plain value record).
class NetColumn {
public:
    NetColumn() = default;
    NetColumn(std::string name, NetColumnType type, std::int32_t width, std::int32_t decimals)
        : name_(std::move(name)), type_(type), width_(width), decimals_(decimals) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    NetColumnType Type() const { return type_; }
    void SetType(NetColumnType type) { type_ = type; }
    std::int32_t Width() const { return width_; }
    void SetWidth(std::int32_t width) { width_ = width; }
    std::int32_t Decimals() const { return decimals_; }
    void SetDecimals(std::int32_t decimals) { decimals_ = decimals; }

private:
    std::string name_;
    // A default-built record is "all empty or zero"; the table always passes a real type.
    NetColumnType type_ = static_cast<NetColumnType>(0);
    std::int32_t width_ = 0;
    std::int32_t decimals_ = 0;
};

// The ordered column definitions of a table, with the name-lookup rule. Names are found
// through an index, so that a reply of many fields decodes in time linear in its size.
class NetColumnList {
public:
    bool IgnoreCase() const { return ignoreCase_; }
    void SetIgnoreCase(bool ignoreCase);

    void Add(const NetColumn& column);
    // Index of the first column whose name matches (exactly, or without regard to letter case
    // when IgnoreCase is set); -1 when there is none.
    int IndexOf(std::string_view name) const;

    int Count() const { return static_cast<int>(columns_.size()); }
    const NetColumn& operator[](int index) const { return columns_[static_cast<std::size_t>(index)]; }
    void Clear();

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    std::vector<NetColumn> columns_;
    bool ignoreCase_ = false;
    NameIndex exact_;   // each name's first column
    NameIndex folded_;  // each case-folded name's first column, kept while IgnoreCase is set
};

// The rows of a table. A row may hold fewer cells than the table has columns; the missing
// trailing cells read as the empty text. Rows are numbered from 1, cells from 0.
//
// All cell texts of a table live in one store of growing blocks that never move, and each
// row's cells are a slice of one cell index, so that reading a large list costs no allocation
// per row or cell and no copying as it grows. A rewritten cell gets fresh bytes; the store is
// rebuilt once more than half of it is stale. The texts handed out are views into the store:
// they stay valid until the table is next changed.
class NetRowList {
    struct Cell {
        const char* data = nullptr;
        std::size_t length = 0;
    };

public:
    // The cells of one row by column, for reading a row without checking it again per cell; a
    // cell beyond the row's end reads as the empty text. Valid until the rows are next changed.
    class RowView {
    public:
        std::string_view operator[](std::size_t column) const {
            if (column >= count_) return {};
            return {cells_[column].data, cells_[column].length};
        }

    private:
        friend class NetRowList;
        RowView(const Cell* cells, std::size_t count) : cells_(cells), count_(count) {}
        const Cell* cells_;
        std::size_t count_;
    };

    NetRowList() = default;
    NetRowList(const NetRowList& other);
    NetRowList& operator=(const NetRowList& other);
    NetRowList(NetRowList&&) noexcept = default;
    NetRowList& operator=(NetRowList&&) noexcept = default;

    int Count() const { return static_cast<int>(rows_.size()); }
    // Appends an empty row with room for `cells` cells.
    void AddRow(int cells = 0);
    // Appends a row holding these cells, with room for `capacity` cells.
    void AppendRow(std::span<const std::string_view> cells, int capacity);
    // The row must exist; the row is extended with empty cells up to `column`.
    void SetCell(int row, int column, std::string_view value);
    // The row must exist; a cell beyond the row's end reads as the empty text.
    std::string_view GetCell(int row, int column) const;
    // The row must exist.
    RowView GetRow(int row) const {
        const Row& source = At(row);
        return {cells_.data() + source.first, source.count};
    }
    int CellCount(int row) const { return static_cast<int>(At(row).count); }
    void RemoveRow(int row);
    void Clear();

private:
    struct Row {
        std::size_t first = 0;     // index of the row's first cell in cells_
        std::size_t count = 0;     // cells in use
        std::size_t capacity = 0;  // cells reserved
    };
    Row& At(int row) { return rows_[static_cast<std::size_t>(row - 1)]; }
    const Row& At(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
    // Copies a text into the store.
    const char* Store(std::string_view text) {
        if (text.empty()) return nullptr;
        if (text.size() > freeBytes_) AddBlock(text.size());
        char* stored = free_;
        std::memcpy(stored, text.data(), text.size());
        free_ += text.size();
        freeBytes_ -= text.size();
        storedBytes_ += text.size();
        return stored;
    }
    void AddBlock(std::size_t atLeast);
    void CompactIfStale();
    // Rebuilds the store and the cell index with the live cells only.
    void Rebuild();

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t freeBytes_ = 0;
    std::size_t lastBlock_ = 0;
    std::size_t storedBytes_ = 0;
    std::size_t staleBytes_ = 0;
    std::size_t staleCells_ = 0;
    std::vector<Cell> cells_;
    std::vector<Row> rows_;
};

// A named table of typed columns and rows of text cells. Rows count from 1, columns from 0.
// Misuse raises NetMessageException; a row below 1 or a negative column index raises
// IndexOutOfRangeException; the typed readers raise FormatException.
class NetTable {
public:
    NetTable() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::int32_t Ordinal() const { return ordinal_; }
    void SetOrdinal(std::int32_t ordinal) { ordinal_ = ordinal; }
    bool IgnoreCase() const { return columns_.IgnoreCase(); }
    void SetIgnoreCase(bool ignoreCase) { columns_.SetIgnoreCase(ignoreCase); }

    int ColumnCount() const { return columns_.Count(); }
    int RowCount() const { return rows_.Count(); }

    // Removes every column and row; the name, ordinal and letter-case flag stay.
    void Clear();

    void AddColumn(std::string_view name, NetColumnType type = NetColumnType::Character,
                   std::int32_t width = 0, std::int32_t decimals = 0);
    // Adds `count` unnamed text columns.
    void AddColumns(int count);

    const std::string& GetColumnName(int index) const;
    NetColumnType GetColumnType(int index) const;
    std::int32_t GetColumnWidth(int index) const;
    std::int32_t GetColumnDecimals(int index) const;
    int GetColumnIndex(std::string_view name) const;
    // The column's position, or -1 when there is none of that name.
    int FindColumn(std::string_view name) const { return columns_.IndexOf(name); }

    // The cell text: a view that stays valid until the table is next changed.
    std::string_view GetValue(int row, int column) const;
    std::string_view GetValue(int row, std::string_view column) const;
    // The cells of a row, checked as GetValue checks it, for reading several of its columns
    // (0 to ColumnCount() - 1) without checking each.
    NetRowList::RowView GetRow(int row) const;
    std::int32_t GetIntValue(int row, int column) const;
    std::int32_t GetIntValue(int row, std::string_view column) const;
    double GetDoubleValue(int row, int column) const;
    double GetDoubleValue(int row, std::string_view column) const;
    // The number a cell's text holds, as GetDoubleValue reads it: FormatException otherwise.
    static double DoubleValueOf(std::string_view text);

    // Row 1, for a field table.
    std::string_view GetFieldValue(int column) const { return GetValue(1, column); }
    std::string_view GetFieldValue(std::string_view column) const { return GetValue(1, column); }
    std::int32_t GetFieldIntValue(int column) const { return GetIntValue(1, column); }
    std::int32_t GetFieldIntValue(std::string_view column) const { return GetIntValue(1, column); }
    double GetFieldDoubleValue(int column) const { return GetDoubleValue(1, column); }
    double GetFieldDoubleValue(std::string_view column) const { return GetDoubleValue(1, column); }

    // Writes a cell; writing row RowCount + 1 appends a row.
    void SetValue(int row, int column, std::string_view value);
    // Appends a row of cells from column 0, as SetValue(RowCount() + 1, c, cells[c]) for each c
    // would (at most ColumnCount cells); the readers fill tables this way.
    void AppendRow(std::span<const std::string_view> cells);
    void SetValue(int row, std::string_view column, std::string_view value);

    // Field-table writers: create row 1 and the column when missing, then write.
    void SetFieldValue(int column, std::string_view value);
    void SetFieldValue(std::string_view column, std::string_view value);
    // Like SetFieldValue by name, but a field that already exists is refused.
    void AddFieldValue(std::string_view column, std::string_view value);

    // Removes a row (1 to RowCount); later rows move up by one.
    void RemoveRow(int row);

    // Debugging texts.
    std::string DescribeColumns() const;
    std::string Dump() const;

private:
    const NetColumn& ColumnAt(int index, std::string_view error) const;

    std::string name_;
    NetColumnList columns_;
    NetRowList rows_;
    std::int32_t ordinal_ = 0;
};

}  // namespace kavrin::net
