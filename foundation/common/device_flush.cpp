#include "foundation/common/device_flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace kavrin {

// The tests' seam, declared for them in device_flush_test_support.h.
using FlushCall = int (*)(int fd);
void SetFlushCallForTesting(FlushCall call);

namespace {

std::atomic<FlushCall> testCall{nullptr};

int Flush(int fd, FlushCall system) {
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
    int fd = -1;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    const int error = Flush(fd, ::fsync);
    ::close(fd);
    return error;
}

void SetFlushCallForTesting(FlushCall call) {
    testCall.store(call);
}

}  // namespace kavrin
