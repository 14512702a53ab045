#include "transfer/update/undo_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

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

// What lstat says of a path; none when nothing is there.
std::optional<struct stat> StatusOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) return status;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    ThrowFileError(texts::kCannotLookAt, path, error);
}

bool IsRegularFile(const fs::path& path) {
    const auto status = StatusOf(path);
    return status && S_ISREG(status->st_mode);
}

// Where a link cannot be made, a copy can: on another file system, or one without hard links.
bool LinkCannotBeMade(int error) {
    return error == EXDEV || error == EPERM || error == EMLINK || error == EOPNOTSUPP;
}

// The kept file moved back over `installed`, or copied there where no rename can cross.
void Restore(const fs::path& kept, const fs::path& installed) {
    MakeFolders(installed.parent_path(), NewFolders::Flushed);
    if (std::rename(kept.c_str(), installed.c_str()) == 0) return;
    const int error = errno;
    if (error != EXDEV) ThrowFileError(texts::kCannotPutBack, installed, error);
    CopyFlushed(kept, installed);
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

// The regular files below one part of the undo folder; links and anything else are nothing it made.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) return files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (it->symlink_status(entryError).type() == fs::file_type::regular) files.push_back(it->path());
    }
    if (error) ThrowFileError(texts::kCannotLookAt, folder, error.value());
    return files;
}

}  // namespace

PlaceBefore UndoFolder::Keep(const fs::path& documents, const fs::path& installed) {
    const auto status = StatusOf(installed);
    if (!status) {
        const fs::path mark = UpdatePaths::EmptyMark(documents, installed);
        MakeFolders(mark.parent_path(), NewFolders::Unflushed);
        const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int error = errno;
            ThrowFileError(texts::kCannotKeep, installed, error);
        }
        ::close(fd);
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
    if (::link(installed.c_str(), kept.c_str()) != 0) {
        const int error = errno;
        if (!LinkCannotBeMade(error)) ThrowFileError(texts::kCannotKeep, installed, error);
        CopyFlushed(installed, kept);
    }
    return {old, FileIdentity::Of(kept)};
}

void UndoFolder::Flush(const fs::path& documents, const std::vector<fs::path>& installed) {
    std::vector<fs::path> entries;
    for (const fs::path& place : installed) {
        const fs::path kept = UpdatePaths::KeptPath(documents, place);
        entries.push_back(StatusOf(kept) ? kept : UpdatePaths::EmptyMark(documents, place));
    }
    SyncBelow(UpdatePaths::UndoFolder(documents), entries, EntryBytes::NamesOnly);
}

bool UndoFolder::CanPutBack(const fs::path& documents, const fs::path& installed, const PlaceBefore& before) {
    if (before.WasEmpty() || FileIdentity::Of(installed) == before.old) return true;
    const fs::path kept = UpdatePaths::KeptPath(documents, installed);
    return IsRegularFile(kept) && FileIdentity::Of(kept) == before.kept;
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

std::vector<fs::path> UndoFolder::PutBackAll(const fs::path& documents) {
    const fs::path folder = UpdatePaths::UndoFolder(documents);
    std::vector<fs::path> places;
    for (const fs::path& kept : FilesBelow(folder / std::string(texts::kUndoKept))) {
        if (const auto place = UpdatePaths::PlaceOfUndoEntry(documents, kept)) {
            Restore(kept, *place);
            places.push_back(*place);
        }
    }
    for (const fs::path& mark : FilesBelow(folder / std::string(texts::kUndoEmpty))) {
        if (const auto place = UpdatePaths::PlaceOfUndoEntry(documents, mark)) {
            Empty(*place);
            places.push_back(*place);
        }
    }
    SyncParentFolders(places);
    return places;
}

void UndoFolder::Clear(const fs::path& documents) {
    ClearUpdateFolder(UpdatePaths::UndoFolder(documents));
}

}  // namespace kavrin::pova::orlen
