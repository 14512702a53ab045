#pragma once

#include <filesystem>

namespace kavrin::pova::orlen {

// Moves a fetched file from the staging folder over its installed place in one step, so that a
// reader, or the next start after a crash, finds either the old file or the whole new one: the
// file's bytes reach the device first, then it is renamed over the target (creating the target's
// folders). Where a rename cannot cross to the target, the bytes are written to a temporary file
// beside the target and that is renamed instead. The staged file is gone afterwards.
// kavrin::IOException when a step fails; the target is then untouched. The new name itself
// survives a crash once SyncFolder has run on the target's folder.
void InstallStagedFile(const std::filesystem::path& staged, const std::filesystem::path& target);

// Flushes a folder's entries (names just renamed into it) to the device. kavrin::IOException
// when that fails.
void SyncFolder(const std::filesystem::path& folder);

// Starts writing a fetched file's bytes to the device without waiting for them, so that the
// flush of its install finds little left to do while the next files are still coming in. A
// hint: failures are ignored.
void StartWriteBack(const std::filesystem::path& file);

}  // namespace kavrin::pova::orlen
