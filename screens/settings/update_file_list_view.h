#pragma once

#include <string>

#include "screens/settings/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The list of new data files to fetch (still a placeholder).
class UpdateFileListView : public PlaceholderScreen {
public:
    UpdateFileListView() : PlaceholderScreen(std::string(settings_texts::kUpdateFileListTitle)) {}
};

}  // namespace application
