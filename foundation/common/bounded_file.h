#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace kavrin {

// Owns one open file descriptor, and closes it at its end.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Gives the descriptor up, for the caller to close; -1 from then on.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// a + b, or the largest size where that would not fit: a bound of "everything" plus one more byte
// stays everything.
constexpr std::size_t SaturatingAdd(std::size_t a, std::size_t b) {
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
}
// a × b, or the largest size where that would not fit.
constexpr std::size_t SaturatingMultiply(std::size_t a, std::size_t b) {
    return b != 0 && a > std::numeric_limits<std::size_t>::max() / b ? std::numeric_limits<std::size_t>::max()
                                                                     : a * b;
}

// One file opened for reading and looked at, then read within a bound the caller chooses (its
// size as it was looked at may have changed since). A read goes on through EINTR and short reads.
// Failures are kavrin::IOException with the system's error (SystemError), so that a caller may tell
// them in words of its own.
class BoundedFile {
public:
    // Whether the open waits for a pipe or device under the name (a plain open), or not.
    enum class Open { Waiting, NotWaiting };
    // Whether a symbolic link under the name is followed to what it leads to, or refused (an
    // IOException with ELOOP).
    enum class Links { Followed, Refused };
    explicit BoundedFile(const std::string& path, Open open = Open::NotWaiting,
                         Links links = Links::Followed);

    const std::string& Path() const { return path_; }
    bool IsRegular() const { return S_ISREG(status_.st_mode); }
    bool IsFolder() const { return S_ISDIR(status_.st_mode); }
    // The size it had when it was looked at.
    std::uintmax_t Size() const { return static_cast<std::uintmax_t>(status_.st_size); }

    // Reads at most `most` bytes into `into`; 0 at the end of the file.
    std::size_t ReadSome(void* into, std::size_t most);
    // Adds to `bytes` what follows, until the end of the file or until `most` bytes were added.
    // True when the end came first.
    template <class Bytes>
    bool ReadInto(Bytes& bytes, std::size_t most);

private:
    std::string path_;
    FileDescriptor fd_;
    struct stat status_ {};
};

template <class Bytes>
bool BoundedFile::ReadInto(Bytes& bytes, std::size_t most) {
    constexpr std::size_t kBlock = 64 * 1024;
    const std::size_t start = bytes.size();
    const std::size_t limit = SaturatingAdd(start, most);
    // The size looked at and one byte more, so that the end is seen without growing the bytes.
    std::size_t used = start;
    bytes.resize(std::min(limit, SaturatingAdd(start, SaturatingAdd(static_cast<std::size_t>(Size()), 1))));
    for (;;) {
        if (used == bytes.size()) {
            if (used == limit) return false;
            bytes.resize(std::min(limit, SaturatingAdd(used, std::max(kBlock, (used - start) / 2))));
        }
        const std::size_t got = ReadSome(bytes.data() + used, bytes.size() - used);
        if (got == 0) break;
        used += got;
    }
    bytes.resize(used);
    return true;
}

}  // namespace kavrin
