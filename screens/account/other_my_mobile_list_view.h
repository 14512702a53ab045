#pragma once

#include <string>

#include "screens/account/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The fees tab's root outside the home area (still a placeholder).
class OtherMyMobileListView : public PlaceholderScreen {
public:
    OtherMyMobileListView() : PlaceholderScreen(std::string(account_texts::kOtherMyMobileListTitle)) {}
};

}  // namespace application
