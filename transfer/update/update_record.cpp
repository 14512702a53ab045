#include "transfer/update/update_record.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <system_error>

#include "foundation/common/atomic_file.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_file.h"
#include "transfer/update/texts.h"
#include "transfer/update/update_paths.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// Entries end in NUL, which no update path holds, so a name may carry any other byte.
constexpr char kEnd = '\0';
// Between the device and the inode of an identity.
constexpr char kIdentitySeparator = ':';

std::optional<std::vector<std::string>> Entries(const std::vector<std::uint8_t>& bytes) {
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
    return entries;
}

std::string IdentityText(const FileIdentity& identity) {
    return std::to_string(identity.device) + kIdentitySeparator + std::to_string(identity.inode);
}

// Both numbers whole, in decimal, and nothing else.
std::optional<FileIdentity> ParseIdentity(const std::string& text) {
    FileIdentity identity;
    const char* end = text.data() + text.size();
    auto [afterDevice, deviceError] = std::from_chars(text.data(), end, identity.device);
    if (deviceError != std::errc() || afterDevice == end || *afterDevice != kIdentitySeparator)
        return std::nullopt;
    auto [afterInode, inodeError] = std::from_chars(afterDevice + 1, end, identity.inode);
    if (inodeError != std::errc() || afterInode != end || afterDevice + 1 == afterInode) return std::nullopt;
    return identity;
}

}  // namespace

std::optional<FileIdentity> FileIdentity::Of(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return std::nullopt;
        ThrowIOError("cannot look at", path.string(), error);
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

void UpdateRecord::Write(const fs::path& documents) const {
    const bool identified = !identities.empty();
    if (identified && identities.size() != files.size())
        throw ArgumentException("identities: one for each file, or none");
    std::string bytes(identified ? texts::kRecordHeader : texts::kRecordHeaderWithoutIdentities);
    bytes += kEnd;
    bytes += stamp;
    bytes += kEnd;
    for (std::size_t index = 0; index < files.size(); ++index) {
        bytes += files[index];
        bytes += kEnd;
        if (!identified) continue;
        bytes += IdentityText(identities[index]);
        bytes += kEnd;
    }
    AtomicWriteFile(UpdatePaths::RecordFile(documents).string(), bytes, FileAccess::OwnerOnly);
}

std::optional<UpdateRecord> UpdateRecord::Read(const fs::path& documents) {
    const fs::path path = UpdatePaths::RecordFile(documents);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) ThrowIOError("cannot look at", path.string(), error.value());
    if (!fs::is_regular_file(status)) return std::nullopt;
    auto entries = Entries(KavrinFileUtil::ReadAllBytes(path.string()));
    if (!entries || entries->size() < 2) return std::nullopt;
    UpdateRecord record;
    record.stamp = std::move((*entries)[1]);
    const auto first = entries->begin() + 2;
    if ((*entries)[0] == texts::kRecordHeaderWithoutIdentities) {
        record.files.assign(std::make_move_iterator(first), std::make_move_iterator(entries->end()));
        return record;
    }
    if ((*entries)[0] != texts::kRecordHeader || (entries->size() - 2) % 2 != 0) return std::nullopt;
    for (auto entry = first; entry != entries->end(); entry += 2) {
        const auto identity = ParseIdentity(*(entry + 1));
        if (!identity) return std::nullopt;
        record.files.push_back(std::move(*entry));
        record.identities.push_back(*identity);
    }
    return record;
}

void UpdateRecord::Remove(const fs::path& documents) {
    const fs::path path = UpdatePaths::RecordFile(documents);
    std::error_code error;
    if (!fs::remove(path, error)) {
        if (error) throw IOException("cannot remove '" + path.string() + "': " + error.message());
        return;
    }
    SyncFolder(documents);
}

}  // namespace kavrin::pova::orlen
