/*
 * Loads the my-mobile functions, the ranking of the other areas and the home area's ranking
 * categories from data files into lists reached through Instance. Load empties a catalogue and
 * passes the records to Add one by one; in the two rankings Add also fills an index by code, which
 * FindByCode reads, so list and index have to change together. The Select methods build new
 * catalogues that share their entries with the source.
 */
#include "appdata/ranking_catalog.h"

#include <algorithm>
#include <stdexcept>

#include "appdata/business_catalog.h"
#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;
namespace pictures = catalog_texts::pictures;
using net::Field;

namespace {

// Has to run before Values() is indexed with a caller's column, because operator[] of std::array
// does not check its range.
void CheckColumn(int column) {
    if (column < 0 || column >= 5) ThrowIndex(column, 5);
}

}  // namespace

// ---- My-mobile functions

HALVEX_FIELDS(MyMobileFunctionEntry, Field<cells::Text, &R::groupKey_>(columns::kGroupKey),
              Field<cells::Text, &R::title_>(columns::kTitle), Field<cells::Text, &R::area_>(columns::kArea),
              Field<cells::Text, &R::subArea_>(columns::kSubArea),
              Field<cells::Text, &R::targetKey_>(columns::kTargetKey))

std::string MyMobileFunctionEntry::ToString() const {
    std::string text = groupKey_;
    Join(text, title_);
    Join(text, area_);
    Join(text, subArea_);
    Join(text, targetKey_);
    return text;
}

// The slot is filled on the first call, but EnsureLoaded runs on each one, since the list depends
// on the location selected at that moment.
std::shared_ptr<MyMobileFunctionCatalog> MyMobileFunctionCatalog::Instance() {
    std::shared_ptr<MyMobileFunctionCatalog>& slot = CatalogSlot<MyMobileFunctionCatalog>();
    if (!slot) slot = std::make_shared<MyMobileFunctionCatalog>();
    // A reference of its own keeps the catalogue alive through the load even if the slot is reset
    // meanwhile.
    std::shared_ptr<MyMobileFunctionCatalog> catalog = slot;
    catalog->EnsureLoaded();
    return catalog;
}

MyMobileFunctionCatalog::MyMobileFunctionCatalog()
    : LocationKeyedList(ct::files::kMyMobileFunctionBase, ct::kFunctionFileEmpty) {}

void MyMobileFunctionCatalog::Load(std::string_view fileName) {
    // Without this a change of location would add the new functions to those of the old one.
    ClearItems();
    ReadRecords<MyMobileFunctionEntry>(fileName, [this](Item entry) { Add(std::move(entry)); });
}

std::shared_ptr<MyMobileFunctionCatalog> MyMobileFunctionCatalog::SelectByKey(
    std::string_view groupKey) const {
    // Filled by hand and not loaded from a file. No match gives an empty catalogue, not null.
    auto result = std::make_shared<MyMobileFunctionCatalog>();
    for (const Item& entry : items_) {
        if (entry && entry->GroupKey() == groupKey) result->Add(entry);
    }
    return result;
}

// ---- Ranking of the other areas

HALVEX_FIELDS(RankingEntry, Field<cells::Text, &R::code_>(columns::kCode),
              Field<cells::Text, &R::name_>(columns::kName),
              Field<cells::Int, &R::rank_>(columns::kRank).Missing(ct::kNumberDefault),
              Field<cells::Text, &R::area_>(columns::kArea),
              Field<cells::Text, &R::subArea_>(columns::kSubArea))

const std::string& RankingEntry::BuildImagePath() {
    // An empty string stands for not yet built. Once built, the path stays as it is even if the
    // code is changed later.
    if (imagePathCache_.empty())
        imagePathCache_ = SafePath(pictures::kBusinessList, code_, pictures::kSuffix);
    return imagePathCache_;
}

const std::string& RankingEntry::BuildDetailImagePath() {
    if (detailImagePathCache_.empty()) {
        detailImagePathCache_ = SafePath(pictures::kBusinessDetail, code_, pictures::kSuffix);
    }
    return detailImagePathCache_;
}

std::string RankingEntry::ExtraText() const {
    // Looked up by code on each call, so the text is not part of the ranking record.
    return BusinessTextCatalog::Instance()->GetText(code_);
}

std::string RankingEntry::ToString() const {
    std::string text = code_;
    Join(text, name_);
    Join(text, std::to_string(rank_));
    Join(text, area_);
    Join(text, subArea_);
    return text;
}

std::shared_ptr<RankingCatalog> RankingCatalog::Instance() {
    return LoadOnce<RankingCatalog>(ct::files::kRanking);
}

void RankingCatalog::Add(Item entry) {
    // The index takes its copy before the entry is moved away below. For a code added twice it
    // answers with the later entry; a null entry gets no index key.
    if (entry) index_[entry->Code()] = entry;
    RecordList::Add(std::move(entry));
}

