#include "transfer/update/staging_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "transfer/update/diary_text.h"
#include "transfer/update/texts.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {

StagingFile::StagingFile(const std::filesystem::path& path)
    : LocalFileStream(path, net::ftp::FileMode::Create, net::ftp::FileAccess::Write) {
    // Still empty here: no byte of it was ever readable by others.
    if (::chmod(Path().c_str(), 0600) != 0) {
        const int error = errno;
        ThrowFileError(texts::kCannotMakePrivate, Path(), error);
    }
}

void StagingFile::Flush() {
    StartWriteBack(Path());
}

}  // namespace kavrin::pova::orlen
