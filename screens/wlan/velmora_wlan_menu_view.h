#pragma once

#include <memory>

#include "screens/widgets/place_menu_view.h"

namespace application {

// The WLAN menu: the hotspots near the subscriber on the map, and the hotspot search.
class VelmoraWLanMenuView : public PlaceMenuView {
public:
    VelmoraWLanMenuView();
    void RowSelected(int row) override;

protected:
    std::shared_ptr<PlaceMenuDataSource> MakeSource() override;
};

class VelmoraWLanMenuViewDataSource : public PlaceMenuDataSource {
public:
    using PlaceMenuDataSource::PlaceMenuDataSource;
};

}  // namespace application
