#include "transfer/update/undo_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/common/bounded_file.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/flushed_copy.h"
#include "transfer/update/staged_install.h"
#include "transfer/update/texts.h"
#include "transfer/update/update_folders.h"
#include "transfer/update/update_paths.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// The kinds of the place list's entries: a place of the install, and the first of its folders
// the install makes.
constexpr char kPlaceEntry = 'p';
constexpr char kFolderEntry = 'f';

// What lstat says of a path; none when nothing is there.
std::optional<struct stat> StatusOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) return status;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    ThrowFileError(texts::kCannotLookAt, path, error);
}

// What Keep makes in the undo folder: a file, or a link kept as the link it was.
bool IsKeptEntry(const fs::path& path) {
    const auto status = StatusOf(path);
    return status && (S_ISREG(status->st_mode) || S_ISLNK(status->st_mode));
}

fs::path PlaceList(const fs::path& documents) {
    return UpdatePaths::UndoFolder(documents) / std::string(texts::kUndoPlaces);
}

// Where a link cannot be made, a copy can: on another file system, or one without hard links.
bool LinkCannotBeMade(int error) {
    return error == EXDEV || error == EPERM || error == EMLINK || error == EOPNOTSUPP;
}

// Empties a place that held nothing before the install: a file or a link there goes, a folder,
// which no install puts there, stays.
void Empty(const fs::path& installed) {
    const auto status = StatusOf(installed);
    if (!status || S_ISDIR(status->st_mode)) return;
    if (::unlink(installed.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        ThrowFileError(texts::kCannotRemove, installed, error);
    }
}

// The files and links below one part of the undo folder.
std::vector<fs::path> EntriesBelow(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) return entries;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        const fs::file_type type = it->symlink_status(entryError).type();
        if (type == fs::file_type::regular || type == fs::file_type::symlink) entries.push_back(it->path());
    }
    if (error) ThrowFileError(texts::kCannotLookAt, folder, error.value());
    return entries;
}

// The place list as it was written: its places and, for each that has one, the first folder the
// install makes for it. `whole` is false for a list cut short, or none.
struct Listed {
    std::vector<fs::path> places;
    std::vector<std::pair<fs::path, fs::path>> made;
    bool whole = false;
};

fs::path DataFolder(const fs::path& documents) {
    const std::string_view marker = texts::kDataFolderMarker;
    return documents / std::string(marker.substr(0, marker.size() - 1));
}

// Whether `path` lies strictly below `folder`, lexically.
bool IsBelow(const fs::path& folder, const fs::path& path) {
    const fs::path inside = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !inside.empty() && inside != "." && *inside.begin() != "..";
}

Listed ReadPlaceList(const fs::path& documents) {
    Listed listed;
    const fs::path path = PlaceList(documents);
    if (!StatusOf(path)) return listed;
    std::string bytes;
    try {
        BoundedFile file(path.string());
        if (!file.IsRegular()) return listed;
        // Two entries a place, each a path and its kind, for the most files a record holds.
        file.ReadInto(bytes, SaturatingAdd(2 * std::size_t{texts::kUndoPlacesEnd.size()},
                                           SaturatingMultiply(UpdateRecord::MaxFiles(), 2 * (PATH_MAX + 2))));
    } catch (const IOException& failure) {
        ThrowFileError(texts::kCannotRead, path, failure.SystemError());
    }
    std::string_view rest(bytes);
    const auto next = [&]() -> std::optional<std::string_view> {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view entry = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return entry;
    };
    if (next() != texts::kUndoPlacesHeader) return listed;
    while (const auto entry = next()) {
        if (*entry == texts::kUndoPlacesEnd) {
            listed.whole = rest.empty();
            return listed;
        }
        if (entry->size() < 2) return listed;
        const std::string_view relative = entry->substr(1);
        const fs::path path = (documents / fs::path(relative)).lexically_normal();
        if (entry->front() == kPlaceEntry) {
            // A place of the data folder alone, as the install has them.
            if (UpdatePaths::InstalledPath(documents, relative) != path) return listed;
            listed.places.push_back(path);
        } else if (entry->front() == kFolderEntry && !listed.places.empty() &&
                   // Above the place it is made for, and the data folder or one below it.
                   IsBelow(path, listed.places.back()) && IsBelow(DataFolder(documents), path / "x")) {
            listed.made.emplace_back(listed.places.back(), path);
        } else {
            return listed;
        }
    }
    return listed;
}

