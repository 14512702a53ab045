#pragma once

#include <string>

#include "screens/shell/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The logout screen (still a placeholder).
class LogoutView : public PlaceholderScreen {
public:
    LogoutView() : PlaceholderScreen(std::string(shell_texts::kLogoutTitle)) {}
};

}  // namespace application
