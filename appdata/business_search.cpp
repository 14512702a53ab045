/*
 * Turns a keyword into the rows of the search list. BuildEntries asks SearchBusinesses, which
 * filters the shared catalogue and makes an entry from each match; duplicates are then removed by
 * key. A failure travels as a null list and ends in BuildEntries as an empty result.
 */
#include "appdata/business_search.h"

#include <unordered_set>

#include "appdata/business_catalog.h"
#include "appdata/catalog_texts.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;

namespace {

// The switch has no default label, so a compiler can warn when a new kind lacks a name.
std::string_view KindName(SearchRecordKind kind) {
    switch (kind) {
        case SearchRecordKind::Business:
            return ct::kKindBusiness;
        case SearchRecordKind::ScoredDirectory:
            return ct::kKindScoredDirectory;
        case SearchRecordKind::Directory:
            return ct::kKindDirectory;
        case SearchRecordKind::None:
            break;
    }
    return ct::kKindNone;
}

}  // namespace

std::string SearchEntry::ToString() const {
    std::string text = title_;
    text += ct::kSeparator;
    text += description_;
    text += ct::kSeparator;
    text += imagePath_;
    text += ct::kSeparator;
    text += KindName(kind_);
    text += ct::kSeparator;
    text += key_;
    return text;
}

// Only pointers are copied, so both lists share the entries. The other list must not be this one,
// as a vector cannot insert a range of itself.
void SearchEntryList::AddAll(const SearchEntryList& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

void SearchEntryList::RemoveDuplicateKeys() {
    std::unordered_set<std::string> seen;
    std::vector<Item> kept;
    kept.reserve(items_.size());
    // Walking backwards makes the last entry of a key the first one seen. Keys A, B, A are kept as
    // A, B and turned round again to B, A. Null entries count as having the empty key.
    for (auto entry = items_.rbegin(); entry != items_.rend(); ++entry) {
        if (seen.insert(*entry ? (*entry)->Key() : std::string()).second) kept.push_back(*entry);
    }
    items_.assign(kept.rbegin(), kept.rend());
}

BusinessSearchIndex& BusinessSearchIndex::Instance() {
    static BusinessSearchIndex index;
    return index;
}

SearchEntryList BusinessSearchIndex::BuildEntries(std::string_view keyword) const {
    SearchEntryList result;
    if (std::unique_ptr<SearchEntryList> businesses = SearchBusinesses(keyword)) result.AddAll(*businesses);
    result.RemoveDuplicateKeys();
    return result;
}

std::unique_ptr<SearchEntryList> BusinessSearchIndex::SearchBusinesses(std::string_view keyword) const {
    try {
        BusinessItemHolder holder;
        holder.SetKeyword(std::string(keyword));
        const std::shared_ptr<BusinessCatalog> found = BusinessCatalog::Instance()->Filter(holder);
        auto entries = std::make_unique<SearchEntryList>();
        // Filter returns no null items, so each can be used directly.
        for (const auto& item : found->Items()) entries->Add(item->ToSearchEntry());
        return entries;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace kavrin::pova::orlen
