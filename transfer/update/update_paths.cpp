/*
 * Works out the places of update files by path arithmetic alone, without looking at the disk.
 * RelativePath cleans a server path; its result goes to StagedPath for the fetch and to
 * InstalledPath for the install. KeptPath and EmptyMark mirror an installed place below the undo
 * folder, and PlaceOfUndoEntry turns such a path back. Results are normalized before Below tests
 * them, so dot segments are resolved first.
 */
#include "transfer/update/update_paths.h"

#include <algorithm>
#include <iterator>

#include "transfer/update/texts.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// Whether `path`, lexically, names something strictly below `folder`.
bool Below(const fs::path& folder, const fs::path& path) {
    // Whole components are compared, not text: for the folder /d/data, /d/database gives
    // ../database and is refused. The folder itself gives ".", and paths with no relative form,
    // such as one absolute and one not, give an empty path.
    const fs::path inside = path.lexically_normal().lexically_relative(folder.lexically_normal());
    if (inside.empty() || inside == ".") return false;
    return *inside.begin() != "..";
}

bool HasSegment(std::string_view path, std::string_view segment) {
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further separator, find gives npos and min makes it the end of the path. In
        // "g/.." the second segment runs from 2 to 4 and matches; a name such as "data..x" does
        // not.
        const std::size_t end = std::min(path.find(texts::kPathSeparator, start), path.size());
        if (path.substr(start, end - start) == segment) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

fs::path UpdatePaths::StagingFolder(const fs::path& documents) {
    return documents / std::string(texts::kStagingFolder);
}

fs::path UpdatePaths::RecordFile(const fs::path& documents) {
    return documents / std::string(texts::kStagingRecord);
}

fs::path UpdatePaths::UndoFolder(const fs::path& documents) {
    return documents / std::string(texts::kUndoFolder);
}

// `installed` has to lie below `documents` and be spelled the same way, since lexically_relative
// does not normalize first.
fs::path UpdatePaths::KeptPath(const fs::path& documents, const fs::path& installed) {
    return UndoFolder(documents) / std::string(texts::kUndoKept) / installed.lexically_relative(documents);
}

fs::path UpdatePaths::EmptyMark(const fs::path& documents, const fs::path& installed) {
    return UndoFolder(documents) / std::string(texts::kUndoEmpty) / installed.lexically_relative(documents);
}

std::optional<fs::path> UpdatePaths::PlaceOfUndoEntry(const fs::path& documents, const fs::path& entry) {
    const fs::path inside =
        entry.lexically_normal().lexically_relative(UndoFolder(documents).lexically_normal());
    if (inside.empty() || *inside.begin() == ".." ||
        (*inside.begin() != texts::kUndoKept && *inside.begin() != texts::kUndoEmpty))
        return std::nullopt;
    fs::path fromDocuments;
    // The first component tells kept file from mark and is dropped; what follows is the path from
    // `documents` on.
    for (auto part = std::next(inside.begin()); part != inside.end(); ++part) fromDocuments /= *part;
    const fs::path place = (documents / fromDocuments).lexically_normal();
    const std::string_view marker = texts::kDataFolderMarker;
    if (!Below(documents / std::string(marker.substr(0, marker.size() - 1)), place)) return std::nullopt;
    return place;
}

std::optional<std::string> UpdatePaths::RelativePath(std::string_view serverPath) {
    if (serverPath.find('\0') != std::string_view::npos) return std::nullopt;
    // A path that is empty or all slashes makes find_first_not_of return npos; min turns that into
    // an empty result, refused below.
    std::string relative(serverPath.substr(std::min(serverPath.find_first_not_of('/'), serverPath.size())));
    std::replace(relative.begin(), relative.end(), texts::kForeignSeparator, texts::kPathSeparator);
    // "\x" became "/x": a path the server wrote as absolute with the other separator.
    if (relative.empty() || relative.front() == texts::kPathSeparator) return std::nullopt;
    // Tested after the separators are replaced, so that "..\data" is caught too.
    if (HasSegment(relative, "..")) return std::nullopt;
    return relative;
}

std::optional<fs::path> UpdatePaths::StagedPath(const fs::path& documents, std::string_view relative) {
    const fs::path staging = StagingFolder(documents);
    // Joining with an absolute path discards the staging folder altogether, so "/etc/passwd" stays
    // as it is and Below refuses it.
    const fs::path staged = (staging / fs::path(relative)).lexically_normal();
    if (!Below(staging, staged)) return std::nullopt;
    return staged;
}

std::optional<fs::path> UpdatePaths::InstalledPath(const fs::path& documents, std::string_view relative) {
    const std::string_view marker = texts::kDataFolderMarker;
    std::size_t found = 0;
    // A match in the middle of a name is passed over. In "g/olddata/x/data/a.xml" the marker is
    // found at 5, after a 'd', then at 12, after a separator, where the loop stops.
    for (;; ++found) {
        found = relative.find(marker, found);
        if (found == std::string_view::npos) return std::nullopt;
        if (found == 0 || relative[found - 1] == texts::kPathSeparator) break;
    }
    const std::string_view fromMarker = relative.substr(found);
    if (fromMarker.size() == marker.size()) return std::nullopt;
    const fs::path installed = (documents / fs::path(fromMarker)).lexically_normal();
    // A file name is needed after the marker: "data/." or "data/x/.." would name a folder.
    const std::string dataFolder(marker.substr(0, marker.size() - 1));
    if (!Below(documents / dataFolder, installed)) return std::nullopt;
    return installed;
}

}  // namespace kavrin::pova::orlen
