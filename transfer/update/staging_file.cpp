#include "transfer/update/staging_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "foundation/common/bounded_file.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/texts.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {

namespace {

// The file made, or emptied, here first: a place that cannot take it (a name too long for the
// file system, a folder gone) is told in the update's own words, from the home folder on.
const std::filesystem::path& Created(const std::filesystem::path& path) {
    const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.IsOpen()) {
        const int error = errno;
        ThrowFileError(texts::kCannotCreateFile, path, error);
    }
    return path;
}

}  // namespace

StagingFile::StagingFile(const std::filesystem::path& path, std::int64_t most)
    : LocalFileStream(Created(path), net::ftp::FileMode::Create, net::ftp::FileAccess::Write), most_(most) {
    // Still empty here: no byte of it was ever readable by others.
    if (::chmod(Path().c_str(), 0600) != 0) {
        const int error = errno;
        ThrowFileError(texts::kCannotMakePrivate, Path(), error);
    }
}

void StagingFile::Write(std::span<const std::uint8_t> data) {
    if (static_cast<std::int64_t>(data.size()) > most_ - Position()) {
        passed_ = true;
        throw PastTheBound(std::string(texts::kPastTheBound) + ShownPath(Path()));
    }
    LocalFileStream::Write(data);
}

void StagingFile::Flush() {
    StartWriteBack(Path());
}

}  // namespace kavrin::pova::orlen
