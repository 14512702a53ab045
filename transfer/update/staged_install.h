#pragma once

#include <filesystem>
#include <vector>

#include "foundation/common/errors.h"

namespace kavrin::pova::orlen {

// Whether the parent of each folder MakeFolders makes is flushed right after: a file renamed
// into a new folder is lost with it in a power loss until the folder's own name is on the device.
enum class NewFolders { Unflushed, Flushed };

// Makes `folder` and the missing folders above it, each its owner's alone (0700); folders that
// exist stay as they are. kavrin::IOException when one cannot be made, or something other than a
// folder is in the way.
void MakeFolders(const std::filesystem::path& folder, NewFolders flush);

// Moves a fetched file from the staging folder over its installed place in one step, so that a
// reader, or the next start after a crash, finds either the old file or the whole new one. The
// staged file's bytes must be on the device already (SyncFile). The target's missing folders are
// made as MakeFolders(NewFolders::Flushed) makes them, then the file is renamed over the target:
// the same file, gone from the staging folder. The rename survives a power loss once the target's
// folder is flushed (SyncFolder). Where a rename cannot cross to the target, the file is copied
// there instead (CopyFlushed); the staged file then stays, so that an install stopped after the
// copy is done again rather than taken for lost. kavrin::IOException when a step fails; the
// target is then untouched.
void InstallStagedFile(const std::filesystem::path& staged, const std::filesystem::path& target);

// A place of an install that cannot take its file, which no later try mends by itself.
class InstallBlocked : public IOException {
public:
    using IOException::IOException;
};

// Looks at the way to every target of one install, each inside `documents`, before any file
// moves: InstallBlocked, naming the obstacle from the home folder on, when a folder stands where a
// file goes, a file (or another target of the same install) where one of a target's folders goes,
// a folder where the install makes its names cannot take new ones (the user may not write there,
// or the file system is read-only, or the folder may not be changed), or a file in a target's
// place may not be changed, so that no rename can replace it. A file the user may not write is no
// obstacle: a rename replaces it. Folders still missing are no obstacle: the install makes them.
// kavrin::IOException when a place cannot be looked at.
void CheckInstallTargets(const std::filesystem::path& documents,
                         const std::vector<std::filesystem::path>& targets);

}  // namespace kavrin::pova::orlen
