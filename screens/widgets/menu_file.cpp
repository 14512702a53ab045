/*
 * Loads a menu file and looks up its rows, turning failures into empty results so that callers
 * need no error handling.
 */
#include "screens/widgets/menu_file.h"

#include <exception>
#include <string>

#include "screens/widgets/screen_log.h"

namespace application {

namespace orlen = kavrin::pova::orlen;

orlen::MenuItemList LoadMenuFile(std::string_view fileName) {
    orlen::MenuItemList menu;
    try {
        menu.Load(fileName);
    } catch (const std::exception& error) {
        screen_log::Error(std::string(fileName) + ": " + error.what());
        return {};
    }
    return menu;
}

const orlen::MenuItem& MenuRow(const orlen::MenuItemList& menu, int row) {
    // Static, so the reference returned for a missing row stays valid after the call.
    static const orlen::MenuItem kNone;
    // The range is tested before the entry is read; a null entry counts as a missing row.
    if (row < 0 || row >= menu.Count() || !menu.Items()[static_cast<std::size_t>(row)]) return kNone;
    return *menu.Items()[static_cast<std::size_t>(row)];
}

}  // namespace application
