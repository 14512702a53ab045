#pragma once

#include "platform/map/reverse_geocoder_delegate.h"

namespace kavrin::pova::common {

// A reverse-geocoder delegate that lets what it hears go; nothing in the program creates one.
class MyGeocoderDelegate : public platform::ReverseGeocoderDelegate {
public:
    void DidFindPlacemark(platform::ReverseGeocoder& geocoder, const platform::Placemark& placemark) override;
    void DidFailWithError(platform::ReverseGeocoder& geocoder, const platform::GeocoderError& error) override;
};

}  // namespace kavrin::pova::common
