#pragma once

#include <memory>

#include "screens/widgets/position_menu_view.h"

namespace application {

// The WLAN menu: the hotspots near the subscriber on the map, and the hotspot search.
class VelmoraWLanMenuView : public PositionMenuView {
public:
    VelmoraWLanMenuView();
    void RowSelected(int row) override;

protected:
    std::shared_ptr<PositionMenuDataSource> MakeSource() override;
};

class VelmoraWLanMenuViewDataSource : public PositionMenuDataSource {
public:
    using PositionMenuDataSource::PositionMenuDataSource;
};

}  // namespace application
