#include "transfer/update/update_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <utility>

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
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    const int opened = errno;
    if (fd < 0) ThrowFileError(texts::kCannotOpen, path, opened);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) ThrowFileError(texts::kCannotFlush, path, error);
    Observer& observer = TheObserver();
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

void StartWriteBack(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
}

void SetSyncObserver(std::function<void(const fs::path&)> observer) {
    Observer& current = TheObserver();
    std::lock_guard lock(current.mutex);
    current.observe = std::move(observer);
}

}  // namespace kavrin::pova::orlen
