#include "transfer/update/flushed_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "foundation/common/atomic_file.h"
#include "foundation/common/errors.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/texts.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// A step of the replacement: its failure, which its own words tell with the absolute path, is told
// again in the update's.
template <typename Step>
void Replacing(const fs::path& to, Step step) {
    try {
        step();
    } catch (const IOException& failure) {
        ThrowFileError(texts::kCannotWrite, to, failure.SystemError() != 0 ? failure.SystemError() : EIO);
    }
}

}  // namespace

void CopyFlushed(const fs::path& from, const fs::path& to) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        ThrowFileError(texts::kCannotRead, from, error);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    std::optional<AtomicFileReplacement> copy;
    Replacing(to, [&] { copy.emplace(to.string(), FileAccess::OwnerOnly); });
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            ThrowFileError(texts::kCannotRead, from, error);
        }
        if (got == 0) break;
        Replacing(to, [&] { copy->Write(block, static_cast<std::size_t>(got)); });
    }
    Replacing(to, [&] { copy->Commit(); });
}

}  // namespace kavrin::pova::orlen
