/*
 * Closes owned descriptors and makes the system calls behind BoundedFile, whose constructor opens
 * and looks at the file before ReadSome reads from it, raising IOException on failure.
 */
#include "foundation/common/bounded_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/common/errors.h"

namespace kavrin {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        // Release leaves the source at -1, so this object alone closes the descriptor.
        fd_ = other.Release();
    }
    return *this;
}

BoundedFile::BoundedFile(const std::string& path, Open open, Links links)
    : path_(path),
      fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (open == Open::NotWaiting ? O_NONBLOCK : 0) |
                                   (links == Links::Refused ? O_NOFOLLOW : 0))) {
    if (!fd_.IsOpen()) ThrowIOError("cannot open", path, errno);
    // A throw here still closes the descriptor, since fd_ is already built.
    if (::fstat(fd_.Get(), &status_) != 0) ThrowIOError("cannot read", path, errno);
}

std::size_t BoundedFile::ReadSome(void* into, std::size_t most) {
    for (;;) {
        const ssize_t got = ::read(fd_.Get(), into, most);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) ThrowIOError("cannot read", path_, errno);
    }
}

}  // namespace kavrin
