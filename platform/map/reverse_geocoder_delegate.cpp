/*
 * Gives both delegate callbacks empty bodies, so a subclass overrides only what it needs.
 */
#include "platform/map/reverse_geocoder_delegate.h"

namespace platform {

void ReverseGeocoderDelegate::DidFindPlacemark(ReverseGeocoder&, const Placemark&) {}
void ReverseGeocoderDelegate::DidFailWithError(ReverseGeocoder&, const GeocoderError&) {}

}  // namespace platform
