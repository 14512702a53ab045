#pragma once

#include <memory>

#include "screens/widgets/position_menu_view.h"

namespace application {

// The customer-care menu: what a row opens depends on its position alone (service halls,
// questions and answers, WLAN hotspots, online question); the menu file gives the texts.
class CustomCareMenuView : public PositionMenuView {
public:
    CustomCareMenuView();
    void RowSelected(int row) override;

protected:
    std::shared_ptr<PositionMenuDataSource> MakeSource() override;
};

class CustomCareMenuViewDataSource : public PositionMenuDataSource {
public:
    using PositionMenuDataSource::PositionMenuDataSource;
};

}  // namespace application
