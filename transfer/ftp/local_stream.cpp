/*
 * Implements byte streams over memory and over a POSIX file, both with a position that the object
 * keeps itself and that Read and Write advance by the bytes moved. The file stream passes that
 * position to pread and pwrite, so the descriptor's own offset plays no part. Once the file is
 * closed, RequireOpen turns further use of the descriptor into an exception. ThrowFileError
 * reports a failed system call as an IOException with the path and the errno text.
 */
#include "transfer/ftp/local_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "foundation/common/errors.h"

namespace kavrin::net::ftp {
namespace {

[[noreturn]] void ThrowFileError(const std::string& what, const std::filesystem::path& path, int error) {
    throw kavrin::IOException(what + " '" + path.string() + "': " + std::strerror(error));
}

}  // namespace

void LocalMemoryStream::SetPosition(std::int64_t position) {
    // Positions beyond the end are allowed; Read then returns 0 and Write fills the gap.
    if (position < 0) throw kavrin::ArgumentOutOfRangeException("position: must not be negative");
    position_ = static_cast<std::size_t>(position);
}

std::size_t LocalMemoryStream::Read(std::span<std::uint8_t> buffer) {
    if (position_ >= data_.size()) return 0;
    const std::size_t n = std::min(buffer.size(), data_.size() - position_);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(position_), n, buffer.begin());
    position_ += n;
    return n;
}

void LocalMemoryStream::Write(std::span<const std::uint8_t> data) {
    // Grows the data only as far as needed, and a gap left by SetPosition fills with zeros. With 4
    // bytes, position 6 and 3 new bytes, the size becomes 9 and bytes 4 and 5 are zero.
    if (position_ + data.size() > data_.size()) data_.resize(position_ + data.size());
    std::copy(data.begin(), data.end(), data_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += data.size();
}

LocalFileStream::LocalFileStream(const std::filesystem::path& path, FileMode mode, FileAccess access)
    : path_(path), access_(access) {
    int flags = O_CLOEXEC;
    switch (access) {
        case FileAccess::Read:
            flags |= O_RDONLY;
            break;
        case FileAccess::Write:
            flags |= O_WRONLY;
            break;
        case FileAccess::ReadWrite:
            flags |= O_RDWR;
            break;
    }
    switch (mode) {
        case FileMode::CreateNew:
            flags |= O_CREAT | O_EXCL;
            break;
        case FileMode::Create:
            flags |= O_CREAT | O_TRUNC;
            break;
        case FileMode::Open:
            break;
        case FileMode::OpenOrCreate:
        case FileMode::Append:
            flags |= O_CREAT;
            break;
    }
    // Refused before open, so a bad combination creates or truncates no file.
    if (access == FileAccess::Read && mode != FileMode::Open) {
        throw kavrin::ArgumentException("access: a file opened for reading only must already exist");
    }
    descriptor_ = kavrin::FileDescriptor(::open(path.c_str(), flags, 0644));
    if (!descriptor_.IsOpen()) ThrowFileError("cannot open", path, errno);
    // Append means starting at the end, not O_APPEND, so SetPosition can still move back into
    // existing data.
    if (mode == FileMode::Append) position_ = Length();
}

LocalFileStream::~LocalFileStream() {
    Close();
}

void LocalFileStream::Close() {
    descriptor_ = kavrin::FileDescriptor();
}

int LocalFileStream::RequireOpen() const {
    if (!descriptor_.IsOpen())
        throw kavrin::InvalidOperationException("the file '" + path_.string() + "' is closed");
    return descriptor_.Get();
}

std::int64_t LocalFileStream::Length() const {
    struct stat status {};
    if (::fstat(RequireOpen(), &status) < 0) ThrowFileError("cannot read the size of", path_, errno);
    return status.st_size;
}

void LocalFileStream::SetPosition(std::int64_t position) {
    if (position < 0) throw kavrin::ArgumentOutOfRangeException("position: must not be negative");
    RequireOpen();
    position_ = position;
}

std::size_t LocalFileStream::Read(std::span<std::uint8_t> buffer) {
    const int descriptor = RequireOpen();
    for (;;) {
        // May return fewer bytes than asked for; 0 means end of file, or an empty buffer.
        const ssize_t n = ::pread(descriptor, buffer.data(), buffer.size(), position_);
        if (n >= 0) {
            position_ += n;
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) ThrowFileError("cannot read", path_, errno);
    }
}

void LocalFileStream::Write(std::span<const std::uint8_t> data) {
    const int descriptor = RequireOpen();
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(descriptor, data.data() + done, data.size() - done, position_);
        if (n < 0) {
            // Interrupted before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            ThrowFileError("cannot write", path_, errno);
        }
        // pwrite may take only part of the data: if it writes 6 of 10 bytes, the next round sends
        // the remaining 4 from the advanced position.
        done += static_cast<std::size_t>(n);
        position_ += n;
    }
}

void LocalFileStream::Flush() {
    // EINVAL comes from files that do not support synchronizing, such as pipes, and is not treated
    // as an error.
    if (::fdatasync(RequireOpen()) < 0 && errno != EINVAL) ThrowFileError("cannot flush", path_, errno);
}

}  // namespace kavrin::net::ftp
