#pragma once

namespace application {

// Registers the shared widgets' classes (busy overlay, navigation stack, the views that close
// the keyboard, the long-touch map, the lists, the message screens) with the object runtime.
// Called from the application's one registration place, after the toolkit's classes.
void RegisterWidgetsClasses();

}  // namespace application
