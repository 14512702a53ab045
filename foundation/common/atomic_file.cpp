#include "foundation/common/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

#include "foundation/common/ascii.h"
#include "foundation/common/bounded_file.h"
#include "foundation/common/device_flush.h"
#include "foundation/common/errors.h"

namespace kavrin {

namespace {

// The folder part of a path, for the temporary file and the folder flush ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The temporary files of `path` start with this: ".name.tmp-".
std::string TemporaryPrefix(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
}

// A name of ours after the prefix: three decimal numbers joined by '-'.
bool IsTemporarySuffix(std::string_view suffix) {
    int numbers = 0;
    bool digit = false;
    for (const char c : suffix) {
        if (ascii::IsDigit(c)) {
            digit = true;
        } else if (c == '-' && digit) {
            ++numbers;
            digit = false;
        } else {
            return false;
        }
    }
    return digit && numbers == 2;
}

// Every save holds a lock on its temporary file until the rename, and a lock goes with its
// process: a temporary file of this path that nobody holds is a crash's leftover. One that
// a live writer holds, or has just created and not yet locked (it finds the file gone once it
// holds the lock, and starts again), is left alone.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string prefix = TemporaryPrefix(path);
    DIR* folder = ::opendir(FolderOf(path).c_str());
    if (folder == nullptr) return;
    const std::string base =
        path.find_last_of('/') == std::string::npos ? std::string() : FolderOf(path) + "/";
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix) || !IsTemporarySuffix(name.substr(prefix.size()))) continue;
        const std::string stale = base + std::string(name);
        const FileDescriptor fd(::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (fd.IsOpen() && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(stale.c_str());
    }
    ::closedir(folder);
}

// Gives the file behind `fd` the owner and group of `existing`, or the group alone where the
// owner may not be given away. What this process may not give (EPERM; EINVAL for an owner that
// has no id here, as in a user namespace) stays the writer's. False, with errno, on any other
// failure.
bool KeepOwner(int fd, const struct stat& existing) {
    const auto refused = [] { return errno == EPERM || errno == EINVAL; };
    if (::fchown(fd, existing.st_uid, existing.st_gid) == 0) return true;
    if (!refused()) return false;
    if (::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0) return true;
    return refused();
}

std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(salt) + "-" +
           std::to_string(counter.fetch_add(1));
}

}  // namespace

AtomicFileReplacement::AtomicFileReplacement(const std::string& path, FileAccess access) : path_(path) {
    if (path.empty()) throw IOException("cannot write a file with an empty path");

    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) ThrowIOError("cannot write over a folder", path, EISDIR);

    RemoveStaleTemporaries(path);

    const bool ownerOnly = access == FileAccess::OwnerOnly;
    // The destructor does not run after a constructor that throws: the file goes here.
    auto discardAndThrow = [&](const char* what) {
        const int error = errno;
        fd_ = FileDescriptor();
        ::unlink(name_.c_str());
        ThrowIOError(what, path, error);
    };
    // O_EXCL with a fresh name: never follows or reuses somebody else's file. Locked at once,
    // so that another save does not take it for a leftover.
    for (int attempt = 0; attempt < 100 && !fd_.IsOpen(); ++attempt) {
        name_ = TemporaryName(path);
        fd_ = FileDescriptor(
            ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666));
        if (!fd_.IsOpen() && errno != EEXIST) ThrowIOError("cannot create a temporary file for", path, errno);
        if (!fd_.IsOpen()) continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd_.Get(), LOCK_EX) != 0) discardAndThrow("cannot lock a temporary file for");
        if (::fstat(fd_.Get(), &held) != 0 || ::stat(name_.c_str(), &named) != 0 ||
            held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
            fd_ = FileDescriptor();  // removed by another save before it was locked
        }
    }
    if (!fd_.IsOpen()) ThrowIOError("cannot create a temporary file for", path, EEXIST);

    // An existing file keeps its owner and group beside its mode, as far as this process may
    // give them (a file of one user that root rewrites stays that user's); a private file is
    // the writer's. The owner goes first, since changing it clears the set-ID bits.
    if (exists && !ownerOnly && !KeepOwner(fd_.Get(), existing)) discardAndThrow("cannot set the owner of");
    // A private file gets exactly 0600, whatever the umask and the file's earlier bits.
    if ((ownerOnly || exists) && ::fchmod(fd_.Get(), ownerOnly ? 0600 : existing.st_mode & 07777) != 0)
        discardAndThrow("cannot set the permissions of");
}

AtomicFileReplacement::~AtomicFileReplacement() {
    if (!fd_.IsOpen()) return;
    fd_ = FileDescriptor();
    if (!replaced_) ::unlink(name_.c_str());
}

void AtomicFileReplacement::Write(const void* data, std::size_t size) {
    WriteAt(size_, data, size);
    size_ += size;
}

void AtomicFileReplacement::WriteAt(std::size_t offset, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_.Get(), bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowIOError("cannot write", path_, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void AtomicFileReplacement::Commit() {
    if (const int error = FlushToDevice(fd_.Get()); error != 0) ThrowIOError("cannot flush", path_, error);
    // Renamed while still open and locked: unlocking first would let another save take it for
    // a leftover. Its bytes are on the device already.
    if (::rename(name_.c_str(), path_.c_str()) != 0) ThrowIOError("cannot replace", path_, errno);
    replaced_ = true;
    ::flock(fd_.Get(), LOCK_UN);
    // Makes the rename itself survive a power loss.
    if (const int error = FlushFolderToDevice(FolderOf(path_)); error != 0)
        ThrowIOError("cannot flush the folder of", path_, error);
}

int AtomicFileReplacement::TakeDescriptor() {
    return replaced_ ? fd_.Release() : -1;
}

void AtomicWriteFile(const std::string& path, const void* data, std::size_t size, FileAccess access) {
    AtomicFileReplacement replacement(path, access);
    replacement.Write(data, size);
    replacement.Commit();
}

void AtomicWriteFile(const std::string& path, const std::string& bytes, FileAccess access) {
    AtomicWriteFile(path, bytes.data(), bytes.size(), access);
}

}  // namespace kavrin
