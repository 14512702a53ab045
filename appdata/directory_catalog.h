#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "appdata/business_search.h"
#include "appdata/catalog_support.h"

// Catalogues the system carries without calling them: a directory of SMS services, the same
// with three scores, and a fixed list of five entries.
namespace kavrin::pova::orlen {

class DirectoryEntry : public SearchEntrySource {
public:
    const std::string& Code() const { return code_; }
    void SetCode(std::string value) { code_ = std::move(value); }
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    // The initials of the name's spelling.
    const std::string& Initials() const { return initials_; }
    void SetInitials(std::string value) { initials_ = std::move(value); }
    const std::string& Area() const { return area_; }
    void SetArea(std::string value) { area_ = std::move(value); }
    const std::string& SubArea() const { return subArea_; }
    void SetSubArea(std::string value) { subArea_ = std::move(value); }

    SearchEntry ToSearchEntry() override;
    std::string ToString() const;

private:
    std::string code_, name_, initials_, area_, subArea_;
};

class DirectoryCatalog : public RecordList<DirectoryEntry> {
public:
    static std::shared_ptr<DirectoryCatalog> Instance();
    void Load(std::string_view fileName);
};

class ScoredDirectoryEntry : public SearchEntrySource {
public:
    const std::string& Code() const { return code_; }
    void SetCode(std::string value) { code_ = std::move(value); }
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::string& Initials() const { return initials_; }
    void SetInitials(std::string value) { initials_ = std::move(value); }
    const std::string& Area() const { return area_; }
    void SetArea(std::string value) { area_ = std::move(value); }
    const std::string& SubArea() const { return subArea_; }
    void SetSubArea(std::string value) { subArea_ = std::move(value); }
    int Score1() const { return score1_; }
    void SetScore1(int value) { score1_ = value; }
    int Score2() const { return score2_; }
    void SetScore2(int value) { score2_ = value; }
    int Score3() const { return score3_; }
    void SetScore3(int value) { score3_ = value; }
    const std::string& Reference() const { return reference_; }
    void SetReference(std::string value) { reference_ = std::move(value); }
    // Nothing sets it.
    bool Marked() const { return marked_; }
    void SetMarked(bool value) { marked_ = value; }
    bool Flag() const { return flag_; }
    void SetFlag(bool value) { flag_ = value; }

    // Score n (0, 1 or 2); 0 for any other n.
    int Score(int n) const;
    SearchEntry ToSearchEntry() override;
    std::string ToString() const;

private:
    std::string code_, name_, initials_, area_, subArea_;
    int score1_ = 0, score2_ = 0, score3_ = 0;
    std::string reference_;
    bool marked_ = false;
    bool flag_ = false;
};

// Larger score n first; with any n other than 0 to 2 every pair is equal.
class ScoredDirectoryComparer {
public:
    explicit ScoredDirectoryComparer(int n) : n_(n) {}
    int Compare(const ScoredDirectoryEntry& x, const ScoredDirectoryEntry& y) const;

private:
    int n_;
};

class ScoredDirectoryCatalog : public RecordList<ScoredDirectoryEntry> {
public:
    static std::shared_ptr<ScoredDirectoryCatalog> Instance();
    static std::shared_ptr<ScoredDirectoryCatalog> NewEmpty();
    void Load(std::string_view fileName);
    // The entries whose score n is above 0, larger first (stable); nothing for another n.
    std::shared_ptr<ScoredDirectoryCatalog> SelectByScore(int n) const;
    void SortByScore(int n);
};

class FixedListEntry {
public:
    FixedListEntry() = default;
    FixedListEntry(std::string key, std::string title, std::string imagePath)
        : key_(std::move(key)), title_(std::move(title)), imagePath_(std::move(imagePath)) {}
    const std::string& Key() const { return key_; }
    const std::string& Title() const { return title_; }
    const std::string& ImagePath() const { return imagePath_; }
    std::string ToString() const;

private:
    std::string key_, title_, imagePath_;
};

class FixedEntryList : public RecordList<FixedListEntry> {
public:
    // Holds the five fixed entries.
    FixedEntryList();
    void AddEntry(std::string key, std::string title, std::string imagePath);
};

}  // namespace kavrin::pova::orlen
