#pragma once

namespace application {

// Registers the classes of the business catalogue, search, ranking, detail and subscription with the object
// runtime.
void RegisterBusinessClasses();

}  // namespace application
