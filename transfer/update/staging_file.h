#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "foundation/common/errors.h"
#include "transfer/ftp/local_stream.h"

namespace kavrin::pova::orlen {

// A download that brought more bytes than its file may have: cut there, with nothing past the
// bound written.
class PastTheBound : public IOException {
public:
    using IOException::IOException;
};

// A file of the staging folder that a download writes into, created or truncated, its owner's
// alone, and never larger than `most` bytes: the write that would pass it raises PastTheBound,
// which ends the transfer. At the end of the transfer it only starts writing its bytes to the
// device instead of waiting for them: every staged file is flushed before the run's record is
// written, so the disk works on one file while the next comes in, rather than every download
// waiting for its own flush.
class StagingFile final : public net::ftp::LocalFileStream {
public:
    StagingFile(const std::filesystem::path& path, std::int64_t most);
    void Write(std::span<const std::uint8_t> data) override;
    void Flush() override;
    // A write would have passed the bound.
    bool Passed() const { return passed_; }

private:
    std::int64_t most_;
    bool passed_ = false;
};

}  // namespace kavrin::pova::orlen
