#include "transfer/update/staging_file.h"

#include "transfer/update/staged_install.h"

namespace kavrin::pova::orlen {

StagingFile::StagingFile(const std::filesystem::path& path)
    : LocalFileStream(path, net::ftp::FileMode::Create, net::ftp::FileAccess::Write) {}

void StagingFile::Flush() {
    StartWriteBack(Path());
}

}  // namespace kavrin::pova::orlen
