/*
 * Flushes files and folder entries with fsync and throws when the system refuses. SyncFile and
 * SyncFolder differ only in their open flags and share Sync, which also reports the flushed path
 * to the one observer. SyncBelow and SyncParentFolders work out which folders a step touched and
 * pass them to SyncFolder. StartWriteBack stands apart: it neither throws nor tells the observer.
 */
#include "transfer/update/update_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <system_error>
#include <utility>

#include "foundation/common/bounded_file.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/texts.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

struct Observer {
    std::mutex mutex;
    std::function<void(const fs::path&)> observe;
};

Observer& TheObserver() {
    static Observer observer;
    return observer;
}

void Sync(const fs::path& path, int flags) {
    {
        const FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
        // Kept at once, since later calls may overwrite errno.
        const int opened = errno;
        if (!fd.IsOpen()) ThrowFileError(texts::kCannotOpen, path, opened);
        if (::fsync(fd.Get()) != 0) {
            const int error = errno;
            ThrowFileError(texts::kCannotFlush, path, error);
        }
    }
    Observer& observer = TheObserver();
    // The observer runs under this lock, so it must not flush through here or call SetSyncObserver
    // itself: the mutex is not recursive.
    std::lock_guard lock(observer.mutex);
    if (observer.observe) observer.observe(path);
}

}  // namespace

void SyncFile(const fs::path& file) {
    Sync(file, O_RDONLY);
}

void SyncFolder(const fs::path& folder) {
    Sync(folder, O_RDONLY | O_DIRECTORY);
}

void SyncBelow(const fs::path& root, const std::vector<fs::path>& entries, EntryBytes bytes) {
    const fs::path top = root.lexically_normal();
    std::vector<fs::path> folders{top};
    for (const fs::path& entry : entries) {
        if (bytes == EntryBytes::FlushFiles) SyncFile(entry);
        fs::path folder = top;
        // Walks down from the root to the entry's folder: for root /d/u and entry
        // /d/u/g/data/a.xml it adds /d/u/g and /d/u/g/data. An entry directly in the root adds
        // nothing.
        for (const fs::path& part : entry.lexically_normal().lexically_relative(top).parent_path()) {
            folder /= part;
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
        }
    }
    const auto depth = [](const fs::path& folder) { return std::distance(folder.begin(), folder.end()); };
    std::stable_sort(folders.begin(), folders.end(),
                     [&](const fs::path& a, const fs::path& b) { return depth(a) > depth(b); });
    for (const fs::path& folder : folders) SyncFolder(folder);
    SyncFolder(top.parent_path());
}

void SyncParentFolders(const std::vector<fs::path>& places) {
    std::vector<fs::path> folders;
    for (const fs::path& place : places) {
        if (std::find(folders.begin(), folders.end(), place.parent_path()) == folders.end())
            folders.push_back(place.parent_path());
    }
    std::error_code error;
    for (const fs::path& folder : folders) {
        // With the error code a missing folder yields false instead of an exception.
        if (fs::is_directory(folder, error)) SyncFolder(folder);
    }
}

void StartWriteBack(const fs::path& file) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    // Offset 0 with length 0 means the whole file. This only starts the write-out, so the file
    // still needs SyncFile before a record may vouch for it.
    if (fd.IsOpen()) ::sync_file_range(fd.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void SetSyncObserver(std::function<void(const fs::path&)> observer) {
    Observer& current = TheObserver();
    std::lock_guard lock(current.mutex);
    current.observe = std::move(observer);
}

}  // namespace kavrin::pova::orlen
