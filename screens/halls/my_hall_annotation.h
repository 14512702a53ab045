/*
 * Ties a map pin to its hall record; the inherited constructors know nothing of the record, so
 * Hall() is null until SetHall is given one.
 */
#pragma once

#include <memory>

#include "appdata/hall_catalog.h"
#include "screens/widgets/place_annotation.h"

namespace application {

// A hall's pin.
class MyHallAnnotation : public PlaceAnnotation {
public:
    using PlaceAnnotation::PlaceAnnotation;

    const std::shared_ptr<kavrin::pova::orlen::HallRecord>& Hall() const { return hall_; }
    void SetHall(std::shared_ptr<kavrin::pova::orlen::HallRecord> hall) { hall_ = std::move(hall); }

private:
    std::shared_ptr<kavrin::pova::orlen::HallRecord> hall_;
};

}  // namespace application
