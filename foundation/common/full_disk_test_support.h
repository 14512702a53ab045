#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/temp_folder.h"

// Two ways for a test to fill the disk under a file.
namespace kavrin::testing {

// While it lives, writes past `bytes` of any file fail with EFBIG, as they would on a full disk:
// a write that crosses the limit puts the bytes before it and fails for the rest. Room reserved
// ahead (fallocate) is not checked against it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*handler_)(int);
};

// A file system of `bytes` (whole pages) on a fresh folder, for the life of the object: one that
// is really full once its pages are taken. Mounting takes root; where the test cannot mount,
// Mounted() is false and WhyNot() says why. The mount is made in a mount namespace of the test
// process's own where it can be, so that a test killed half-way leaves none behind.
class SmallFileSystem {
public:
    explicit SmallFileSystem(std::size_t bytes) {
        static const bool ownNamespace [[maybe_unused]] =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=700";
        if (::mount("tmpfs", folder_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            whyNot_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
        }
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return whyNot_; }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    platform::TempFolder folder_;
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace kavrin::testing
