#pragma once

namespace application {

// Registers the shell's classes (home menu, login and logout screens) with the object runtime.
void RegisterShellClasses();

}  // namespace application
