/*
 * Pushes files and folders to the device with fsync or fdatasync, handing failures back as errno
 * values. The public functions share one retry loop, in which a call set by a test takes the place
 * of the system's.
 */
#include "foundation/common/device_flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "foundation/common/bounded_file.h"

namespace kavrin {

// The tests' seam, declared for them in device_flush_test_support.h.
using FlushCall = int (*)(int fd);
void SetFlushCallForTesting(FlushCall call);

namespace {

std::atomic<FlushCall> testCall{nullptr};

int Flush(int fd, FlushCall system) {
    // Read once, so that the retries of one flush all use the same call even if a test swaps it
    // meanwhile.
    const FlushCall call = testCall.load();
    while ((call != nullptr ? call : system)(fd) != 0) {
        if (errno == EINVAL) return 0;
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

int FlushToDevice(int fd) {
    return Flush(fd, ::fsync);
}

int FlushDataToDevice(int fd) {
    return Flush(fd, ::fdatasync);
}

int FlushFolderToDevice(const std::string& folder) {
    FileDescriptor fd;
    do {
        // O_DIRECTORY makes the open fail when the path names something other than a folder.
        fd = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    } while (!fd.IsOpen() && errno == EINTR);
    if (!fd.IsOpen()) return errno;
    return Flush(fd.Get(), ::fsync);
}

void SetFlushCallForTesting(FlushCall call) {
    testCall.store(call);
}

}  // namespace kavrin
