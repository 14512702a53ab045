#include "app/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "foundation/common/bounded_file.h"

namespace application {

HomeLock::HomeLock(const std::filesystem::path& home) {
    // A folder opened for reading takes a lock as a file does; a home named by a link is locked
    // as the folder it leads to, whichever name a client was given.
    fd_ = kavrin::FileDescriptor(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.IsOpen()) {
        problem_ = home.string() + ": " + std::strerror(errno);
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd_.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return;
    if (errno == EWOULDBLOCK) {
        inUse_ = true;
    } else {
        problem_ = home.string() + ": " + std::strerror(errno);
    }
    fd_ = kavrin::FileDescriptor();
}

}  // namespace application
