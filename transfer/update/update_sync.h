#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace kavrin::pova::orlen {

// Getting the update's files and folders onto the device. A power loss keeps only what was
// flushed, so the update's record may vouch only for flushed files. Every flush the update asks
// for passes here, in the order it depends on; the record's own write and a copy across file
// systems flush inside AtomicWriteFile.

// Flushes a file's bytes. kavrin::IOException when that fails.
void SyncFile(const std::filesystem::path& file);
// Flushes a folder's entries (names made, renamed into it or removed). kavrin::IOException when
// that fails.
void SyncFolder(const std::filesystem::path& folder);

// Flushes what a step put below `root`: with FlushFiles each of `entries` first, then every folder
// that holds one, from the deepest up to `root`, then the folder that holds `root`, so that the
// names are on the device before a record vouches for them. kavrin::IOException when one fails.
enum class EntryBytes { FlushFiles, NamesOnly };
void SyncBelow(const std::filesystem::path& root, const std::vector<std::filesystem::path>& entries,
               EntryBytes bytes);

// Flushes, once each, the folders that hold `places` (the new names of an install or an undo),
// skipping a folder that is gone. kavrin::IOException when one fails.
void SyncParentFolders(const std::vector<std::filesystem::path>& places);

// Starts writing a fetched file's bytes to the device without waiting for them, so that the
// flush before the record finds little left to do while the next files are still coming in. A
// hint: failures are ignored.
void StartWriteBack(const std::filesystem::path& file);

// Tests: told of each path flushed by SyncFile or SyncFolder, right after the flush, on the
// flushing thread. An empty function stops it.
void SetSyncObserver(std::function<void(const std::filesystem::path&)> observer);

}  // namespace kavrin::pova::orlen
