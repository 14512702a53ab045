#pragma once

#include <memory>
#include <string>

#include "appdata/catalog_support.h"

namespace kavrin::pova::orlen {

// One row of a menu file.
class MenuItem {
public:
    // The row's text.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string value) { title_ = std::move(value); }
    // The row's second line.
    const std::string& Detail() const { return detail_; }
    void SetDetail(std::string value) { detail_ = std::move(value); }
    // The icon's file name; the screen joins it to its icon folder.
    const std::string& IconName() const { return iconName_; }
    void SetIconName(std::string value) { iconName_ = std::move(value); }
    // Read and written, shown by no screen.
    const std::string& Note() const { return note_; }
    void SetNote(std::string value) { note_ = std::move(value); }
    // What the screen acts on: a business category, a view-definition key, a notice or question key.
    const std::string& TargetKey() const { return targetKey_; }
    void SetTargetKey(std::string value) { targetKey_ = std::move(value); }

    std::string ToString() const;

private:
    std::string title_;
    std::string detail_;
    std::string iconName_;
    std::string note_;
    std::string targetKey_;
};

// The rows of one menu file; each menu screen makes its own list.
class MenuItemList : public RecordList<MenuItem> {
public:
    // Appends one item per row of the file (the list is not emptied first). The reader's
    // errors pass on.
    void Load(std::string_view fileName);
    // Writes the items as a menu file at the path as given.
    void Save(const std::string& path) const;
};

}  // namespace kavrin::pova::orlen
