#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace kavrin {

// The call made in place of fsync and fdatasync, which answers as they do (0, or -1 with errno
// set); nullptr brings them back. Defined in device_flush.cpp, for tests only.
using FlushCall = int (*)(int fd);
void SetFlushCallForTesting(FlushCall call);

}  // namespace kavrin

namespace kavrin::testing {

enum class FlushOf { Files, Folders, Any };

// While it lives, flushes to the device fail as a test plans: the next `times` flushes of files,
// of folders or of either answer `error`; every other one is the real fsync.
class FailingFlushes {
public:
    FailingFlushes(FlushOf of, int error, int times = std::numeric_limits<int>::max()) {
        ThePlan() = Plan{of, error, times, 0};
        SetFlushCallForTesting(&Flush);
    }
    ~FailingFlushes() { SetFlushCallForTesting(nullptr); }
    FailingFlushes(const FailingFlushes&) = delete;
    FailingFlushes& operator=(const FailingFlushes&) = delete;

    // The flushes that answered the error so far.
    int Failed() const { return ThePlan().failed; }

private:
    struct Plan {
        FlushOf of;
        int error;
        int left;
        int failed;
    };
    static Plan& ThePlan() {
        static Plan plan{};
        return plan;
    }
    static int Flush(int fd) {
        Plan& plan = ThePlan();
        struct stat info {};
        const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        const bool planned = plan.of == FlushOf::Any || (plan.of == FlushOf::Folders) == folder;
        if (planned && plan.left > 0) {
            --plan.left;
            ++plan.failed;
            errno = plan.error;
            return -1;
        }
        return ::fsync(fd);
    }
};

}  // namespace kavrin::testing