RankingCatalog::Item RankingCatalog::FindByCode(std::string_view code) const {
    // The map is keyed by std::string, so the view is copied for the lookup. An unknown code gives
    // null.
    auto found = index_.find(std::string(code));
    return found == index_.end() ? nullptr : found->second;
}

void RankingCatalog::Load(std::string_view fileName) {
    ClearItems();
    // Otherwise FindByCode would still return entries of the file loaded before.
    index_.clear();
    ReadRecords<RankingEntry>(fileName, [this](Item entry) { Add(std::move(entry)); });
}

// ---- Ranking categories of the home area

int RankingCategory::MaxValue() const {
    // Starting at -1 sets the floor: values 3, 50, 0, 0, 7 give 50, and five values below -1 still
    // give -1.
    int largest = -1;
    for (int value : values_) largest = std::max(largest, value);
    return largest;
}

std::string RankingCategory::ToString() const {
    std::string text = code_;
    Join(text, name_);
    text += ct::kValuesOpen;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (i > 0) text += ct::kSeparator;
        text += std::to_string(values_[i]);
    }
    text += ct::kValuesClose;
    return text;
}

RankingCategoryComparer::RankingCategoryComparer(int column) : column_(column) {
    // Checked once here, so Compare can index without a test of its own.
    CheckColumn(column);
}

int RankingCategoryComparer::Compare(const RankingCategory& x, const RankingCategory& y) const {
    const int a = x.Values()[static_cast<std::size_t>(column_)];
    const int b = y.Values()[static_cast<std::size_t>(column_)];
    // The signs are turned round to put larger values first: 40 against 25 gives -1, so 40 comes
    // before 25.
    return a > b ? -1 : (a < b ? 1 : 0);
}

std::shared_ptr<RankingCategoryCatalog> RankingCategoryCatalog::Instance() {
    return LoadOnce<RankingCategoryCatalog>(ct::files::kRankingCategories);
}

void RankingCategoryCatalog::Reset() {
    ClearItems();
    index_.clear();
    // Has to stay last: the slot may hold the final reference, and then this object is destroyed
    // here. Whoever still holds the catalogue sees it empty.
    CatalogSlot<RankingCategoryCatalog>().reset();
}

void RankingCategoryCatalog::Add(Item category) {
    if (category) index_[category->Code()] = category;
    RecordList::Add(std::move(category));
}

RankingCategoryCatalog::Item RankingCategoryCatalog::FindByCode(std::string_view code) const {
    auto found = index_.find(std::string(code));
    return found == index_.end() ? nullptr : found->second;
}

void RankingCategoryCatalog::Load(std::string_view fileName) {
    ClearItems();
    index_.clear();
    const net::NetXmlMessage file = ReadDataFile(fileName);
    const ListReader list(file);
    const int code = list.Column(columns::kCode);
    const int name = list.Column(columns::kName);
    std::array<int, 5> valueColumns{};
    // The column names count from 1 and the array from 0, so the value numbered 3 lands at index
    // 2. Finding the columns once here spares the row loop the search by name.
    for (int n = 1; n <= 5; ++n) {
        std::string column(columns::kRankValuePrefix);
        column += std::to_string(n);
        column += columns::kRankValueSuffix;
        valueColumns[static_cast<std::size_t>(n - 1)] = list.Column(column);
    }
    // Rows count from 1, so the last one is RowCount() itself.
    for (int row = 1; row <= list.RowCount(); ++row) {
        auto category = std::make_shared<RankingCategory>();
        category->SetCode(list.Text(row, code));
        category->SetName(list.Text(row, name));
        std::array<int, 5> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = list.Int(row, valueColumns[i], ct::kNumberDefault);
        category->SetValues(values);
        Add(std::move(category));
    }
}

std::shared_ptr<RankingCategoryCatalog> RankingCategoryCatalog::SelectByColumn(int column) const {
    CheckColumn(column);
    auto result = std::make_shared<RankingCategoryCatalog>();
    for (const Item& category : items_) {
        // A value of 0 or less means not ranked in this column: with values 30, 0, 12, 0, 0 a
        // category is selected for columns 0 and 2 only.
        if (category && category->Values()[static_cast<std::size_t>(column)] > 0) result->Add(category);
    }
    // Reorders the new list alone; this catalogue keeps its file order.
    result->SortByColumn(column);
    return result;
}

void RankingCategoryCatalog::SortByColumn(int column) {
    // Built before the sort, so a bad column raises while the order is still unchanged.
    const RankingCategoryComparer comparer(column);
    std::stable_sort(items_.begin(), items_.end(), [&comparer](const Item& x, const Item& y) {
        // Null entries go behind all others and count as equal among themselves, which keeps the
        // consistent order std::stable_sort requires.
        if (!x || !y) return static_cast<bool>(x) && !y;
        return comparer.Compare(*x, *y) < 0;
    });
}

}  // namespace kavrin::pova::orlen
