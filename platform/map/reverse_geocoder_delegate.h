#pragma once

#include <string>

#include "platform/location/location.h"
#include "platform/runtime/object.h"

namespace platform {

// The platform looks no addresses up here: nothing in the program asks for one, so there is no
// geocoder to create, only the interface a program's delegate class derives from.
class ReverseGeocoder;

// What a reverse geocoder finds for a coordinate.
struct Placemark {
    LocationCoordinate2D coordinate;
    std::string country;
    std::string locality;
    std::string thoroughfare;
};

struct GeocoderError {
    std::string message;
};

// Hears what a reverse geocoder found, or why it found nothing. Both do nothing by default.
class ReverseGeocoderDelegate : public Object {
public:
    virtual void DidFindPlacemark(ReverseGeocoder& geocoder, const Placemark& placemark);
    virtual void DidFailWithError(ReverseGeocoder& geocoder, const GeocoderError& error);
};

}  // namespace platform
