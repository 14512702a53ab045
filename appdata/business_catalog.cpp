/*
 * Keeps the businesses read from a data file in a list, finds them by code and filters them by
 * template and keyword. A load stores the rows and derives two kinds for each; the code index and
 * the folded search texts are built later, by the first call that needs them. Folding is tied to a
 * counter shared by the whole program, which the setters of the searched texts raise. Picture
 * paths and the kind line are worked out once per item, so code, category, mode and area must be
 * set before they are first asked for. A second catalogue maps codes to extra texts.
 */
#include "appdata/business_catalog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"
#include "platform/base/console.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;
namespace pictures = catalog_texts::pictures;
using net::Field;

namespace {

// The position of a word in a short table, or -1: comparing eight words costs less than hashing one.
template <std::size_t N>
int WordIndex(const std::array<std::string_view, N>& words, std::string_view word) {
    // The first equal word wins, so a word listed twice gives the lower position.
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i] == word) return static_cast<int>(i);
    }
    return -1;
}

// One counter serves all items because an item does not know which catalogues hold it: Filter puts
// the same item objects into further catalogues. Relaxed access keeps the count exact but orders
// no other memory, so it does not hand the changed text itself to another thread.
std::atomic<std::uint64_t> textRevision{0};

// Kind 0, which CategoryKindOf gives for an unknown word, gets the default word, and so do the
// gaps 6 and 7.
std::string_view KindWord(int kind) {
    switch (kind) {
        case 1:
            return ct::kKindPlan;
        case 2:
            return ct::kKindValueAdded;
        case 3:
            return ct::kKindData;
        case 4:
            return ct::kKindBundle;
        case 5:
            return ct::kKindPaper;
        case 8:
            return ct::kKindQuick;
        default:
            return ct::kKindDefault;
    }
}

// The business's own picture when the file exists, else the category's (not checked).
std::string PicturePath(std::string_view ownPrefix, std::string_view base, std::string_view categoryPrefix,
                        std::string_view category) {
    // An empty own path is never looked up on disk; it leads straight to the category's picture.
    const std::string own = SafePath(ownPrefix, base, pictures::kSuffix);
    if (!own.empty() && DataFileExists(own)) return own;
    return SafePath(categoryPrefix, category, pictures::kSuffix);
}

}  // namespace

// ---- BusinessItem

HALVEX_FIELDS(BusinessItem, Field<cells::Text, &R::code_>(columns::kCode),
              Field<cells::Text, &R::reference_>(columns::kReference),
              Field<cells::Text, &R::name_>(columns::kName),
              Field<cells::Text, &R::description_>(columns::kDescription),
              Field<cells::Text, &R::category_>(columns::kCategory),
              Field<cells::Text, &R::mode_>(columns::kMode), Field<cells::Text, &R::area_>(columns::kArea),
              Field<cells::Text, &R::subArea_>(columns::kSubArea),
              Field<cells::Flag, &R::flag_>(columns::kFlag).Missing(ct::kFlagDefault))

BusinessItem::BusinessItem() = default;

// The count goes up even when the new name equals the old one; that costs one needless refolding
// at the next keyword search.
void BusinessItem::SetName(std::string value) {
    name_ = std::move(value);
    textRevision.fetch_add(1, std::memory_order_relaxed);
}

void BusinessItem::SetDescription(std::string value) {
    description_ = std::move(value);
    textRevision.fetch_add(1, std::memory_order_relaxed);
}

void BusinessItem::SetArea(std::string value) {
    area_ = std::move(value);
    textRevision.fetch_add(1, std::memory_order_relaxed);
}

// The position in the word table picks the kind from a second table, so both must keep the same
// order and length when a category is added.
int BusinessItem::CategoryKindOf(std::string_view category) {
    const int index = WordIndex(ct::kCategoryWords, category);
    return index < 0 ? 0 : ct::kCategoryKinds[static_cast<std::size_t>(index)];
}

