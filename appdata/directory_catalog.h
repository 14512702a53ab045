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
    // The data file's columns: the name is its prefix and its own column joined.
    static net::FieldTable<DirectoryEntry> Fields();

    SearchEntry ToSearchEntry() override;
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Name, name_);
    // The initials of the name's spelling.
    HALVEX_PROPERTY(std::string, Initials, initials_);
    HALVEX_PROPERTY(std::string, Area, area_);
    HALVEX_PROPERTY(std::string, SubArea, subArea_);
};

class DirectoryCatalog : public RecordList<DirectoryEntry> {
public:
    static std::shared_ptr<DirectoryCatalog> Instance();
    void Load(std::string_view fileName);
};

class ScoredDirectoryEntry : public SearchEntrySource {
public:
    static net::FieldTable<ScoredDirectoryEntry> Fields();

    // Score n (0, 1 or 2); 0 for any other n.
    int Score(int n) const;
    SearchEntry ToSearchEntry() override;
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Name, name_);
    HALVEX_PROPERTY(std::string, Initials, initials_);
    HALVEX_PROPERTY(std::string, Area, area_);
    HALVEX_PROPERTY(std::string, SubArea, subArea_);
    HALVEX_PROPERTY(int, Score1, score1_);
    HALVEX_PROPERTY(int, Score2, score2_);
    HALVEX_PROPERTY(int, Score3, score3_);
    HALVEX_PROPERTY(std::string, Reference, reference_);
    // Nothing sets it.
    HALVEX_PROPERTY(bool, Marked, marked_);
    HALVEX_PROPERTY(bool, Flag, flag_);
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
