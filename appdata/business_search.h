#pragma once

#include <memory>
#include <string>

#include "appdata/catalog_support.h"

namespace kavrin::pova::orlen {

enum class SearchRecordKind : int {
    None = 0,
    Business = 1,
    ScoredDirectory = 2,
    Directory = 3,
};

class SearchEntry;

// A record that can become a row of the search list. Records are held by shared pointer; an
// entry made from a record that is not (a stack object) has no source.
class SearchEntrySource : public std::enable_shared_from_this<SearchEntrySource> {
public:
    virtual ~SearchEntrySource() = default;
    virtual SearchEntry ToSearchEntry() = 0;

protected:
    std::shared_ptr<SearchEntrySource> SelfOrNull() { return weak_from_this().lock(); }
};

// One row of the search list.
class SearchEntry {
public:
    // Title, Description, ImagePath, the kind's name and Key, joined by the separator.
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, ImagePath, imagePath_);
    HALVEX_PROPERTY(std::string, Title, title_);
    HALVEX_PROPERTY(std::string, Description, description_);
    // The record the entry was made from.
    HALVEX_PROPERTY(std::shared_ptr<SearchEntrySource>, Source, source_);
    HALVEX_PROPERTY(SearchRecordKind, Kind, kind_, SearchRecordKind::None);
    HALVEX_PROPERTY(std::string, Key, key_);
};

class SearchEntryList : public RecordList<SearchEntry> {
public:
    void Add(SearchEntry entry) { RecordList::Add(std::make_shared<SearchEntry>(std::move(entry))); }
    using RecordList::Add;
    // Appends the other list's entries in order.
    void AddAll(const SearchEntryList& other);
    // Of several entries with one key only the last stays; the kept entries keep their order.
    void RemoveDuplicateKeys();
};

// The keyword search of the search tab. Holds nothing.
class BusinessSearchIndex {
public:
    static BusinessSearchIndex& Instance();

    // The businesses of the current location whose name, SMS command or description holds the
    // keyword (without regard to letter case), one entry per code (the last of each code), in
    // catalogue order. An empty keyword lists every business. Never fails: when the business
    // catalogue cannot be read the list is empty.
    SearchEntryList BuildEntries(std::string_view keyword) const;
    // The business part of the search; nothing when the catalogue fails.
    std::unique_ptr<SearchEntryList> SearchBusinesses(std::string_view keyword) const;
};

}  // namespace kavrin::pova::orlen
