/*
 * Supplies the hall-specific part of a place map: pins, distances and the detail screen, drawn
 * either from one selected hall or from a list of nearby halls. BuildNearby replaces that list and
 * the methods taking an index read it, so an index holds only until the next build.
 */
#include "screens/halls/velmora_hall_map_view.h"

#include "appdata/app_settings.h"
#include "screens/halls/my_hall_annotation.h"
#include "screens/halls/texts.h"
#include "screens/halls/velmora_hall_queue_view.h"

namespace application {

namespace orlen = kavrin::pova::orlen;

namespace {

std::shared_ptr<MyHallAnnotation> PinFor(const std::shared_ptr<orlen::HallRecord>& hall) {
    auto pin = std::make_shared<MyHallAnnotation>(
        platform::LocationCoordinate2D{hall->Latitude(), hall->Longitude()}, hall->Name(), hall->Address());
    pin->SetHall(hall);
    return pin;
}

}  // namespace

VelmoraHallMapView::VelmoraHallMapView()
    : PlaceMapView("VelmoraHallMapView",
                   {std::string(halls_texts::kMapTitle), std::string(halls_texts::kUserLocationSubtitle),
                    std::string(halls_texts::kNoneNearby), std::string(halls_texts::kSearchPinSubtitle), true,
                    true}) {}

platform::LocationCoordinate2D VelmoraHallMapView::SelectedCoordinate() const {
    // Reads the hall unchecked, so a hall must have been selected first; HasSelectedPlace() tells
    // whether one is.
    return {selectedHall_->Latitude(), selectedHall_->Longitude()};
}

std::shared_ptr<PlaceAnnotation> VelmoraHallMapView::MakeSelectedAnnotation() const {
    return PinFor(selectedHall_);
}

int VelmoraHallMapView::BuildNearby(platform::LocationCoordinate2D point) {
    nearbyHalls_ = orlen::NearbyHallList::Build(point.latitude, point.longitude,
                                                orlen::AppSettings::Instance().NearbyCount());
    return nearbyHalls_.Count();
}

std::shared_ptr<PlaceAnnotation> VelmoraHallMapView::MakeNearbyAnnotation(int index) const {
    return PinFor(nearbyHalls_.GetItem(index)->Record());
}

double VelmoraHallMapView::NearbyDistance(int index) const {
    return nearbyHalls_.GetItem(index)->Distance();
}

std::shared_ptr<platform::ViewController> VelmoraHallMapView::MakeDetail(
    int index, std::shared_ptr<platform::Image> picture) {
    // A negative index stands for the selected hall, any other for a place in the nearby list.
    // With 5 halls listed, -1 gives the selected hall, 4 the last of the list and 5 null, which
    // means no screen.
    auto hall =
        index < 0 ? selectedHall_ : (index < nearbyHalls_.Count() ? nearbyHalls_.GetRecord(index) : nullptr);
    if (!hall) return nullptr;
    auto screen = std::make_shared<VelmoraHallQueueView>();
    screen->SetPicture(std::move(picture));
    screen->SetHall(std::move(hall));
    return screen;
}

}  // namespace application
