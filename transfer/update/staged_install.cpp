#include "transfer/update/staged_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "foundation/common/atomic_file.h"
#include "foundation/common/errors.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw IOException(what + " '" + path.string() + "': " + std::strerror(error));
}

void Sync(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) Fail("cannot open", path, errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) Fail("cannot flush", path, error);
}

}  // namespace

void InstallStagedFile(const fs::path& staged, const fs::path& target) {
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) Fail("cannot create the folder of", target, error.value());
    Sync(staged, O_RDONLY);
    if (std::rename(staged.c_str(), target.c_str()) == 0) return;
    if (errno != EXDEV) Fail("cannot install", target, errno);
    std::ifstream in(staged, std::ios::binary);
    if (!in) Fail("cannot read", staged, errno);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) Fail("cannot read", staged, EIO);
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
