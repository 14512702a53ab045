#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Replaces the file with exactly these bytes, for its owner alone (mode 600) from the first byte
// on, whatever the umask and the mode of an earlier version: the bytes go to a fresh temporary
// file beside it ("<name>.tmp"), are flushed to the device, and the temporary file is renamed
// over the target, so that a crash leaves the old content or the new. The folder must exist.
// Throws std::system_error; the target is then untouched and no temporary file is left.
void WritePrivateFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform
