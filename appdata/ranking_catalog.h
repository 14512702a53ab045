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
    const std::string& GroupKey() const { return groupKey_; }
    void SetGroupKey(std::string value) { groupKey_ = std::move(value); }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string value) { title_ = std::move(value); }
    const std::string& Area() const { return area_; }
    void SetArea(std::string value) { area_ = std::move(value); }
    const std::string& SubArea() const { return subArea_; }
    void SetSubArea(std::string value) { subArea_ = std::move(value); }
    const std::string& TargetKey() const { return targetKey_; }
    void SetTargetKey(std::string value) { targetKey_ = std::move(value); }
    std::string ToString() const;

private:
    std::string groupKey_, title_, area_, subArea_, targetKey_;
};

// The functions of the selected location (reloaded when it changes, as the business catalogue).
class MyMobileFunctionCatalog : public RecordList<MyMobileFunctionEntry> {
public:
    static std::shared_ptr<MyMobileFunctionCatalog> Instance();
    bool NeedsLoad() const;
    void EnsureLoaded();
    void Load(std::string_view fileName);
    const std::string& LocationKey() const { return locationKey_; }
    // A new catalogue of the entries of one group, in list order; empty when none has the key.
    std::shared_ptr<MyMobileFunctionCatalog> SelectByKey(std::string_view groupKey) const;

private:
    std::string locationKey_;
};

// A ranked business outside the home area.
class RankingEntry {
public:
    const std::string& Code() const { return code_; }
    void SetCode(std::string value) { code_ = std::move(value); }
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    int Rank() const { return rank_; }
    void SetRank(int value) { rank_ = value; }
    const std::string& Area() const { return area_; }
    void SetArea(std::string value) { area_ = std::move(value); }
    const std::string& SubArea() const { return subArea_; }
    void SetSubArea(std::string value) { subArea_ = std::move(value); }

    // The list picture of the whole code (no existence test), computed once.
    const std::string& BuildImagePath();
    // The detail picture of the whole code, computed once.
    const std::string& BuildDetailImagePath();
    std::string ExtraText() const;
    std::string ToString() const;

private:
    std::string code_, name_;
    int rank_ = 0;
    std::string area_, subArea_;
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
    const std::string& Code() const { return code_; }
    void SetCode(std::string value) { code_ = std::move(value); }
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::array<int, 5>& Values() const { return values_; }
    void SetValues(const std::array<int, 5>& values) { values_ = values; }
    // The largest value, at least −1.
    int MaxValue() const;
    std::string ToString() const;

private:
    std::string code_, name_;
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
