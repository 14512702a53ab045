/*
 * Builds an in-memory list of directory entries from listing text, searches it and exports it as a
 * typed table. Parse cuts the text into lines, lets the caller's parser turn each into an entry or
 * nothing, stamps what is kept with its directory and appends it in line order. The size total
 * moves only there, so entries that come in through Merge or Add leave it unchanged.
 */
#include "transfer/ftp/ftp_item_collection.h"

#include <algorithm>
#include <cstdint>

#include "foundation/common/errors.h"
#include "transfer/ftp/line_split.h"

namespace kavrin::net::ftp {

const std::vector<std::string>& FtpItemCollection::ColumnNames() {
    static const std::vector<std::string> names = {"Name",       "Modified",     "Size",   "ItemType",
                                                   "Attributes", "SymbolicLink", "RawText"};
    return names;
}

FtpItemCollection::FtpItemCollection(std::string_view path, std::string_view text, IFtpItemParser& parser) {
    Parse(path, text, parser);
}

void FtpItemCollection::Parse(std::string_view path, std::string_view text, IFtpItemParser& parser) {
    // One entry a line at most: room made up front spares the copies of a growing vector
    // (and still grows geometrically when many listings are parsed into one collection).
    const std::size_t needed = items_.size() + CountLineFeeds(text) + 1;
    // With room for 100 entries and 101 needed, this reserves 200. Reserving exactly 101 would
    // copy all entries again for each small listing that follows.
    if (needed > items_.capacity()) items_.reserve(std::max(needed, 2 * items_.capacity()));
    const std::string parentPath(path);
    ForEachLine(text, [&](std::string_view line) {
        std::optional<FtpItem> item = parser.ParseLine(line);
        // Leaves this line only. The test comes before the addition, so a skipped entry's size
        // stays out of the total too.
        if (!item || item->Name() == "." || item->Name() == "..") return;
        item->SetParentPath(parentPath);
        // Sizes come from the server: the total stops at the largest value instead of overflowing.
        if (__builtin_add_overflow(totalSize_, item->Size(), &totalSize_))
            totalSize_ = item->Size() < 0 ? INT64_MIN : INT64_MAX;
        // Moves the entry away, so its size has to be read before this point.
        items_.push_back(std::move(*item));
    });
}

void FtpItemCollection::Merge(const FtpItemCollection& other) {
    if (&other == this) {
        // Copy first: appending to the vector being read would invalidate the walk.
        const std::vector<FtpItem> copy = items_;
        items_.insert(items_.end(), copy.begin(), copy.end());
        return;
    }
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

// Equality covers every field, parent path and raw line included, so the same name listed in
// another directory is no match.
std::ptrdiff_t FtpItemCollection::IndexOf(const FtpItem& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == item) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

const FtpItem& FtpItemCollection::operator[](std::size_t index) const {
    if (index >= items_.size()) {
        throw IndexOutOfRangeException("FtpItemCollection index " + std::to_string(index) +
                                       " out of range (" + std::to_string(items_.size()) + " items)");
    }
    return items_[index];
}

// Gives a copy, which stays valid when the collection changes. With one name in two directories,
// the entry added first wins.
std::optional<FtpItem> FtpItemCollection::Find(std::string_view name) const {
    for (const FtpItem& item : items_) {
        if (item.Name() == name) return item;
    }
    return std::nullopt;
}

FtpDataTable FtpItemCollection::ToDataTable() const {
    using Type = FtpDataTable::ColumnType;
    const std::vector<std::string>& names = ColumnNames();
    FtpDataTable table;
    // Position ties the names, these types and the row values below together; a change to one
    // order must be made in all three.
    table.Columns = {{names[0], Type::Text}, {names[1], Type::DateTime}, {names[2], Type::Int64},
                     {names[3], Type::Text}, {names[4], Type::Text},     {names[5], Type::Text},
                     {names[6], Type::Text}};
    table.Rows.reserve(items_.size());
    for (const FtpItem& item : items_) {
        table.Rows.push_back({item.Name(), item.Modified(), item.Size(),
                              std::string(FtpItemTypeName(item.ItemType())), item.Attributes(),
                              item.SymbolicLink(), item.RawText()});
    }
    return table;
}

}  // namespace kavrin::net::ftp