// The first folder above `installed`, up to `documents`, that does not stand yet; none where all do.
std::optional<fs::path> FirstMissingFolder(const fs::path& documents, const fs::path& installed) {
    std::optional<fs::path> missing;
    for (fs::path folder = installed.parent_path(); folder != documents && folder.has_relative_path();
         folder = folder.parent_path()) {
        if (StatusOf(folder)) break;
        missing = folder;
    }
    return missing;
}

// The kept file back in its place: moved, or copied where no rename can cross.
void Restore(const fs::path& kept, const fs::path& installed) {
    MoveIntoPlace(kept, installed, texts::kCannotPutBack);
}

// The kept file back in its place, and still kept: linked beside the place and renamed over it, or
// copied where no link can be made. An undo from the folder alone that stops on the way (a place
// that cannot be written, a crash) finds every place still accounted for when it is done again.
void RestoreKeeping(const fs::path& kept, const fs::path& installed) {
    // Already back (a rename between two names of one file would leave both).
    if (FileIdentity::Of(installed) == FileIdentity::Of(kept)) return;
    MakeFolders(installed.parent_path(), NewFolders::Flushed);
    const int error =
        ReplaceWithMadeBeside(installed, texts::kBeingPutBack, texts::kCannotPutBack,
                              [&](const fs::path& beside) { return ::link(kept.c_str(), beside.c_str()); });
    if (error == 0) return;
    if (!LinkCannotBeMade(error)) ThrowFileError(texts::kCannotPutBack, installed, error);
    CopyFlushed(kept, installed);
}

}  // namespace

void UndoFolder::Clear(const fs::path& documents) {
    const fs::path folder = UpdatePaths::UndoFolder(documents);
    ClearUpdateFolder(folder);
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(folder, error))) SyncFolder(folder);
}

PlaceBefore UndoFolder::Keep(const fs::path& documents, const fs::path& installed) {
    const auto status = StatusOf(installed);
    if (!status) {
        const fs::path mark = UpdatePaths::EmptyMark(documents, installed);
        MakeFolders(mark.parent_path(), NewFolders::Unflushed);
        const FileDescriptor made(
            ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!made.IsOpen()) {
            const int error = errno;
            ThrowFileError(texts::kCannotKeep, installed, error);
        }
        return {};
    }
    if (S_ISDIR(status->st_mode)) ThrowFileError(texts::kCannotKeep, installed, EISDIR);
    const fs::path kept = UpdatePaths::KeptPath(documents, installed);
    MakeFolders(kept.parent_path(), NewFolders::Unflushed);
    if (::unlink(kept.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        ThrowFileError(texts::kCannotKeep, installed, error);
    }
    const auto old = FileIdentity::Of(installed);
    // A link is linked as itself, never as what it leads to.
    if (::link(installed.c_str(), kept.c_str()) != 0) {
        const int error = errno;
        if (!LinkCannotBeMade(error)) ThrowFileError(texts::kCannotKeep, installed, error);
        CopyFlushed(installed, kept);
    }
    return {old, FileIdentity::Of(kept)};
}

void UndoFolder::ListPlaces(const fs::path& documents, const std::vector<fs::path>& installed) {
    std::string bytes(texts::kUndoPlacesHeader);
    bytes += '\0';
    for (const fs::path& place : installed) {
        bytes += kPlaceEntry;
        bytes += place.lexically_relative(documents).string();
        bytes += '\0';
        if (const auto made = FirstMissingFolder(documents, place)) {
            bytes += kFolderEntry;
            bytes += made->lexically_relative(documents).string();
            bytes += '\0';
        }
    }
    bytes += texts::kUndoPlacesEnd;
    bytes += '\0';
    const fs::path path = PlaceList(documents);
    MakeFolders(path.parent_path(), NewFolders::Unflushed);
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.IsOpen()) {
        const int error = errno;
        ThrowFileError(texts::kCannotWrite, path, error);
    }
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t put = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            const int error = errno;
            ThrowFileError(texts::kCannotWrite, path, error);
        }
        written += static_cast<std::size_t>(put);
    }
    SyncFile(path);
}

