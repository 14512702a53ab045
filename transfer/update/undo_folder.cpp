#include "transfer/update/undo_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <iterator>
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

// The kept file back in its place, and still kept: linked beside the place and renamed over it, or
// copied where no link can be made. An undo that stops on the way (a place that cannot be
// written, a crash) finds every place still accounted for when it is done again.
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

// Whether a place noted as holding a file can be put back: it still holds the file that was there,
// or that file's kept copy is the one kept.
bool CanPutBack(const fs::path& documents, const UndoPlace& place) {
    if (!place.before || FileIdentity::Of(place.path) == place.before->old) return true;
    const fs::path kept = UpdatePaths::KeptPath(documents, place.path);
    return IsKeptEntry(kept) && FileIdentity::Of(kept) == place.before->kept;
}

// Each folder from the one that holds `place` up to `first`, the first the install made for it.
void AddMadeFolders(const fs::path& place, const fs::path& first, std::vector<UndoPlace>& places) {
    const fs::path top = first.lexically_normal();
    for (fs::path folder = place.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        const bool listed = std::any_of(places.begin(), places.end(), [&](const UndoPlace& made) {
            return made.kind == UndoPlace::Kind::MadeFolder && made.path == folder;
        });
        if (!listed) places.push_back({UndoPlace::Kind::MadeFolder, folder});
        if (folder.lexically_normal() == top || folder == folder.parent_path()) break;
    }
}

void AddMadeFolders(const Listed& listed, std::vector<UndoPlace>& places) {
    for (const auto& [place, first] : listed.made) AddMadeFolders(place, first, places);
}

// The undo's order: the places that held nothing emptied first, so that the room the new files
// took is free before a kept file is copied back, then the kept files, then the folders the
// install made, which only then are empty.
constexpr UndoPlace::Kind kUndoOrder[] = {UndoPlace::Kind::HeldNothing, UndoPlace::Kind::HeldFile,
                                          UndoPlace::Kind::MadeFolder};

// `places` in the undo's order: of the kept files, first those whose put-back frees room (the new
// file is the larger), and of the folders, the deepest first.
std::vector<const UndoPlace*> InUndoOrder(const fs::path& documents, const std::vector<UndoPlace>& places) {
    const auto freesRoom = [&](const UndoPlace& place) {
        const auto now = FileIdentity::Of(place.path);
        const auto kept = FileIdentity::Of(UpdatePaths::KeptPath(documents, place.path));
        return now && kept && now->size > kept->size;
    };
    const auto depth = [](const fs::path& path) { return std::distance(path.begin(), path.end()); };
    std::vector<const UndoPlace*> ordered;
    for (const UndoPlace::Kind kind : kUndoOrder) {
        const std::size_t first = ordered.size();
        for (const UndoPlace& place : places) {
            if (place.kind == kind) ordered.push_back(&place);
        }
        const auto begin = ordered.begin() + static_cast<std::ptrdiff_t>(first);
        if (kind == UndoPlace::Kind::HeldFile) {
            std::stable_partition(begin, ordered.end(),
                                  [&](const UndoPlace* place) { return freesRoom(*place); });
        } else if (kind == UndoPlace::Kind::MadeFolder) {
            std::stable_sort(begin, ordered.end(), [&](const UndoPlace* a, const UndoPlace* b) {
                return depth(a->path) > depth(b->path);
            });
        }
    }
    return ordered;
}

// A failure that more room would mend.
bool ForWantOfRoom(const IOException& failure) {
    return failure.SystemError() == ENOSPC || failure.SystemError() == EDQUOT;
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

std::vector<UndoPlace> UndoFolder::NotedPlaces(const fs::path& documents, const UpdateRecord& record) {
    std::vector<UndoPlace> places;
    for (const RecordedFile& file : record.files) {
        // A read record names update files alone, and one that can be undone notes each place.
        const fs::path installed = *UpdatePaths::InstalledPath(documents, file.relative);
        if (file.before->WasEmpty()) {
            places.push_back({UndoPlace::Kind::HeldNothing, installed});
        } else {
            places.push_back({UndoPlace::Kind::HeldFile, installed, file.before});
        }
    }
    AddMadeFolders(ReadPlaceList(documents), places);
    return places;
}

std::optional<std::vector<UndoPlace>> UndoFolder::ListedPlaces(const fs::path& documents) {
    const Listed listed = ReadPlaceList(documents);
    if (!listed.whole) return std::nullopt;
    std::vector<UndoPlace> places;
    for (const fs::path& place : listed.places) {
        if (IsKeptEntry(UpdatePaths::KeptPath(documents, place))) {
            places.push_back({UndoPlace::Kind::HeldFile, place});
        } else if (IsKeptEntry(UpdatePaths::EmptyMark(documents, place))) {
            places.push_back({UndoPlace::Kind::HeldNothing, place});
        } else {
            return std::nullopt;
        }
    }
    AddMadeFolders(listed, places);
    return places;
}

bool UndoFolder::ListsEveryPlace(const fs::path& documents) {
    return ReadPlaceList(documents).whole;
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

UndoFolder::PutBackPlaces UndoFolder::PutBack(const fs::path& documents,
                                              const std::vector<UndoPlace>& places) {
    PutBackPlaces putBack;
    // The places and folders changed, whose folders are flushed once all are back.
    std::vector<fs::path> changed;
    const auto putBackOne = [&](const UndoPlace& place) {
        switch (place.kind) {
            case UndoPlace::Kind::HeldNothing:
                Empty(place.path);
                putBack.emptied.push_back(place.path);
                changed.push_back(place.path);
                break;
            case UndoPlace::Kind::HeldFile:
                if (!CanPutBack(documents, place)) {
                    putBack.left.push_back(place.path);
                    break;
                }
                if (!place.before || FileIdentity::Of(place.path) != place.before->old)
                    RestoreKeeping(UpdatePaths::KeptPath(documents, place.path), place.path);
                putBack.restored.push_back(place.path);
                changed.push_back(place.path);
                break;
            case UndoPlace::Kind::MadeFolder:
                if (::rmdir(place.path.c_str()) != 0) {
                    const int error = errno;
                    // One that holds something, or is gone, is left as it is.
                    if (error == ENOTEMPTY || error == EEXIST || error == ENOENT || error == ENOTDIR) break;
                    ThrowFileError(texts::kCannotRemove, place.path, error);
                }
                changed.push_back(place.path);
                break;
        }
    };
    std::vector<const UndoPlace*> forWantOfRoom;
    for (const UndoPlace* place : InUndoOrder(documents, places)) {
        try {
            putBackOne(*place);
        } catch (const IOException& failure) {
            if (!ForWantOfRoom(failure)) throw;
            forWantOfRoom.push_back(place);
        }
    }
    // The others are back now, and the room they freed may take these.
    for (const UndoPlace* place : forWantOfRoom) putBackOne(*place);
    SyncParentFolders(changed);
    return putBack;
}

}  // namespace kavrin::pova::orlen
