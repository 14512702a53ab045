#pragma once

#include <string>

#include "screens/info/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The recommended services (still a placeholder).
class ZumoraMenuView : public PlaceholderScreen {
public:
    ZumoraMenuView() : PlaceholderScreen(std::string(info_texts::kZumoraMenuTitle)) {}
};

}  // namespace application
