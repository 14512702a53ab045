#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavrin::pova::orlen {

// Where one file of a business-data update goes. A server path becomes a relative path (its
// leading '/' characters dropped, '\' read as '/'); the file is fetched to that path inside the
// staging folder and installed from its data-folder marker ("data/" as a whole segment) on,
// inside Documents, where the catalogues look before the bundle. The server names these paths,
// so each step refuses what could lead anywhere else.
class UpdatePaths {
public:
    UpdatePaths() = delete;

    // The staging folder inside `documents`.
    static std::filesystem::path StagingFolder(const std::filesystem::path& documents);
    // The record of a run's fetched files (UpdateRecord), beside the staging folder.
    static std::filesystem::path RecordFile(const std::filesystem::path& documents);
    // The undo folder, beside the staging folder, never under the data folder where the
    // catalogues look: what an install replaces waits there until the install is complete.
    static std::filesystem::path UndoFolder(const std::filesystem::path& documents);
    // The relative path of a server path; none when it is empty, still absolute, or holds a NUL
    // or a ".." segment.
    static std::optional<std::string> RelativePath(std::string_view serverPath);
    // The staging place of a relative path; none when it would not lie inside the staging folder.
    static std::optional<std::filesystem::path> StagedPath(const std::filesystem::path& documents,
                                                           std::string_view relative);
    // The places in the undo folder of the file kept for an installed place, and of the mark for
    // one that held nothing: the place's path from `documents` on, below the folder of each.
    static std::filesystem::path KeptPath(const std::filesystem::path& documents,
                                          const std::filesystem::path& installed);
    static std::filesystem::path EmptyMark(const std::filesystem::path& documents,
                                           const std::filesystem::path& installed);
    // The installed place that a path in the undo folder (a kept file or a mark) stands for; none
    // for one that is neither, or stands for no place in the data folder.
    static std::optional<std::filesystem::path> PlaceOfUndoEntry(const std::filesystem::path& documents,
                                                                 const std::filesystem::path& entry);
    // The installed place of a relative path: `documents` joined with the relative path from its
    // first data-folder marker on. The marker is looked for in the relative path alone, never in
    // the folders above it. None without a marker (or a file name after it), and when the result
    // would not lie inside `documents`.
    static std::optional<std::filesystem::path> InstalledPath(const std::filesystem::path& documents,
                                                              std::string_view relative);
};

}  // namespace kavrin::pova::orlen
