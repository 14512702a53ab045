#pragma once

#include <string>

#include "screens/settings/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The settings tab's root (still a placeholder).
class SettingMenuView : public PlaceholderScreen {
public:
    SettingMenuView() : PlaceholderScreen(std::string(settings_texts::kSettingMenuTitle)) {}
};

}  // namespace application
