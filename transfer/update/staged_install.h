#pragma once

#include <filesystem>

namespace kavrin::pova::orlen {

// Moves a fetched file from the staging folder over its installed place in one step, so that a
// reader, or the next start after a crash, finds either the old file or the whole new one: the
// file's bytes reach the device first, then it is renamed over the target (creating the target's
// folders). Where a rename cannot cross to the target, the bytes are written to a temporary file
// beside the target and that is renamed instead. The staged file is gone afterwards.
// kavrin::IOException when a step fails; the target is then untouched.
void InstallStagedFile(const std::filesystem::path& staged, const std::filesystem::path& target);

}  // namespace kavrin::pova::orlen
