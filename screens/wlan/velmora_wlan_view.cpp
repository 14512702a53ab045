/*
 * Supplies hotspots to the generic place map, from either one selected hotspot or the nearby list.
 * BuildNearby fills that list and returns its size, which bounds the index of the nearby methods,
 * so it has to run before them.
 */
#include "screens/wlan/velmora_wlan_view.h"

#include "appdata/app_settings.h"
#include "screens/wlan/my_hot_annotation.h"
#include "screens/wlan/texts.h"
#include "screens/wlan/velmora_wlan_detail_view.h"

namespace application {

namespace orlen = kavrin::pova::orlen;

namespace {

// Makes the pins of both kinds. The record goes along with the pin, so that the hotspot can be
// found from it; it must not be null, as it is read at once.
std::shared_ptr<MyHotAnnotation> PinFor(const std::shared_ptr<orlen::HotspotRecord>& hotspot) {
    auto pin = std::make_shared<MyHotAnnotation>(
        platform::LocationCoordinate2D{hotspot->Latitude(), hotspot->Longitude()}, hotspot->Name(),
        hotspot->Address());
    pin->SetHotspot(hotspot);
    return pin;
}

}  // namespace

VelmoraWlanView::VelmoraWlanView()
    : PlaceMapView("VelmoraWlanView",
                   {std::string(wlan_texts::kMapTitle), std::string(wlan_texts::kUserLocationSubtitle),
                    std::string(wlan_texts::kNoneNearby), std::string(wlan_texts::kSearchPinSubtitle), false,
                    false}) {}

platform::LocationCoordinate2D VelmoraWlanView::SelectedCoordinate() const {
    // Call only while HasSelectedPlace() is true, since the hotspot is read here.
    return {selectedHotspot_->Latitude(), selectedHotspot_->Longitude()};
}

std::shared_ptr<PlaceAnnotation> VelmoraWlanView::MakeSelectedAnnotation() const {
    return PinFor(selectedHotspot_);
}

int VelmoraWlanView::BuildNearby(platform::LocationCoordinate2D point) {
    // Replaces the old list, so earlier indexes no longer apply. The count setting is read anew at
    // each call.
    nearbyHotspots_ = orlen::NearbyHotspotList::Build(point.latitude, point.longitude,
                                                      orlen::AppSettings::Instance().NearbyCount());
    return nearbyHotspots_.Count();
}

std::shared_ptr<PlaceAnnotation> VelmoraWlanView::MakeNearbyAnnotation(int index) const {
    return PinFor(nearbyHotspots_.GetItem(index)->Record());
}

double VelmoraWlanView::NearbyDistance(int index) const {
    return nearbyHotspots_.GetItem(index)->Distance();
}

std::shared_ptr<platform::ViewController> VelmoraWlanView::MakeDetail(
    int index, std::shared_ptr<platform::Image> picture) {
    // A negative index means the selected hotspot. With three nearby ones, 2 gives the last and 3
    // gives null, so no detail is made.
    auto hotspot = index < 0 ? selectedHotspot_
                             : (index < nearbyHotspots_.Count() ? nearbyHotspots_.GetRecord(index) : nullptr);
    if (!hotspot) return nullptr;
    auto screen = std::make_shared<VelmoraWLanDetailView>();
    screen->SetPicture(std::move(picture));
    screen->SetHotspot(std::move(hotspot));
    return screen;
}

}  // namespace application
