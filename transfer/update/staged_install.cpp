#include "transfer/update/staged_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "foundation/common/atomic_file.h"
#include "foundation/common/errors.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

void Sync(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    const int opened = errno;
    if (fd < 0) ThrowIOError("cannot open", path.string(), opened);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) ThrowIOError("cannot flush", path.string(), error);
}

}  // namespace

void InstallStagedFile(const fs::path& staged, const fs::path& target) {
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) ThrowIOError("cannot create the folder of", target.string(), error.value());
    Sync(staged, O_RDONLY);
    if (std::rename(staged.c_str(), target.c_str()) == 0) return;
    const int renamed = errno;
    if (renamed != EXDEV) ThrowIOError("cannot install", target.string(), renamed);
    std::ifstream in(staged, std::ios::binary);
    const int opened = errno;
    if (!in) ThrowIOError("cannot read", staged.string(), opened);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) ThrowIOError("cannot read", staged.string(), EIO);
    AtomicWriteFile(target.string(), bytes.str());
    fs::remove(staged, error);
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

}  // namespace kavrin::pova::orlen
