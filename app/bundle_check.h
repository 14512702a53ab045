#pragma once

#include <filesystem>
#include <string>

namespace application {

// What keeps a bundle from starting the client, in one line for its user: no such folder, or no
// nib folder or picture folder in it; empty when it can start. A data file it lacks is no such
// obstacle: the screens read it as missing.
std::string BundleObstacle(const std::filesystem::path& bundle);

}  // namespace application
