#pragma once

namespace application {

// Registers the classes of customer care with the object runtime.
void RegisterInfoClasses();

}  // namespace application
