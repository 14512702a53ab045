#pragma once

#include <memory>

#include "screens/widgets/place_menu_view.h"

namespace application {

// The service-hall menu: the halls near the subscriber on the map, the hall search and the
// subscriber's queue.
class VelmoraHallMenuView : public PlaceMenuView {
public:
    VelmoraHallMenuView();
    void RowSelected(int row) override;

protected:
    std::shared_ptr<PlaceMenuDataSource> MakeSource() override;
};

class VelmoraHallMenuViewDataSource : public PlaceMenuDataSource {
public:
    using PlaceMenuDataSource::PlaceMenuDataSource;
};

}  // namespace application
