/*
 * Turns data files into the catalogue of businesses and checks typed values against short
 * condition texts. Loading runs down three levels: a catalogue row of the list kind loads its own
 * definition list, and a definition with an options key loads its options file. Each object is
 * stored before the files it depends on are read, so an exception leaves the part read so far in
 * place. Conditions are separate from loading: Parse picks a class by keyword, and the object then
 * judges values by IsSatisfied.
 */
#include "appdata/view_definition.h"

#include <climits>
#include <stdexcept>

#include "appdata/catalog_support.h"
#include "appdata/catalog_texts.h"
#include "appdata/data_file.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_text.h"
#include "foundation/common/utf8.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/text_checks.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;
namespace views = catalog_texts::views;
using common::FilePathHelper;

namespace {

// The file a definition list or options file of a key: the key comes from a data file, so it
// names a file only as part of one path component.
std::string ViewFileName(std::string_view prefix, std::string_view middle) {
    // Only the last path component is checked, since the prefix may hold a directory. Without a
    // slash rfind gives npos, and npos + 1 wraps to 0, so the whole prefix is taken. A slash
    // inside the key stays in the component and is thus seen by the check.
    std::string component(prefix.substr(prefix.rfind('/') + 1));
    component += middle;
    component += ct::files::kViewSuffix;
    if (!FilePathHelper::CheckComponent(component)) {
        throw std::runtime_error(std::string(ct::kUnsafeViewName) + std::string(middle));
    }
    std::string name(prefix);
    name += middle;
    name += ct::files::kViewSuffix;
    return name;
}

// Column positions are looked up once per file and reused for each row. The catalogue and the
// definition lists share this layout, although each uses only some of the columns.
struct ViewColumns {
    int key, text, title, kind, optionsKey;
    std::array<int, 5> parameters{};
    explicit ViewColumns(const ListReader& list)
        : key(list.Column(columns::kViewKey)),
          text(list.Column(columns::kViewText)),
          title(list.Column(columns::kViewTitle)),
          kind(list.Column(columns::kViewKind)),
          optionsKey(list.Column(columns::kViewOptionsKey)) {
        for (std::size_t i = 0; i < parameters.size(); ++i)
            parameters[i] = list.Column(columns::kViewParameters[i]);
    }
    std::array<std::string, 5> Parameters(const ListReader& list, int row) const {
        std::array<std::string, 5> values;
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = list.Text(row, parameters[i]);
        return values;
    }
};

// A bound as the integer check reads it: white space around and a sign.
std::int32_t BoundValue(std::string_view piece) {
    // Call this only for a piece that IsInteger has accepted. A piece of white space alone would
    // make start npos, and substr would throw.
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t start = piece.find_first_not_of(kSpace);
    const std::size_t end = piece.find_last_not_of(kSpace);
    piece = piece.substr(start, end - start + 1);
    // A plus sign is dropped before conversion and a minus sign is kept: " +6 " becomes "6", and
    // "-6" stays as it is.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    return KavrinConvert::ToInt(DynamicValue(piece));
}

}  // namespace

// ---- Definition lists