// WordIndex gives -1 for an unknown word, so adding 1 yields 0 for it, 1 for the first word and 3
// for the third. Reordering the word table changes the kinds.
int BusinessItem::ModeKindOf(std::string_view mode) {
    return WordIndex(ct::kModeWords, mode) + 1;
}

// An empty cache means "not computed yet", so a result that is itself empty is worked out again on
// the next call.
const std::string& BusinessItem::BuildImagePath() {
    if (imagePathCache_.empty()) {
        std::string_view base = code_;
        // The code is cut at the first marker: with the marker at position 3, only the first three
        // characters name the picture, and all variants of a code share it. Without a marker the
        // whole code is used.
        if (std::size_t marker = base.find(ct::kCodeVariantMarker); marker != std::string_view::npos) {
            base = base.substr(0, marker);
        }
        imagePathCache_ = PicturePath(pictures::kBusinessList, base, pictures::kCategoryList, category_);
    }
    return imagePathCache_;
}

const std::string& BusinessItem::BuildDetailImagePath() {
    if (detailImagePathCache_.empty()) {
        detailImagePathCache_ =
            PicturePath(pictures::kBusinessDetail, code_, pictures::kCategoryDetail, category_);
    }
    return detailImagePathCache_;
}

// With mode M, kind word K and area A the line is M, K, A with separators between; without mode
// and area it is K alone, with no stray separator.
const std::string& BusinessItem::KindText() {
    if (kindTextCache_.empty()) {
        std::string line;
        if (!mode_.empty()) {
            line = mode_;
            line += ct::kSeparator;
        }
        line += KindWord(categoryKind_);
        if (!area_.empty()) {
            line += ct::kSeparator;
            line += area_;
        }
        kindTextCache_ = std::move(line);
    }
    return kindTextCache_;
}

// Goes through the shared text catalogue, so the first call may read a file.
std::string BusinessItem::ExtraText() const {
    return BusinessTextCatalog::Instance()->GetText(code_);
}

// The entry's description is the kind line, not the item's own description. The code becomes the
// key by which the search list later drops duplicates.
SearchEntry BusinessItem::ToSearchEntry() {
    SearchEntry entry;
    entry.SetImagePath(BuildImagePath());
    entry.SetTitle(name_);
    entry.SetDescription(KindText());
    entry.SetSource(SelfOrNull());
    entry.SetKind(SearchRecordKind::Business);
    entry.SetKey(code_);
    return entry;
}

bool BusinessItem::Matches(const BusinessItemHolder& holder) const {
    return MatchesFolded(holder, FoldCase(holder.Keyword()));
}

std::uint64_t BusinessItem::TextRevision() {
    return textRevision.load(std::memory_order_relaxed);
}

// Folds three texts on each call, which suits a test of one item. SearchTexts folds the same three
// for the whole list; a text added here must be added there too, or Matches and Filter will
// disagree.
bool BusinessItem::HasKeyword(std::string_view foldedKeyword) const {
    return ContainsFolded(FoldCase(name_), foldedKeyword) || ContainsFolded(FoldCase(area_), foldedKeyword) ||
           ContainsFolded(FoldCase(description_), foldedKeyword);
}

// The template is tested first, as it needs no folding.
bool BusinessItem::MatchesFolded(const BusinessItemHolder& holder, std::string_view foldedKeyword) const {
    return MatchesTemplate(holder) && (foldedKeyword.empty() || HasKeyword(foldedKeyword));
}

// Texts are compared whole and with regard to letter case; an empty text or a kind of 0 in the
// template accepts anything. The description and the flag take no part.
bool BusinessItem::MatchesTemplate(const BusinessItemHolder& holder) const {
    const BusinessItem& t = holder.Template();
    auto differs = [](const std::string& wanted, const std::string& actual) {
        return !wanted.empty() && wanted != actual;
    };
    if (differs(t.code_, code_) || differs(t.reference_, reference_) || differs(t.name_, name_) ||
        differs(t.category_, category_)) {
        return false;
    }
    if (t.categoryKind_ != 0 && t.categoryKind_ != categoryKind_) return false;
    if (differs(t.mode_, mode_)) return false;
    if (t.modeKind_ != 0 && t.modeKind_ != modeKind_) return false;
    return !differs(t.area_, area_) && !differs(t.subArea_, subArea_);
}

