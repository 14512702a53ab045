#pragma once

#include <memory>

#include "platform/ui/view_controller.h"

namespace application {

// Opens a map of the places near the subscriber (the hall or the WLAN map) on the host's stack
// once a position is known. Located by the device (location mode 1): the location service
// starts, and the map comes at once when a fix is known, else 0.2 s after the first fix;
// with location services off the user is told and nothing opens. Any other mode: the map
// opens at once around the centre a map stored last.
void OpenNearbyMap(platform::ViewController& host, const std::shared_ptr<platform::ViewController>& map);

}  // namespace application
