#pragma once

#include <string>

#include "screens/account/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The my-account menu (still a placeholder).
class MyMobileMenu : public PlaceholderScreen {
public:
    MyMobileMenu() : PlaceholderScreen(std::string(account_texts::kMyMobileMenuTitle)) {}
};

}  // namespace application
