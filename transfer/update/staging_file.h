#pragma once

#include <filesystem>

#include "transfer/ftp/local_stream.h"

namespace kavrin::pova::orlen {

// A file of the staging folder that a download writes into, created or truncated, its owner's
// alone. At the end of the transfer it only starts writing its bytes to the device instead of
// waiting for them: every staged file is flushed before the run's record is written, so the disk
// works on one file while the next comes in, rather than every download waiting for its own flush.
class StagingFile final : public net::ftp::LocalFileStream {
public:
    explicit StagingFile(const std::filesystem::path& path);
    void Flush() override;
};

}  // namespace kavrin::pova::orlen
