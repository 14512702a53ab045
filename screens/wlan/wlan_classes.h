#pragma once

namespace application {

// Registers the WLAN hotspot screens, their table sources and pins.
void RegisterWlanClasses();

}  // namespace application
