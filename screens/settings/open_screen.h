#pragma once

#include <string_view>

#include "platform/ui/navigation.h"

namespace application {

// Opens a screen of another folder through the screen factory; a screen that is not built (a
// placeholder) or not there at all shows the not-supported screen.
void OpenScreen(platform::NavigationController& navigation, std::string_view className);

}  // namespace application
