#include "transfer/update/update_record.h"

#include <cstdint>
#include <iterator>
#include <system_error>

#include "foundation/common/atomic_file.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_file.h"
#include "transfer/update/texts.h"
#include "transfer/update/update_paths.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// Entries end in NUL, which no update path holds, so a name may carry any other byte.
constexpr char kEnd = '\0';

}  // namespace

void UpdateRecord::Write(const fs::path& documents) const {
    std::string bytes(texts::kRecordHeader);
    bytes += kEnd;
    bytes += stamp;
    bytes += kEnd;
    for (const std::string& file : files) {
        bytes += file;
        bytes += kEnd;
    }
    AtomicWriteFile(UpdatePaths::RecordFile(documents).string(), bytes);
}

std::optional<UpdateRecord> UpdateRecord::Read(const fs::path& documents) {
    const fs::path path = UpdatePaths::RecordFile(documents);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) ThrowIOError("cannot look at", path.string(), error.value());
    if (!fs::is_regular_file(status)) return std::nullopt;
    const std::vector<std::uint8_t> bytes = KavrinFileUtil::ReadAllBytes(path.string());
    if (bytes.empty() || bytes.back() != kEnd) return std::nullopt;
    std::vector<std::string> entries;
    std::string entry;
    for (const std::uint8_t byte : bytes) {
        if (byte == kEnd) {
            entries.push_back(std::move(entry));
            entry.clear();
        } else {
            entry += static_cast<char>(byte);
        }
    }
    if (entries.size() < 2 || entries[0] != texts::kRecordHeader) return std::nullopt;
    UpdateRecord record;
    record.stamp = std::move(entries[1]);
    record.files.assign(std::make_move_iterator(entries.begin() + 2), std::make_move_iterator(entries.end()));
    return record;
}

void UpdateRecord::Remove(const fs::path& documents) {
    const fs::path path = UpdatePaths::RecordFile(documents);
    std::error_code error;
    if (!fs::remove(path, error) && error)
        throw IOException("cannot remove '" + path.string() + "': " + error.message());
}

}  // namespace kavrin::pova::orlen
