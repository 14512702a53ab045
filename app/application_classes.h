#pragma once

namespace application {

// The one place where the program's classes are registered with the object runtime, before
// the entry runs: the toolkit's, the data layer's, each screen folder's (one function per
// folder) and the application's own; and the session's account parts.
void RegisterApplicationClasses();

}  // namespace application
