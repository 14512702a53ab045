#pragma once

#include <filesystem>

namespace kavrin::pova::orlen {

// Empties one of the update's own folders (the staging folder, the undo folder): every file in it,
// then every folder below it, depth first; the folder itself stays. A symbolic link in the
// folder's place leads to what is no update's: the link goes, what it leads to stays as it is, and
// a folder of the update's own (its owner's alone) takes its place. Below the top, links are
// removed as entries. An entry that vanishes meanwhile is skipped. kavrin::IOException, naming the
// first entry that could not be removed (or looked at), once every other has been tried: whoever
// relies on an empty folder knows that it is not.
void ClearUpdateFolder(const std::filesystem::path& folder);

}  // namespace kavrin::pova::orlen
