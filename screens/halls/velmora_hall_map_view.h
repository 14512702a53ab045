#pragma once

#include <memory>

#include "appdata/hall_catalog.h"
#include "screens/widgets/place_map_view.h"

namespace application {

// The service halls on the map: those nearest to the subscriber (the hall menu opens it so),
// or one hall alone (from the hall's screen, without callout button).
class VelmoraHallMapView : public PlaceMapView {
public:
    VelmoraHallMapView();

    const std::shared_ptr<kavrin::pova::orlen::HallRecord>& SelectedHall() const { return selectedHall_; }
    void SetSelectedHall(std::shared_ptr<kavrin::pova::orlen::HallRecord> hall) {
        selectedHall_ = std::move(hall);
    }
    const kavrin::pova::orlen::NearbyHallList& NearbyHalls() const { return nearbyHalls_; }

protected:
    bool HasSelectedPlace() const override { return selectedHall_ != nullptr; }
    void ClearSelectedPlace() override { selectedHall_.reset(); }
    platform::LocationCoordinate2D SelectedCoordinate() const override;
    std::shared_ptr<PlaceAnnotation> MakeSelectedAnnotation() const override;
    int BuildNearby(platform::LocationCoordinate2D point) override;
    std::shared_ptr<PlaceAnnotation> MakeNearbyAnnotation(int index) const override;
    double NearbyDistance(int index) const override;
    std::shared_ptr<platform::ViewController> MakeDetail(int index,
                                                         std::shared_ptr<platform::Image> picture) override;

private:
    std::shared_ptr<kavrin::pova::orlen::HallRecord> selectedHall_;
    kavrin::pova::orlen::NearbyHallList nearbyHalls_;
};

}  // namespace application
