#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// A folder on a second file system (/dev/shm), for the tests of what crosses from one to another.
namespace kavrin::pova::orlen::other_device {

// A fresh folder `name` on another file system than `near`, removed with all it holds at its end;
// Works() is false where there is no such file system to write to here.
class Folder {
public:
    Folder(const std::filesystem::path& near, const std::string& name)
        : path_(std::filesystem::path("/dev/shm") / (name + "-" + std::to_string(::getpid()))) {
        struct stat here {};
        struct stat there {};
        works_ = ::stat(path_.parent_path().c_str(), &there) == 0 && ::stat(near.c_str(), &here) == 0 &&
                 here.st_dev != there.st_dev && ::access(path_.parent_path().c_str(), W_OK) == 0;
        if (works_) std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code error;
        if (works_) std::filesystem::remove_all(path_, error);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Works() const { return works_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    bool works_ = false;
};

}  // namespace kavrin::pova::orlen::other_device
