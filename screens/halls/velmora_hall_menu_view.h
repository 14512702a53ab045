#pragma once

#include <memory>

#include "screens/widgets/position_menu_view.h"

namespace application {

// The service-hall menu: the halls near the subscriber on the map, the hall search and the
// subscriber's queue.
class VelmoraHallMenuView : public PositionMenuView {
public:
    VelmoraHallMenuView();
    void RowSelected(int row) override;

protected:
    std::shared_ptr<PositionMenuDataSource> MakeSource() override;
};

class VelmoraHallMenuViewDataSource : public PositionMenuDataSource {
public:
    using PositionMenuDataSource::PositionMenuDataSource;
};

}  // namespace application
