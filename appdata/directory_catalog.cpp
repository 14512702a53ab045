#include "appdata/directory_catalog.h"

#include <algorithm>

#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"
#include "foundation/tablefile/kavrin_lookup_service.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;
namespace pictures = catalog_texts::pictures;
using net::Field;

namespace {

// Area and number in the search line: "(number)" after the command.
void AppendCommand(std::string& text, const std::string& area, const std::string& subArea) {
    text += area;
    text += ct::kOpen;
    text += subArea;
    text += ct::kClose;
}

// Both directories name a command's number "none" when the file gives the command only.
template <class Entry>
void CompleteEntry(Entry& entry, data::KavrinLookupService& lookup) {
    // Runs on each record once its fields are read, because both steps depend on them: the
    // initials are looked up from the finished name, and the number is filled in only where an
    // area stands without one. An entry with neither keeps both empty.
    entry.SetInitials(lookup.FindText(entry.Name()));
    if (!entry.Area().empty() && entry.SubArea().empty()) entry.SetSubArea(std::string(ct::kNoSubArea));
}

}  // namespace

// ---- Directory

HALVEX_FIELDS(DirectoryEntry, Field<cells::Text, &R::code_>(columns::kCode),
              Field<cells::Text, &R::name_>(columns::kNamePrefix),
              Field<cells::Appended, &R::name_>(columns::kName),
              Field<cells::Text, &R::area_>(columns::kArea),
              Field<cells::Text, &R::subArea_>(columns::kSubArea))

SearchEntry DirectoryEntry::ToSearchEntry() {
    SearchEntry entry;
    entry.SetImagePath(std::string(pictures::kDirectoryEntry));
    entry.SetTitle(name_);
    std::string description(ct::kDirectoryLabel);
    AppendCommand(description, area_, subArea_);
    entry.SetDescription(std::move(description));
    entry.SetSource(SelfOrNull());
    entry.SetKind(SearchRecordKind::Directory);
    entry.SetKey(code_);
    return entry;
}

std::string DirectoryEntry::ToString() const {
    std::string text = code_;
    Join(text, name_);
    Join(text, area_);
    Join(text, subArea_);
    return text;
}

std::shared_ptr<DirectoryCatalog> DirectoryCatalog::Instance() {
    return LoadOnce<DirectoryCatalog>(ct::files::kDirectory);
}

void DirectoryCatalog::Load(std::string_view fileName) {
    // Cleared first, so that loading again replaces the entries instead of adding to them.
    ClearItems();
    data::KavrinLookupService& lookup = data::KavrinLookupService::Instance();
    ReadRecords<DirectoryEntry>(fileName, [this, &lookup](Item entry) {
        // Completed before Add, because the pointer is moved away there and entry must not be used
        // afterwards.
        CompleteEntry(*entry, lookup);
        Add(std::move(entry));
    });
}

// ---- Scored directory

HALVEX_FIELDS(ScoredDirectoryEntry, Field<cells::Text, &R::code_>(columns::kCode),
              Field<cells::Text, &R::name_>(columns::kName), Field<cells::Text, &R::area_>(columns::kArea),
              Field<cells::Text, &R::subArea_>(columns::kSubArea),
              Field<cells::Int, &R::score1_>(columns::kScore1).Missing(ct::kNumberDefault),
              Field<cells::Int, &R::score2_>(columns::kScore2).Missing(ct::kNumberDefault),
              Field<cells::Int, &R::score3_>(columns::kScore3).Missing(ct::kNumberDefault),
              Field<cells::Text, &R::reference_>(columns::kReference),
              Field<cells::Flag, &R::flag_>(columns::kFlag).Missing(ct::kFlagDefault))

int ScoredDirectoryEntry::Score(int n) const {
    // The argument counts from 0 and the fields from 1, so 2 gives score3_.
    switch (n) {
        case 0:
            return score1_;
        case 1:
            return score2_;
        case 2:
            return score3_;
        default:
            return 0;
    }
}

