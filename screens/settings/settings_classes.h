#pragma once

namespace application {

// Registers the classes of the settings tab with the object runtime.
void RegisterSettingsClasses();

}  // namespace application
