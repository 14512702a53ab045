#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "appdata/catalog_support.h"

namespace kavrin::pova::orlen {

class AreaEntry {
public:
    static net::FieldTable<AreaEntry> Fields();
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Name, name_);
};

// The areas the area picker offers, in file order.
class AreaCatalog : public RecordList<AreaEntry> {
public:
    static std::shared_ptr<AreaCatalog> Instance();
    void Load(std::string_view fileName);
};

class SubAreaEntry {
public:
    static net::FieldTable<SubAreaEntry> Fields();
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Name, name_);
    HALVEX_PROPERTY(std::string, AreaCode, areaCode_);
};

// The sub-areas of one area, in file order.
class SubAreaList : public RecordList<SubAreaEntry> {};

// The sub-areas grouped by area: groups in the order their area first appears in the file
// (the area file's order, when the two files agree).
class SubAreaCatalog {
public:
    static std::shared_ptr<SubAreaCatalog> Instance();
    void Load(std::string_view fileName);
    // The general error naming the code when the area has no group.
    const std::shared_ptr<SubAreaList>& GetGroup(std::string_view areaCode) const;
    // The general error naming the index at or past the last group; IndexOutOfRangeException
    // for a negative index.
    const std::shared_ptr<SubAreaList>& GetGroupAt(int index) const;
    int GroupCount() const { return static_cast<int>(groups_.size()); }

private:
    std::unordered_map<std::string, std::shared_ptr<SubAreaList>> index_;
    std::vector<std::shared_ptr<SubAreaList>> groups_;
};

}  // namespace kavrin::pova::orlen
