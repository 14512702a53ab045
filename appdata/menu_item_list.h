#pragma once

#include <memory>
#include <string>

#include "appdata/catalog_support.h"

namespace kavrin::pova::orlen {

// One row of a menu file.
class MenuItem {
public:
    static net::FieldTable<MenuItem> Fields();
    std::string ToString() const;

    // The row's text.
    HALVEX_PROPERTY(std::string, Title, title_);
    // The row's second line.
    HALVEX_PROPERTY(std::string, Detail, detail_);
    // The icon's file name; the screen joins it to its icon folder.
    HALVEX_PROPERTY(std::string, IconName, iconName_);
    // Read and written, shown by no screen.
    HALVEX_PROPERTY(std::string, Note, note_);
    // What the screen acts on: a business category, a view-definition key, a notice or question key.
    HALVEX_PROPERTY(std::string, TargetKey, targetKey_);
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
