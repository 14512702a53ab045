#pragma once

#include <string>

#include "screens/business/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The ranking tab's root (still a placeholder).
class BusinessRankingListView : public PlaceholderScreen {
public:
    BusinessRankingListView() : PlaceholderScreen(std::string(business_texts::kBusinessRankingTitle)) {}
    // Builds the ranking of the current area again (the home area changed).
    void ReloadList() {}
};

}  // namespace application
