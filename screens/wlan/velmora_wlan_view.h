#pragma once

#include <memory>

#include "appdata/hall_catalog.h"
#include "screens/widgets/place_map_view.h"

namespace application {

// The WLAN hotspots on the map: those nearest to the subscriber (the WLAN menu and the business
// operations menu open it so), or one hotspot alone (from its detail, without callout button).
class VelmoraWlanView : public PlaceMapView {
public:
    VelmoraWlanView();

    const std::shared_ptr<kavrin::pova::orlen::HotspotRecord>& SelectedHotspot() const {
        return selectedHotspot_;
    }
    void SetSelectedHotspot(std::shared_ptr<kavrin::pova::orlen::HotspotRecord> hotspot) {
        selectedHotspot_ = std::move(hotspot);
    }
    const kavrin::pova::orlen::NearbyHotspotList& NearbyHotspots() const { return nearbyHotspots_; }

protected:
    bool HasSelectedPlace() const override { return selectedHotspot_ != nullptr; }
    void ClearSelectedPlace() override { selectedHotspot_.reset(); }
    platform::LocationCoordinate2D SelectedCoordinate() const override;
    std::shared_ptr<PlaceAnnotation> MakeSelectedAnnotation() const override;
    int BuildNearby(platform::LocationCoordinate2D point) override;
    std::shared_ptr<PlaceAnnotation> MakeNearbyAnnotation(int index) const override;
    double NearbyDistance(int index) const override;
    std::shared_ptr<platform::ViewController> MakeDetail(int index,
                                                         std::shared_ptr<platform::Image> picture) override;

private:
    std::shared_ptr<kavrin::pova::orlen::HotspotRecord> selectedHotspot_;
    kavrin::pova::orlen::NearbyHotspotList nearbyHotspots_;
};

}  // namespace application
