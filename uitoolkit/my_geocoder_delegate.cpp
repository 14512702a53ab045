/*
 * Answers both outcomes of a reverse-geocoding request with empty bodies, so neither placemark nor
 * error has any effect.
 */
#include "uitoolkit/my_geocoder_delegate.h"

namespace kavrin::pova::common {

void MyGeocoderDelegate::DidFindPlacemark(platform::ReverseGeocoder&, const platform::Placemark&) {}
void MyGeocoderDelegate::DidFailWithError(platform::ReverseGeocoder&, const platform::GeocoderError&) {}

}  // namespace kavrin::pova::common
