#pragma once

namespace application {

// Registers the classes of the my-account screens with the object runtime.
void RegisterAccountClasses();

}  // namespace application
