#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/common/date_time.h"
#include "transfer/ftp/ftp_item.h"
#include "transfer/ftp/ftp_item_parser.h"

namespace kavrin::net::ftp {

// A listing as a table: named, typed columns and one row per entry. Values are plain
// (no locale is involved in them).
struct FtpDataTable {
    enum class ColumnType { Text, DateTime, Int64 };
    struct Column {
        std::string Name;
        ColumnType Type;
    };
    using Value = std::variant<std::string, DateTime, std::int64_t>;

    std::vector<Column> Columns;
    std::vector<std::vector<Value>> Rows;
};

// The entries of one or more directory listings, in the order they were added.
class FtpItemCollection {
public:
    using const_iterator = std::vector<FtpItem>::const_iterator;

    // The names of the exported table's columns, in order.
    static const std::vector<std::string>& ColumnNames();

    FtpItemCollection() = default;
    // An empty collection, then Parse(path, text, parser).
    FtpItemCollection(std::string_view path, std::string_view text, IFtpItemParser& parser);

    // Adds the entries of a listing of the directory `path`, one line at a time (lines end at
    // CR or LF; empty ones are skipped). Lines the parser does not recognise and the entries
    // "." and ".." are left out. Adds each entry's size to TotalSize(), which stays at the
    // largest 64-bit value rather than overflow.
    void Parse(std::string_view path, std::string_view text, IFtpItemParser& parser);
    // Appends copies of the other collection's entries (with their parent paths). TotalSize()
    // stays as it was: it counts what was parsed into this collection.
    void Merge(const FtpItemCollection& other);
    void Add(FtpItem item) { items_.push_back(std::move(item)); }
    // Position of the first entry equal to `item`; -1 when there is none.
    std::ptrdiff_t IndexOf(const FtpItem& item) const;
    std::size_t Count() const { return items_.size(); }
    // Throws kavrin::IndexOutOfRangeException outside 0 .. Count() - 1.
    const FtpItem& operator[](std::size_t index) const;
    // The first entry with exactly this name (case-sensitive).
    std::optional<FtpItem> Find(std::string_view name) const;
    std::int64_t TotalSize() const { return totalSize_; }
    FtpDataTable ToDataTable() const;

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::vector<FtpItem> items_;
    std::int64_t totalSize_ = 0;
};

}  // namespace kavrin::net::ftp
