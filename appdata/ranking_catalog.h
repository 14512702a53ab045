#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "appdata/catalog_support.h"

namespace kavrin::pova::orlen {

// A function of the my-mobile pages: a group, its title, and the SMS command (Area) and number
// (SubArea) it sends, or the key of what it opens.
class MyMobileFunctionEntry {
public:
    static net::FieldTable<MyMobileFunctionEntry> Fields();
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, GroupKey, groupKey_);
    HALVEX_PROPERTY(std::string, Title, title_);
    HALVEX_PROPERTY(std::string, Area, area_);
    HALVEX_PROPERTY(std::string, SubArea, subArea_);
    HALVEX_PROPERTY(std::string, TargetKey, targetKey_);
};

// The functions of the selected location (reloaded when it changes, as the business catalogue).
class MyMobileFunctionCatalog : public LocationKeyedList<MyMobileFunctionCatalog, MyMobileFunctionEntry> {
public:
    MyMobileFunctionCatalog();
    static std::shared_ptr<MyMobileFunctionCatalog> Instance();
    void Load(std::string_view fileName);
    // A new catalogue of the entries of one group, in list order; empty when none has the key.
    std::shared_ptr<MyMobileFunctionCatalog> SelectByKey(std::string_view groupKey) const;
};

// A ranked business outside the home area.
class RankingEntry {
public:
    static net::FieldTable<RankingEntry> Fields();

    // The list picture of the whole code (no existence test), computed once.
    const std::string& BuildImagePath();
    // The detail picture of the whole code, computed once.
    const std::string& BuildDetailImagePath();
    std::string ExtraText() const;
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Name, name_);
    HALVEX_PROPERTY(int, Rank, rank_);
    HALVEX_PROPERTY(std::string, Area, area_);
    HALVEX_PROPERTY(std::string, SubArea, subArea_);

private:
    std::string imagePathCache_, detailImagePathCache_;
};

class RankingCatalog : public RecordList<RankingEntry> {
public:
    static std::shared_ptr<RankingCatalog> Instance();
    void Add(Item entry);
    Item FindByCode(std::string_view code) const;
    void Load(std::string_view fileName);

private:
    std::unordered_map<std::string, Item> index_;
};

// A ranked business of the home area with its five ranking values.
class RankingCategory {
public:
    const std::array<int, 5>& Values() const { return values_; }
    void SetValues(const std::array<int, 5>& values) { values_ = values; }
    // The largest value, at least −1.
    int MaxValue() const;
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Name, name_);

private:
    std::array<int, 5> values_{};
};

// Larger value of the column first.
class RankingCategoryComparer {
public:
    // IndexOutOfRangeException for a column outside 0 to 4.
    explicit RankingCategoryComparer(int column);
    int Compare(const RankingCategory& x, const RankingCategory& y) const;

private:
    int column_;
};

class RankingCategoryCatalog : public RecordList<RankingCategory> {
public:
    static std::shared_ptr<RankingCategoryCatalog> Instance();
    void Reset();
    void Add(Item category);
    Item FindByCode(std::string_view code) const;
    void Load(std::string_view fileName);
    // A new catalogue of the categories whose value in the column is above 0, larger values
    // first (equal values keep their list order). IndexOutOfRangeException outside 0 to 4.
    std::shared_ptr<RankingCategoryCatalog> SelectByColumn(int column) const;
    // Stable.
    void SortByColumn(int column);

private:
    std::unordered_map<std::string, Item> index_;
};

}  // namespace kavrin::pova::orlen
