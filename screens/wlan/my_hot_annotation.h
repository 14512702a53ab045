/*
 * Ties a map pin to its hotspot record, so that code holding the pin can reach the record. The
 * inherited constructors take no hotspot, so it is null until SetHotspot.
 */
#pragma once

#include <memory>

#include "appdata/hall_catalog.h"
#include "screens/widgets/place_annotation.h"

namespace application {

// A hotspot's pin.
class MyHotAnnotation : public PlaceAnnotation {
public:
    using PlaceAnnotation::PlaceAnnotation;

    const std::shared_ptr<kavrin::pova::orlen::HotspotRecord>& Hotspot() const { return hotspot_; }
    void SetHotspot(std::shared_ptr<kavrin::pova::orlen::HotspotRecord> hotspot) {
        hotspot_ = std::move(hotspot);
    }

private:
    std::shared_ptr<kavrin::pova::orlen::HotspotRecord> hotspot_;
};

}  // namespace application
