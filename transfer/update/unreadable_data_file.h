#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kavrin::pova::orlen {

// Why the client would not read a fetched file that takes a data file's place (one the update
// installs under the data folder with the data files' suffix) for the data files' bounds: its
// bytes or its markup, as the reader counts them (RequireDataFileWithinBounds), in the reader's
// own words. None for a file within them, a file of another kind, and one the check cannot read
// or decode, which the install or the reader meets as before.
std::optional<std::string> UnreadableDataFile(const std::filesystem::path& staged,
                                              const std::filesystem::path& installed);

}  // namespace kavrin::pova::orlen
