#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

// Places the update cannot change, for the tests of its look before an install and of its undo.
namespace kavrin::pova::orlen::unchangeable {

// Adds (or, with `on` false, takes away) change-keeping flags of a file or folder (chattr +i,
// +a); false where the user may not (it takes the right to set them, which root has) or the file
// system keeps none.
inline bool SetFlags(const std::filesystem::path& path, unsigned flags, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    int current = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &current) == 0;
    if (done) {
        int wanted = on ? (current | static_cast<int>(flags)) : (current & ~static_cast<int>(flags));
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0;
    }
    ::close(fd);
    return done;
}

// A file or folder that cannot be changed while this lives: immutable where the user may make it
// so, else, for a folder, without its write permission (which binds every user but root). It is
// changeable again once lifted, before the test's temporary folders go.
class Place {
public:
    explicit Place(std::filesystem::path path) : path_(std::move(path)) {
        if (SetFlags(path_, FS_IMMUTABLE_FL, true)) {
            immutable_ = true;
        } else if (::geteuid() != 0 && std::filesystem::is_directory(path_) &&
                   ::chmod(path_.c_str(), 0500) == 0) {
            readOnly_ = true;
        }
    }
    ~Place() { Lift(); }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    // Whether it could be made so here.
    bool Works() const { return immutable_ || readOnly_; }
    void Lift() {
        if (immutable_) SetFlags(path_, FS_IMMUTABLE_FL, false);
        if (readOnly_) ::chmod(path_.c_str(), 0700);
        immutable_ = readOnly_ = false;
    }

private:
    std::filesystem::path path_;
    bool immutable_ = false;
    bool readOnly_ = false;
};

}  // namespace kavrin::pova::orlen::unchangeable
