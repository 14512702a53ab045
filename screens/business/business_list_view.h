#pragma once

#include <string>

#include "screens/business/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The business catalogue (still a placeholder).
class BusinessListView : public PlaceholderScreen {
public:
    BusinessListView() : PlaceholderScreen(std::string(business_texts::kBusinessListTitle)) {}
};

}  // namespace application
