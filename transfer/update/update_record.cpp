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
#include "transfer/update/diary_text.h"
#include "transfer/update/texts.h"
#include "transfer/update/update_paths.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

namespace {

// Entries end in NUL, which no update path holds, so a name may carry any other byte.
constexpr char kEnd = '\0';
// Between the numbers of an identity.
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

std::string IdentityText(const std::optional<FileIdentity>& identity) {
    if (!identity) return {};
    return std::to_string(identity->inode) + kIdentitySeparator + std::to_string(identity->size) +
           kIdentitySeparator + std::to_string(identity->modified);
}

// The numbers of an identity, in order: each whole and in decimal, the separator between each two,
// and nothing else.
template <typename... Numbers>
bool ParseNumbers(const std::string& text, Numbers&... numbers) {
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    bool first = true;
    const auto parse = [&](auto& number) {
        if (!first && (at == end || *at++ != kIdentitySeparator)) return false;
        first = false;
        const auto [after, error] = std::from_chars(at, end, number);
        if (error != std::errc() || after == at) return false;
        at = after;
        return true;
    };
    return (parse(numbers) && ...) && at == end;
}

// Whether the entries after the header and the stamp make whole groups of `width`, one a file.
bool Grouped(const std::vector<std::string>& entries, std::size_t width) {
    return (entries.size() - 2) % width == 0;
}

}  // namespace

std::optional<FileIdentity> FileIdentity::Of(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return std::nullopt;
        ThrowFileError(texts::kCannotLookAt, path, error);
    }
    constexpr std::int64_t kNanoseconds = 1'000'000'000;
    return FileIdentity{
        static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanoseconds + status.st_mtim.tv_nsec};
}

bool UpdateRecord::IsRecordedFile(std::size_t index, const std::optional<FileIdentity>& found) const {
    if (!found) return false;
    if (identities.empty()) return true;
    const std::optional<FileIdentity>& staged = identities.at(index);
    if (!staged) return false;
    return inodesOnly ? found->inode == staged->inode : *found == *staged;
}

void UpdateRecord::Write(const fs::path& documents) const {
    const bool firstForm = identities.empty() && serverPaths.empty();
    if (!firstForm && (identities.size() != files.size() || serverPaths.size() != files.size()))
        throw ArgumentException("identities and server paths: one of each for each file, or none");
    if (inodesOnly) throw ArgumentException("a record of inodes alone is no longer written");
    std::string bytes(firstForm ? texts::kRecordHeaderWithoutIdentities : texts::kRecordHeader);
    bytes += kEnd;
    bytes += stamp;
    bytes += kEnd;
    for (std::size_t index = 0; index < files.size(); ++index) {
        bytes += files[index];
        bytes += kEnd;
        if (firstForm) continue;
        bytes += serverPaths[index];
        bytes += kEnd;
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
    if (error) ThrowFileError(texts::kCannotLookAt, path, error.value());
    if (!fs::is_regular_file(status)) return std::nullopt;
    auto entries = Entries(KavrinFileUtil::ReadAllBytes(path.string()));
    if (!entries || entries->size() < 2) return std::nullopt;
    UpdateRecord record;
    record.stamp = std::move((*entries)[1]);
    const std::string& header = (*entries)[0];
    const auto first = entries->begin() + 2;
    if (header == texts::kRecordHeaderWithoutIdentities) {
        record.files.assign(std::make_move_iterator(first), std::make_move_iterator(entries->end()));
        return record;
    }
    if (header == texts::kRecordHeaderWithDevices) {
        if (!Grouped(*entries, 2)) return std::nullopt;
        record.inodesOnly = true;
        for (auto entry = first; entry != entries->end(); entry += 2) {
            std::uint64_t device = 0;
            FileIdentity identity;
            if (!ParseNumbers(*(entry + 1), device, identity.inode)) return std::nullopt;
            record.files.push_back(std::move(*entry));
            record.identities.emplace_back(identity);
        }
        return record;
    }
    if (header != texts::kRecordHeader || !Grouped(*entries, 3)) return std::nullopt;
    for (auto entry = first; entry != entries->end(); entry += 3) {
        std::optional<FileIdentity> identity;
        if (const std::string& text = *(entry + 2); !text.empty()) {
            identity.emplace();
            if (!ParseNumbers(text, identity->inode, identity->size, identity->modified)) return std::nullopt;
        }
        record.files.push_back(std::move(*entry));
        record.serverPaths.push_back(std::move(*(entry + 1)));
        record.identities.push_back(identity);
    }
    return record;
}

void UpdateRecord::Remove(const fs::path& documents) {
    const fs::path path = UpdatePaths::RecordFile(documents);
    std::error_code error;
    if (!fs::remove(path, error)) {
        if (error) ThrowFileError(texts::kCannotRemove, path, error.value());
        return;
    }
    SyncFolder(documents);
}

}  // namespace kavrin::pova::orlen