std::string BusinessItem::ToString() {
    std::string text = code_;
    text += ct::kOpen;
    text += reference_;
    text += ct::kCloseSpace;
    text += name_;
    text += ct::kOpen;
    text += description_;
    text += ct::kCloseSpace;
    // A separator follows each of the four fields, the last included, so the online word needs
    // none before it and an empty field shows as two separators in a row.
    for (const std::string* field : {&category_, &mode_, &area_, &subArea_}) {
        text += *field;
        text += ct::kSeparator;
    }
    text += flag_ ? ct::kOnline : ct::kOffline;
    text += ct::kSeparator;
    text += BuildImagePath();
    text += ct::kSeparator;
    text += ExtraText();
    return text;
}

// ---- BusinessCatalog

BusinessCatalog::BusinessCatalog() : LocationKeyedList(ct::files::kBusinessBase, ct::kBusinessFileEmpty) {}

std::shared_ptr<BusinessCatalog> BusinessCatalog::Instance() {
    std::shared_ptr<BusinessCatalog>& slot = CatalogSlot<BusinessCatalog>();
    if (!slot) slot = std::make_shared<BusinessCatalog>();
    // Keep the catalogue alive across a Reset that a failing load might cause.
    std::shared_ptr<BusinessCatalog> catalog = slot;
    catalog->EnsureLoaded();
    return catalog;
}

// Dropping the slot comes last because it may release the last reference to this very object; no
// member may be touched after it.
void BusinessCatalog::Reset() {
    Clear();
    searchTexts_.Clear();
    CatalogSlot<BusinessCatalog>().reset();
}

void BusinessCatalog::Add(Item item) {
    // The length test in SearchTexts would miss some changes: a list of 5 cut to 4 and then given
    // a new item has 5 again. The code index needs no mark, since IndexPending sees the longer
    // list.
    searchTextsBuilt_ = false;
    RecordList::Add(std::move(item));
}

void BusinessCatalog::Truncate(int count) {
    // The index keeps the items it had; those about to go must be in it first.
    IndexPending();
    RecordList::Truncate(count);
    // With 5 items of which 3 are indexed, Truncate(2) first indexes all 5 and then sets the count
    // to 2. Left at 5, it would make IndexPending pass over the next three items added.
    indexed_ = std::min(indexed_, items_.size());
}

// A const call that may still fill the index, so calls from several threads at once need a lock
// around them.
BusinessCatalog::Item BusinessCatalog::FindByCode(std::string_view code) const {
    IndexPending();
    auto found = index_.find(std::string(code));
    return found == index_.end() ? nullptr : found->second;
}

void BusinessCatalog::IndexPending() const {
    if (indexed_ == items_.size()) return;
    index_.reserve(items_.size());
    // The count covers the leading part of the list already indexed. Rows A, B, A leave the third
    // row under A. A null item is counted but not indexed.
    for (; indexed_ < items_.size(); ++indexed_) {
        if (const Item& item = items_[indexed_]) index_[item->Code()] = item;
    }
}

// Both go together: a count left behind would make that many new items look indexed already.
void BusinessCatalog::ClearIndex() {
    index_.clear();
    indexed_ = 0;
}

void BusinessCatalog::Clear() {
    ClearItems();
    ClearIndex();
    searchTextsBuilt_ = false;
}

void BusinessCatalog::Load(std::string_view fileName) {
    // Emptying comes before reading, so a file that cannot be read leaves an empty catalogue, not
    // the previous rows.
    Clear();
    const net::NetXmlMessage file = ReadDataFile(fileName);
    const net::ListColumns<BusinessItem> list(file, BusinessItem::Fields());
    items_.reserve(static_cast<std::size_t>(list.RowCount()));
    // Rows count from 1. The kinds can be derived only after ReadRow has filled in the category
    // and mode words.
    for (int row = 1; row <= list.RowCount(); ++row) {
        auto item = std::make_shared<BusinessItem>();
        list.ReadRow(row, *item);
        item->SetCategoryKind(BusinessItem::CategoryKindOf(item->Category()));
        item->SetModeKind(BusinessItem::ModeKindOf(item->Mode()));
        Add(std::move(item));
    }
}

