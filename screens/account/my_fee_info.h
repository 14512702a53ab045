#pragma once

#include <string>

#include "screens/account/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The fees tab's root (still a placeholder).
class MyFeeInfo : public PlaceholderScreen {
public:
    MyFeeInfo() : PlaceholderScreen(std::string(account_texts::kMyFeeInfoTitle)) {}
};

}  // namespace application
