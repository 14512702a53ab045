#pragma once

#include <string>

#include "screens/business/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The search tab's root (still a placeholder).
class BusinessSearch : public PlaceholderScreen {
public:
    BusinessSearch() : PlaceholderScreen(std::string(business_texts::kBusinessSearchTitle)) {}
    // Shows the list for the empty search text again (the home area changed).
    void ReloadList() {}
};

}  // namespace application
