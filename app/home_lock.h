#pragma once

#include <filesystem>
#include <string>

#include "foundation/common/bounded_file.h"

namespace application {

// One client at a time on a home folder: two would each take the other's staging folder, caches
// and settings for their own (the start of one empties the staging folder under the other's
// download). An exclusive lock (flock) on the home folder itself, held while this object lives;
// the process's end lets it go, however it ends. Nothing inside the home can take the lock away
// or keep it from being taken: no file of its own to be removed, replaced by a folder or a link,
// or made unreadable (the halvex.lock an older client left stays, and means nothing).
class HomeLock {
public:
    // Tries to take the lock of the home, which exists, without waiting.
    explicit HomeLock(const std::filesystem::path& home);
    HomeLock(const HomeLock&) = delete;
    HomeLock& operator=(const HomeLock&) = delete;

    // Another process holds the lock: its client runs on this home.
    bool InUse() const { return inUse_; }
    // Why the lock could not be taken when nobody else holds it (a home the user cannot read, a
    // file system without locks), empty otherwise: the client runs without the lock then, as it
    // always could.
    const std::string& Problem() const { return problem_; }

private:
    kavrin::FileDescriptor fd_;
    bool inUse_ = false;
    std::string problem_;
};

}  // namespace application
