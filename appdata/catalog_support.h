#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "appdata/data_file.h"
#include "foundation/common/errors.h"
#include "foundation/common/property.h"
#include "foundation/net/net_record.h"
#include "foundation/net/net_xml_message.h"

// Pieces shared by the catalogues: reading a data file, the list table with its columns
// resolved once, checked list access, text forms, case-insensitive search and the orders the
// lists are sorted by.
namespace kavrin::pova::orlen {

// The list table of a data file: rows 1 to RowCount(); a column is looked up by name once.
class ListReader {
public:
    explicit ListReader(const net::NetMessage& message);

    // Zero when the message has no list table.
    int RowCount() const { return rows_; }
    // The column's position, or -1 when the file lacks it.
    int Column(std::string_view name) const;
    // The value of a row, or the default when the column is missing (as
    // NetMessage::TryGetListValue).
    std::string Text(int row, int column, std::string_view defaultValue = {}) const;
    int Int(int row, int column, std::string_view defaultText = {}) const;
    double Double(int row, int column) const;

private:
    const net::NetMessage& message_;
    int rows_ = 0;
};

// Codecs of the data files' columns (see foundation/net/net_record.h); a missing column reads as
// the empty text unless the field gives its own default.
namespace cells {
using Text = net::TextCodec;
// Appended to what the record holds already (a name made of two columns).
struct Appended : net::TextCodec {
    static void Read(std::string& value, std::string_view text) { value += text; }
};
// An integer; a malformed one reads as 0.
struct Int {
    using Value = int;
    static std::string_view Text(Value value, std::string& scratch) {
        return scratch = std::to_string(value);
    }
    static void Read(Value& value, std::string_view text);
};
// A number; a malformed one reads as 0.
struct Double {
    using Value = double;
    static std::string_view Text(Value value, std::string& scratch);
    static void Read(Value& value, std::string_view text);
};
// True exactly for the true mark.
struct Flag {
    using Value = bool;
    static std::string_view Text(Value value, std::string&);
    static void Read(Value& value, std::string_view text);
};
}  // namespace cells

// Every row of the list of a data file as a new record, in row order, read through the record's
// table Fields() and handed to `add`. The reader's errors pass on.
template <class Record, class Add>
void ReadRecords(std::string_view fileName, Add add) {
    const net::NetXmlMessage file = ReadDataFile(fileName);
    const net::ListColumns<Record> columns(file, Record::Fields());
    for (int row = 1; row <= columns.RowCount(); ++row) {
        auto record = std::make_shared<Record>();
        columns.ReadRow(row, *record);
        add(std::move(record));
    }
}

// Case folding for the keyword searches (ICU's default folding); texts without letters of
// another case come back unchanged.
std::string FoldCase(std::string_view text);
// True when `folded` holds `keyword` (both folded already); an empty keyword is in every text.
inline bool ContainsFolded(std::string_view folded, std::string_view keyword) {
    return folded.find(keyword) != std::string_view::npos;
}

// The regular file at the data path of a bundle-relative name (Documents copy first).
bool DataFileExists(std::string_view name);

// The error of a checked list access.
[[noreturn]] void ThrowIndex(int index, int count);

// A growable list of records held by shared pointer: filtered copies, nearby lists and search
// entries share the records of the catalogue they came from.
template <class T>
class RecordList {
public:
    using Item = std::shared_ptr<T>;

    void Add(Item item) { items_.push_back(std::move(item)); }
    // IndexOutOfRangeException outside 0 to Count() - 1.
    const Item& GetItem(int index) const {
        if (index < 0 || index >= Count()) ThrowIndex(index, Count());
        return items_[static_cast<std::size_t>(index)];
    }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<Item>& Items() const { return items_; }
    // The text form of every record, each followed by a line break.
    std::string ToString() const {
        std::string text;
        for (const Item& item : items_) {
            if (item) text += item->ToString();
            text += '\n';
        }
        return text;
    }

    // Removes the entries from position `count` on.
    void Truncate(int count) {
        if (count >= 0 && count < Count()) items_.resize(static_cast<std::size_t>(count));
    }

protected:
    void ClearItems() { items_.clear(); }
    std::vector<Item> items_;
};

// The location-keyed lists (the businesses, the my-mobile functions) are read from the file of
// the selected location and read again once another is selected. These are their pieces:
// the selected location as the key a list is read for (the empty text for the default
// location, else its sub-area code); whether a list read for `loadedKey` must be read again;
// and the file of a key ("base", for a key the separator and the key, the data suffix), raising
// the general error when the key cannot be part of a file name (the refusal is logged).
std::string SelectedLocationKey();
bool LocationLoadNeeded(bool empty, std::string_view loadedKey);
std::string LocationFileName(std::string_view baseName, std::string_view locationKey);

// A record list read from a location-keyed data file. `Catalog` reads a file with its
// Load(fileName) and empties itself with Clear() (hide this one to drop more than the items).
template <class Catalog, class T>
class LocationKeyedList : public RecordList<T> {
public:
    bool NeedsLoad() const { return LocationLoadNeeded(this->items_.empty(), locationKey_); }
    // Reads the file of the selected location when NeedsLoad. Raises the reader's error, the
    // refusal of an unsafe key (the list is then empty), or the general error `emptyText` when
    // the file has no rows.
    void EnsureLoaded() {
        if (!NeedsLoad()) return;
        Catalog& self = static_cast<Catalog&>(*this);
        locationKey_ = SelectedLocationKey();
        std::string fileName;
        try {
            fileName = LocationFileName(baseName_, locationKey_);
        } catch (...) {
            self.Clear();
            throw;
        }
        self.Load(fileName);
        if (this->items_.empty()) throw std::runtime_error(std::string(emptyText_));
    }
    // The empty text for the default location, else the sub-area code it was loaded for.
    const std::string& LocationKey() const { return locationKey_; }
    void Clear() { this->ClearItems(); }

protected:
    // Both texts are constants that outlive the list.
    LocationKeyedList(std::string_view baseName, std::string_view emptyText)
        : baseName_(baseName), emptyText_(emptyText) {}

private:
    std::string_view baseName_;
    std::string_view emptyText_;
    std::string locationKey_;
};

// A record's text form: `value` after the catalogues' field separator.
void Join(std::string& text, std::string_view value);

// The platform's default number-to-text conversion (at most 15 significant digits).
std::string NumberText(double value);

// A text with a prefix and a suffix, when the middle part can be a single path component
// (it comes from a data file); otherwise the refusal is logged and the result is empty.
std::string SafePath(std::string_view prefix, std::string_view component, std::string_view suffix);

// Whether the file name of a location-dependent catalogue (the last part of its base name, the
// separator and the sub-area code) is a single path component; a refusal is logged.
bool LocationNameIsSafe(std::string_view baseName, std::string_view locationKey);

}  // namespace kavrin::pova::orlen