const std::shared_ptr<ViewDefinition>& ViewDefinitionList::GetItem(int index) const {
    // The check comes before the cast, which would turn a negative index into a huge unsigned one.
    if (index < 0 || index >= Count()) ThrowIndex(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

void ViewDefinitionList::Load(std::string_view fileName) {
    // The old definitions go first, so a file that cannot be read leaves an empty list. The
    // headers are replaced only once the file has been read.
    items_.clear();
    const std::string path = FilePathHelper::PathFor(fileName);
    const net::NetXmlMessage file = ReadDataFileAt(path);
    header1_ = std::string(file.GetField(columns::kListHeader1));
    header2_ = std::string(file.GetField(columns::kListHeader2));
    header3_ = std::string(file.GetField(columns::kListHeader3));
    const ListReader list(file);
    const ViewColumns at(list);
    // List rows count from 1, so the last row is RowCount itself.
    for (int row = 1; row <= list.RowCount(); ++row) {
        auto definition = std::make_shared<ViewDefinition>();
        definition->SetKey(list.Text(row, at.key));
        definition->SetTitle(list.Text(row, at.title));
        definition->SetCaption(list.Text(row, at.title));
        definition->SetKind(list.Text(row, at.kind));
        definition->SetOptionsKey(list.Text(row, at.optionsKey));
        definition->SetParameters(at.Parameters(list, row));
        // Storing comes before the two checks below, so the definition that makes loading fail is
        // itself still in the list.
        items_.push_back(definition);
        // Only catalogue items may open a list. Refusing the kind here keeps the nesting at one
        // level, so list files cannot refer to each other in a circle.
        if (definition->Kind() == views::kListKind) {
            throw std::runtime_error(std::string(ct::kNestedListBefore) + path +
                                     std::string(ct::kNestedListAfter));
        }
        if (!definition->OptionsKey().empty()) {
            // The file name joins kind and options key, so the same options key under two kinds
            // names two files.
            std::string middle = definition->Kind();
            middle += ct::files::kOptionsSeparator;
            middle += definition->OptionsKey();
            // Options is set only after the read succeeds; on failure the definition keeps its
            // options key but has null options.
            definition->SetOptions(std::make_shared<net::NetXmlMessage>(
                ReadDataFile(ViewFileName(ct::files::kOptionsPrefix, middle))));
        }
    }
}

std::string ViewDefinitionList::ToString() const {
    std::string text;
    for (const auto& definition : items_) {
        // Add accepts null, which gives an empty line here, so line numbers still match positions.
        if (definition) text += definition->Key();
        text += '\n';
    }
    return text;
}

// ---- Catalogue

ViewDefinitionCatalog& ViewDefinitionCatalog::Instance() {
    static std::unique_ptr<ViewDefinitionCatalog> instance;
    if (!instance) {
        instance = std::make_unique<ViewDefinitionCatalog>();
        // If this throws, the first caller gets the exception, while later calls find the pointer
        // set and return the catalogue without trying to load again.
        instance->Load(ct::files::kViewDefinitions);
    }
    return *instance;
}

std::shared_ptr<ViewItem> ViewDefinitionCatalog::GetItem(std::string_view key) const {
    auto found = byKey_.find(std::string(key));
    return found == byKey_.end() ? nullptr : found->second;
}

const std::shared_ptr<ViewItem>& ViewDefinitionCatalog::GetItemAt(int index) const {
    if (index < 0 || index >= Count()) ThrowIndex(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

void ViewDefinitionCatalog::Add(std::shared_ptr<ViewItem> item) {
    // The index entry is made before the move below empties the pointer. With a repeated key the
    // index holds the newest item, while the ordered list keeps both. The key is read only at this
    // moment, so set it before adding; a later SetKey does not update the index.
    if (item) byKey_[item->Key()] = item;
    items_.push_back(std::move(item));
}

void ViewDefinitionCatalog::Load(std::string_view fileName) {
    items_.clear();
    byKey_.clear();
    const net::NetXmlMessage file = ReadDataFile(fileName);
    const ListReader list(file);
    const ViewColumns at(list);
    for (int row = 1; row <= list.RowCount(); ++row) {
        auto item = std::make_shared<ViewItem>();
        item->SetKey(list.Text(row, at.key));
        item->SetText(list.Text(row, at.text));
        item->SetKind(list.Text(row, at.kind));
        item->SetOptionsKey(list.Text(row, at.optionsKey));
        item->SetParameters(at.Parameters(list, row));
        Add(item);
        if (item->Kind() == views::kListKind) {
            auto definitions = std::make_shared<ViewDefinitionList>();
            // The list is attached before it loads, so definitions read before a failure can still
            // be reached through the item.
            item->SetDefinitions(definitions);
            definitions->Load(ViewFileName(ct::files::kDefinitionListPrefix, item->Key()));
        }
    }
}

std::string ViewDefinitionCatalog::ToString() const {
    std::string text;
    for (const auto& item : items_) {
        if (item) text += item->Key();
        text += '\n';
    }
    return text;
}

// ---- Conditions

bool ViewCondition::Init(std::string_view) {
    return true;
}

std::unique_ptr<ViewCondition> ViewCondition::Parse(std::string_view conditionText) {
    // Keywords are matched as prefixes in this order, and the first match wins. Text after the
    // mobile or identity keyword is ignored; only the length condition reads arguments. The result
    // is never null: a text that fits nothing raises.
    if (conditionText.starts_with(views::kMobileKeyword)) return std::make_unique<ViewConditionA>();
    if (conditionText.starts_with(views::kLengthKeyword)) {
        auto condition = std::make_unique<ViewConditionC>();
        if (!condition->Init(conditionText)) {
            throw std::runtime_error(std::string(ct::kBadBounds) + std::string(conditionText));
        }
        return condition;
    }
    if (conditionText.starts_with(views::kIdentityKeyword)) return std::make_unique<ViewConditionB>();
    throw std::runtime_error(std::string(ct::kUnknownCondition) + std::string(conditionText));
}

bool ViewCondition::Evaluate(std::string_view value, std::string_view conditionText) {
    // The text is parsed anew on each call, and a malformed condition raises instead of counting
    // as not satisfied.
    return Parse(conditionText)->IsSatisfied(value);
}

bool ViewConditionA::IsSatisfied(std::string_view value) const {
    return common::TextHelper::IsCarrierMobileNumber(value);
}

bool ViewConditionB::IsSatisfied(std::string_view value) const {
    // Check answers with a text, and an empty one means that it found no objection.
    return common::ValidationHelper::Check(value).empty();
}

bool ViewConditionC::Init(std::string_view conditionText) {
    std::string_view bounds =
        conditionText.substr(std::min(conditionText.size(), views::kLengthKeyword.size()));
    std::vector<std::string_view> pieces;
    while (!bounds.empty()) {
        const std::size_t bar = bounds.find(views::kBoundSeparator);
        const std::string_view piece = bounds.substr(0, bar);
        if (!piece.empty()) pieces.push_back(piece);
        // The last piece has no separator after it. Without this break, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (bar == std::string_view::npos) break;
        bounds.remove_prefix(bar + 1);
    }
    // All pieces are checked before either bound is assigned, so a rejected text leaves both
    // bounds unchanged.
    for (std::string_view piece : pieces) {
        if (!KavrinText::IsInteger(piece)) return false;
    }
    if (pieces.size() == 1) {
        min_ = BoundValue(pieces[0]);
        max_ = INT_MAX;
        return true;
    }
    // After the keyword, "6|12" gives 6 and 12, while "|6|" has one non-empty piece and so means
    // at least 6. The order is not checked: "9|3" is accepted but no length satisfies it.
    if (pieces.size() == 2) {
        min_ = BoundValue(pieces[0]);
        max_ = BoundValue(pieces[1]);
        return true;
    }
    // No pieces, or more than two, are refused, which Parse turns into an exception.
    return false;
}

bool ViewConditionC::IsSatisfied(std::string_view value) const {
    const std::size_t length = utf8::Length(value);
    // Both sides are compared as signed 64-bit values. Compared as unsigned, a minimum of -1 would
    // become huge and reject every text.
    return static_cast<std::int64_t>(length) >= min_ && static_cast<std::int64_t>(length) <= max_;
}

}  // namespace kavrin::pova::orlen
