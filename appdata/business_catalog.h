#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "appdata/business_search.h"
#include "appdata/catalog_support.h"
#include "appdata/folded_text_index.h"

namespace kavrin::pova::orlen {

class BusinessItemHolder;

// One business (value-added service) of the catalogue. Area and SubArea hold the SMS command
// and the number it is sent to.
class BusinessItem : public SearchEntrySource {
public:
    // Defined out of line, so that make_shared does not zero the whole item before the members'
    // own initialisers run (a catalogue load makes ten thousand of them).
    BusinessItem();

    // The data file's columns; the two kinds follow from the category and brand words.
    static net::FieldTable<BusinessItem> Fields();

    const std::string& Name() const { return name_; }
    void SetName(std::string value);
    const std::string& Description() const { return description_; }
    void SetDescription(std::string value);
    const std::string& Area() const { return area_; }
    void SetArea(std::string value);
    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Reference, reference_);
    HALVEX_PROPERTY(std::string, Category, category_);
    HALVEX_PROPERTY(int, CategoryKind, categoryKind_);
    HALVEX_PROPERTY(std::string, Mode, mode_);
    HALVEX_PROPERTY(int, ModeKind, modeKind_);
    HALVEX_PROPERTY(std::string, SubArea, subArea_);
    HALVEX_PROPERTY(bool, Flag, flag_);

public:
    // The kinds of the category and brand words; 0 for any other text.
    static int CategoryKindOf(std::string_view category);
    static int ModeKindOf(std::string_view mode);

    // The list picture: the business's own (its code without a variant) when the file exists,
    // else its category's. Computed once.
    const std::string& BuildImagePath();
    // The detail picture: the same with the whole code. Computed once.
    const std::string& BuildDetailImagePath();
    // Brand, kind word and SMS command, separated; computed once.
    const std::string& KindText();
    // The business's text from the business-text catalogue.
    std::string ExtraText() const;
    SearchEntry ToSearchEntry() override;
    bool Matches(const BusinessItemHolder& holder) const;
    // The same with a keyword folded by FoldCase already.
    bool MatchesFolded(const BusinessItemHolder& holder, std::string_view foldedKeyword) const;
    // The holder's template part of Matches, without the keyword.
    bool MatchesTemplate(const BusinessItemHolder& holder) const;
    // Counts every change of a searched text (name, SMS command, description) of any item, so
    // that a catalogue knows when its folded texts are out of date.
    static std::uint64_t TextRevision();
    // Fills the picture cache, as BuildImagePath does.
    std::string ToString();

private:
    bool HasKeyword(std::string_view foldedKeyword) const;

    std::string name_;
    std::string description_;
    std::string area_;
    std::string imagePathCache_;
    std::string detailImagePathCache_;
    std::string kindTextCache_;
};

// A filter over businesses, also carried between screens.
class BusinessItemHolder {
public:
    const std::string& Keyword() const { return keyword_; }
    void SetKeyword(std::string value) { keyword_ = std::move(value); }
    // Non-empty texts and non-zero kinds of the template must equal the item's.
    BusinessItem& Template() { return *template_; }
    const BusinessItem& Template() const { return *template_; }
    void SetTemplate(std::shared_ptr<BusinessItem> value) {
        template_ = value ? std::move(value) : std::make_shared<BusinessItem>();
    }

private:
    std::string keyword_;
    std::shared_ptr<BusinessItem> template_ = std::make_shared<BusinessItem>();
};

// The businesses of the selected location, keyed by code (a later row of a code replaces the
// earlier one in the index; the list keeps both). The index is brought up to date by the first
// lookup after items were added, so that a load need not build it.
class BusinessCatalog : public LocationKeyedList<BusinessCatalog, BusinessItem> {
public:
    BusinessCatalog();
    // The shared catalogue, (re)loaded for the selected location on every call. Raises the
    // reader's error, or the general error when the file has no rows.
    static std::shared_ptr<BusinessCatalog> Instance();
    // Empties this catalogue and drops the shared one; the next Instance loads again.
    void Reset();

    void Add(Item item);
    // As the list's Truncate; the index keeps the removed items, as it keeps replaced ones.
    void Truncate(int count);
    const Item& GetItem(int index) const { return RecordList::GetItem(index); }
    // Null when the code is unknown.
    Item FindByCode(std::string_view code) const;
    // Empties the list and the index, then reads the file.
    void Load(std::string_view fileName);
    // Empties the list and the index.
    void Clear();

    // A new catalogue of the matching items in list order (not the shared one). An error during
    // the walk is written to the console and ends it.
    std::shared_ptr<BusinessCatalog> Filter(const BusinessItemHolder& holder) const;

private:
    // The folded searched texts of every item, one record per item; built by the first keyword
    // search and again once the list or a searched text has changed.
    const FoldedTextIndex& SearchTexts() const;
    // Indexes the items added since the last lookup, in list order.
    void IndexPending() const;
    void ClearIndex();

    mutable std::unordered_map<std::string, Item> index_;
    mutable std::size_t indexed_ = 0;
    mutable FoldedTextIndex searchTexts_;
    mutable bool searchTextsBuilt_ = false;
    mutable std::uint64_t searchTextsRevision_ = 0;
};

class BusinessTextEntry {
public:
    static net::FieldTable<BusinessTextEntry> Fields();

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Name, name_);
    HALVEX_PROPERTY(std::string, Text, text_);
};

// Code → text of a business (the download address the detail screens open).
class BusinessTextCatalog {
public:
    // Loads its file once, when created.
    static std::shared_ptr<BusinessTextCatalog> Instance();
    void Reset();
    void Load(std::string_view fileName);
    // The empty text for an unknown code.
    std::string GetText(std::string_view code) const;
    int Count() const { return static_cast<int>(index_.size()); }

private:
    std::unordered_map<std::string, std::shared_ptr<BusinessTextEntry>> index_;
};

}  // namespace kavrin::pova::orlen