SearchEntry ScoredDirectoryEntry::ToSearchEntry() {
    SearchEntry entry;
    entry.SetImagePath(SafePath(pictures::kScoredDirectoryPrefix, code_, pictures::kSuffix));
    entry.SetTitle(name_);
    std::string description(ct::kKindPaper);
    // The command is shown only when it has a number of its own. CompleteEntry has put kNoSubArea
    // where the file gave an area alone, so such an entry shows just the kind label.
    if (!area_.empty() && subArea_ != ct::kNoSubArea) {
        description += ct::kSeparator;
        AppendCommand(description, area_, subArea_);
    }
    entry.SetDescription(std::move(description));
    entry.SetSource(SelfOrNull());
    entry.SetKind(SearchRecordKind::ScoredDirectory);
    entry.SetKey(code_);
    return entry;
}

std::string ScoredDirectoryEntry::ToString() const {
    std::string text = code_;
    Join(text, name_);
    Join(text, area_);
    Join(text, subArea_);
    text += ct::kScoresLead;
    text += std::to_string(score1_);
    text += ct::kScoreSeparator;
    text += std::to_string(score2_);
    text += ct::kScoreSeparator;
    text += std::to_string(score3_);
    Join(text, reference_);
    text += ct::kSeparator;
    text += flag_ ? ct::kOnline : ct::kOffline;
    return text;
}

int ScoredDirectoryComparer::Compare(const ScoredDirectoryEntry& x, const ScoredDirectoryEntry& y) const {
    if (n_ < 0 || n_ > 2) return 0;
    const int a = x.Score(n_);
    const int b = y.Score(n_);
    // A negative result puts x first, so the larger score leads: 5 against 3 gives -1, 3 against 5
    // gives 1, equal scores give 0. Comparing instead of subtracting also avoids int overflow for
    // scores far apart.
    return a > b ? -1 : (a < b ? 1 : 0);
}

std::shared_ptr<ScoredDirectoryCatalog> ScoredDirectoryCatalog::Instance() {
    return LoadOnce<ScoredDirectoryCatalog>(ct::files::kScoredDirectory);
}

std::shared_ptr<ScoredDirectoryCatalog> ScoredDirectoryCatalog::NewEmpty() {
    return std::make_shared<ScoredDirectoryCatalog>();
}

void ScoredDirectoryCatalog::Load(std::string_view fileName) {
    ClearItems();
    data::KavrinLookupService& lookup = data::KavrinLookupService::Instance();
    ReadRecords<ScoredDirectoryEntry>(fileName, [this, &lookup](Item entry) {
        CompleteEntry(*entry, lookup);
        Add(std::move(entry));
    });
}

std::shared_ptr<ScoredDirectoryCatalog> ScoredDirectoryCatalog::SelectByScore(int n) const {
    auto result = NewEmpty();
    // An n out of range gives an empty list, not a null pointer.
    if (n < 0 || n > 2) return result;
    for (const Item& entry : items_) {
        // The result takes the same entry objects, so a field set through one list is seen in the
        // other. Of entries scored 4, 0 and 9, the 4 and the 9 are taken here, and the sort below
        // puts the 9 first.
        if (entry && entry->Score(n) > 0) result->Add(entry);
    }
    result->SortByScore(n);
    return result;
}

void ScoredDirectoryCatalog::SortByScore(int n) {
    const ScoredDirectoryComparer comparer(n);
    std::stable_sort(items_.begin(), items_.end(), [&comparer](const Item& x, const Item& y) {
        // Null entries go to the end, and two nulls count as equal. Without this line a null would
        // be dereferenced below, and answering true for two nulls would break the strict weak
        // ordering that std::stable_sort requires.
        if (!x || !y) return static_cast<bool>(x) && !y;
        return comparer.Compare(*x, *y) < 0;
    });
}

// ---- Fixed entries

std::string FixedListEntry::ToString() const {
    std::string text = key_;
    Join(text, title_);
    Join(text, imagePath_);
    return text;
}

FixedEntryList::FixedEntryList() {
    // Rows are added in table order, so a change to the list belongs in kFixedEntries.
    for (const auto& [key, title, path] : ct::kFixedEntries) {
        AddEntry(std::string(key), std::string(title), std::string(path));
    }
}

void FixedEntryList::AddEntry(std::string key, std::string title, std::string imagePath) {
    Add(std::make_shared<FixedListEntry>(std::move(key), std::move(title), std::move(imagePath)));
}

}  // namespace kavrin::pova::orlen
