#pragma once

namespace application {

// Registers the service-hall screens, their table sources, pickers and pins.
void RegisterHallsClasses();

}  // namespace application