std::shared_ptr<BusinessCatalog> BusinessCatalog::Filter(const BusinessItemHolder& holder) const {
    auto result = std::make_shared<BusinessCatalog>();
    try {
        const std::string keyword = FoldCase(holder.Keyword());
        if (keyword.empty()) {
            for (const Item& item : items_) {
                if (item && item->MatchesTemplate(holder)) result->Add(item);
            }
        } else {
            // Record numbers are list positions. No null test is needed here, since a null item's
            // record has no text in which a non-empty keyword could be found.
            for (int index : SearchTexts().FindRecords(keyword)) {
                const Item& item = items_[static_cast<std::size_t>(index)];
                if (item->MatchesTemplate(holder)) result->Add(item);
            }
        }
    } catch (const std::exception& error) {
        platform::ConsoleWriteLine(error.what());
    }
    return result;
}

const FoldedTextIndex& BusinessCatalog::SearchTexts() const {
    // A shortened list (Truncate) is seen by its length; every other change of the list goes
    // through Add or a load.
    const std::uint64_t revision = BusinessItem::TextRevision();
    if (searchTextsBuilt_ && searchTextsRevision_ == revision && searchTexts_.RecordCount() == Count()) {
        return searchTexts_;
    }
    searchTexts_.Clear();
    for (const Item& item : items_) {
        // A null item gets an empty record as well; without it, all later record numbers would be
        // one short of their list positions.
        searchTexts_.StartRecord();
        if (!item) continue;
        searchTexts_.AddText(FoldCase(item->Name()));
        searchTexts_.AddText(FoldCase(item->Area()));
        searchTexts_.AddText(FoldCase(item->Description()));
    }
    searchTextsBuilt_ = true;
    // Stores the revision read before folding, so a text changed during the rebuild leaves the
    // numbers unequal and the next search folds again.
    searchTextsRevision_ = revision;
    return searchTexts_;
}

// ---- BusinessTextCatalog

HALVEX_FIELDS(BusinessTextEntry, Field<cells::Text, &R::code_>(columns::kCode),
              Field<cells::Text, &R::name_>(columns::kName), Field<cells::Text, &R::text_>(columns::kText))

std::shared_ptr<BusinessTextCatalog> BusinessTextCatalog::Instance() {
    // Unlike the business catalogue, an existing one is returned as it stands, so changed data is
    // seen only after Reset. During the first load the local pointer keeps the object alive even
    // if the slot is emptied.
    std::shared_ptr<BusinessTextCatalog>& slot = CatalogSlot<BusinessTextCatalog>();
    if (!slot) {
        slot = std::make_shared<BusinessTextCatalog>();
        std::shared_ptr<BusinessTextCatalog> catalog = slot;
        catalog->Load(ct::files::kBusinessText);
        return catalog;
    }
    return slot;
}

void BusinessTextCatalog::Reset() {
    index_.clear();
    CatalogSlot<BusinessTextCatalog>().reset();
}

// When a code comes twice, the later row replaces the earlier one.
void BusinessTextCatalog::Load(std::string_view fileName) {
    index_.clear();
    ReadRecords<BusinessTextEntry>(fileName, [this](std::shared_ptr<BusinessTextEntry> entry) {
        std::string key = entry->Code();
        index_[std::move(key)] = std::move(entry);
    });
}

// Returns a copy, which stays valid after a Reset. A known code with an empty text looks the same
// as an unknown one.
std::string BusinessTextCatalog::GetText(std::string_view code) const {
    auto found = index_.find(std::string(code));
    return found == index_.end() ? std::string() : found->second->Text();
}

}  // namespace kavrin::pova::orlen
