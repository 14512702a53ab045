#pragma once

#include <string>

#include "screens/info/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The customer-care menu (still a placeholder).
class CustomCareMenuView : public PlaceholderScreen {
public:
    CustomCareMenuView() : PlaceholderScreen(std::string(info_texts::kCustomCareMenuTitle)) {}
};

}  // namespace application
