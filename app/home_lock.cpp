#include "app/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace application {

HomeLock::HomeLock(const std::filesystem::path& home) {
    // A folder opened for reading takes a lock as a file does; a home named by a link is locked
    // as the folder it leads to, whichever name a client was given.
    fd_ = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = home.string() + ": " + std::strerror(errno);
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return;
    if (errno == EWOULDBLOCK) {
        inUse_ = true;
    } else {
        problem_ = home.string() + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

HomeLock::~HomeLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace application