void UndoFolder::Flush(const fs::path& documents, const std::vector<fs::path>& installed) {
    std::vector<fs::path> entries{PlaceList(documents)};
    for (const fs::path& place : installed) {
        const fs::path kept = UpdatePaths::KeptPath(documents, place);
        entries.push_back(StatusOf(kept) ? kept : UpdatePaths::EmptyMark(documents, place));
    }
    SyncBelow(UpdatePaths::UndoFolder(documents), entries, EntryBytes::NamesOnly);
}

bool UndoFolder::CanPutBack(const fs::path& documents, const fs::path& installed, const PlaceBefore& before) {
    if (before.WasEmpty() || FileIdentity::Of(installed) == before.old) return true;
    const fs::path kept = UpdatePaths::KeptPath(documents, installed);
    return IsKeptEntry(kept) && FileIdentity::Of(kept) == before.kept;
}

bool UndoFolder::PutBack(const fs::path& documents, const fs::path& installed, const PlaceBefore& before) {
    if (before.WasEmpty()) {
        Empty(installed);
        return true;
    }
    if (FileIdentity::Of(installed) == before.old) return true;
    if (!CanPutBack(documents, installed, before)) return false;
    Restore(UpdatePaths::KeptPath(documents, installed), installed);
    return true;
}

std::optional<UndoFolder::PutBackPlaces> UndoFolder::PutBackAll(const fs::path& documents) {
    const Listed listed = ReadPlaceList(documents);
    if (!listed.whole) return std::nullopt;
    std::vector<fs::path> kept;
    std::vector<fs::path> empty;
    for (const fs::path& place : listed.places) {
        if (IsKeptEntry(UpdatePaths::KeptPath(documents, place))) {
            kept.push_back(place);
        } else if (IsKeptEntry(UpdatePaths::EmptyMark(documents, place))) {
            empty.push_back(place);
        } else {
            return std::nullopt;
        }
    }
    // The room the new files took is free before anything is copied back.
    for (const fs::path& place : empty) Empty(place);
    for (const fs::path& place : kept) RestoreKeeping(UpdatePaths::KeptPath(documents, place), place);
    RemoveMadeFolders(documents);
    std::vector<fs::path> places = empty;
    places.insert(places.end(), kept.begin(), kept.end());
    SyncParentFolders(places);
    return PutBackPlaces{empty, kept};
}

std::vector<fs::path> UndoFolder::NamedPlaces(const fs::path& documents) {
    std::vector<fs::path> places = ReadPlaceList(documents).places;
    const fs::path folder = UpdatePaths::UndoFolder(documents);
    for (const std::string_view part : {texts::kUndoKept, texts::kUndoEmpty}) {
        for (const fs::path& entry : EntriesBelow(folder / std::string(part))) {
            const auto place = UpdatePaths::PlaceOfUndoEntry(documents, entry);
            if (place && std::find(places.begin(), places.end(), *place) == places.end())
                places.push_back(*place);
        }
    }
    return places;
}

void UndoFolder::RemoveMadeFolders(const fs::path& documents) {
    std::set<fs::path> removed;
    for (const auto& [place, first] : ReadPlaceList(documents).made) {
        const fs::path top = first.lexically_normal();
        for (fs::path folder = place.parent_path(); !folder.empty(); folder = folder.parent_path()) {
            if (::rmdir(folder.c_str()) != 0) {
                const int error = errno;
                // One that holds something, or is gone, is left as it is, and so are those above it.
                if (error == ENOTEMPTY || error == EEXIST || error == ENOENT || error == ENOTDIR) break;
                ThrowFileError(texts::kCannotRemove, folder, error);
            }
            removed.insert(folder);
            if (folder.lexically_normal() == top) break;
        }
    }
    std::vector<fs::path> folders(removed.begin(), removed.end());
    SyncParentFolders(folders);
}

}  // namespace kavrin::pova::orlen
