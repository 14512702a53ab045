#include "transfer/update/update_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>

#include "foundation/common/atomic_file.h"
#include "foundation/common/printable_text.h"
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
// Far above any record the client writes: an update check reply at its largest (unless a user
// raised that bound) is a quarter of this, and a record holds each of its paths twice. A larger
// file is never read in.
constexpr std::uintmax_t kMaxRecordBytes = 64U << 20U;

std::optional<std::vector<std::string_view>> Entries(std::string_view bytes) {
    if (bytes.empty() || bytes.back() != kEnd) return std::nullopt;
    std::vector<std::string_view> entries;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find(kEnd, start);
        entries.push_back(bytes.substr(start, end - start));
        start = end + 1;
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
bool ParseNumbers(std::string_view text, Numbers&... numbers) {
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
bool Grouped(const std::vector<std::string_view>& entries, std::size_t width) {
    return (entries.size() - 2) % width == 0;
}

[[noreturn]] void ThrowNotAWholeRecord(const fs::path& path) {
    throw UnusableRecord(std::string(texts::kNotAWholeRecord) + ShownPath(path));
}

// The record's bytes, read from one open file; UnusableRecord, before anything is read in, for a
// file that is no plain file or is larger than any record.
std::string ReadBytes(const fs::path& path) {
    // Not held up by a pipe under the record's name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        ThrowFileError(texts::kCannotOpen, path, error);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ThrowFileError(texts::kCannotLookAt, path, error);
    }
    if (!S_ISREG(status.st_mode)) ThrowNotAWholeRecord(path);
    const auto tooLarge = [&](std::uintmax_t size) {
        if (size <= kMaxRecordBytes) return;
        std::string message(texts::kRecordTooLarge);
        message += ShownPath(path);
        message += texts::kReasonSeparator;
        message += std::to_string(size);
        message += texts::kBytes;
        throw UnusableRecord(message);
    };
    tooLarge(static_cast<std::uintmax_t>(status.st_size));
    std::string bytes;
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            ThrowFileError(texts::kCannotRead, path, error);
        }
        if (got == 0) return bytes;
        bytes.append(block, static_cast<std::size_t>(got));
        tooLarge(bytes.size());
    }
}

// Whether a file of a record is one a run could have fetched: the path it is staged at is its
// server path made relative, and both the staged and the installed place lie where they belong.
bool IsUpdateFile(const fs::path& documents, const RecordedFile& file, bool withServerPath) {
    if (UpdatePaths::RelativePath(file.relative) != file.relative) return false;
    const auto staged = UpdatePaths::StagedPath(documents, file.relative);
    if (!staged || !UpdatePaths::InstalledPath(documents, file.relative)) return false;
    if (!withServerPath) return file.serverPath.empty();
    const auto fromServer = UpdatePaths::RelativePath(file.serverPath);
    return fromServer && UpdatePaths::StagedPath(documents, *fromServer) == staged;
}

// The files of the record in the forms after the header and the stamp; none when the entries are
// not whole files of that form.
std::optional<UpdateRecord> ParseFiles(std::string_view header,
                                       const std::vector<std::string_view>& entries) {
    UpdateRecord record;
    record.stamp = entries[1];
    const auto first = entries.begin() + 2;
    if (header == texts::kRecordHeaderWithoutIdentities) {
        record.identities = RecordedIdentities::None;
        for (auto entry = first; entry != entries.end(); ++entry)
            record.files.push_back({std::string(*entry)});
        return record;
    }
    if (header == texts::kRecordHeaderWithDevices) {
        if (!Grouped(entries, 2)) return std::nullopt;
        record.identities = RecordedIdentities::InodesOnly;
        for (auto entry = first; entry != entries.end(); entry += 2) {
            std::uint64_t device = 0;
            FileIdentity identity;
            if (!ParseNumbers(*(entry + 1), device, identity.inode)) return std::nullopt;
            record.files.push_back({std::string(*entry), {}, identity});
        }
        return record;
    }
    auto begin = first;
    auto last = entries.end();
    if (header == texts::kRecordHeader) {
        // The count of files, their entries, then the end: a cut anywhere leaves one of them out.
        std::size_t count = 0;
        if (entries.size() < 4 || !ParseNumbers(entries[2], count) || entries.back() != texts::kRecordEnd ||
            (entries.size() - 4) % 3 != 0 || (entries.size() - 4) / 3 != count)
            return std::nullopt;
        ++begin;
        --last;
    } else if (header != texts::kRecordHeaderWithoutEnd || !Grouped(entries, 3)) {
        return std::nullopt;
    }
    for (auto entry = begin; entry != last; entry += 3) {
        std::optional<FileIdentity> identity;
        if (const std::string_view text = *(entry + 2); !text.empty()) {
            identity.emplace();
            if (!ParseNumbers(text, identity->inode, identity->size, identity->modified)) return std::nullopt;
        }
        record.files.push_back({std::string(*entry), std::string(*(entry + 1)), identity});
    }
    return record;
}

}  // namespace

std::optional<FileIdentity> FileIdentity::Of(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return std::nullopt;
        ThrowFileError(texts::kCannotLookAt, path, error);
    }
    if (S_ISDIR(status.st_mode)) return std::nullopt;
    constexpr std::int64_t kNanoseconds = 1'000'000'000;
    return FileIdentity{
        static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanoseconds + status.st_mtim.tv_nsec};
}

bool UpdateRecord::IsRecordedFile(const RecordedFile& file, const std::optional<FileIdentity>& found) const {
    if (!found) return false;
    switch (identities) {
        case RecordedIdentities::None:
            return true;
        case RecordedIdentities::InodesOnly:
            return file.identity && found->inode == file.identity->inode;
        case RecordedIdentities::Whole:
            break;
    }
    return file.identity && *found == *file.identity;
}

void UpdateRecord::Write(const fs::path& documents) const {
    if (identities != RecordedIdentities::Whole)
        throw ArgumentException("a record of less than whole identities is no longer written");
    std::string bytes(texts::kRecordHeader);
    bytes += kEnd;
    bytes += stamp;
    bytes += kEnd;
    bytes += std::to_string(files.size());
    bytes += kEnd;
    for (const RecordedFile& file : files) {
        if (file.serverPath.empty()) throw ArgumentException("a recorded file without its server path");
        bytes += file.relative;
        bytes += kEnd;
        bytes += file.serverPath;
        bytes += kEnd;
        bytes += IdentityText(file.identity);
        bytes += kEnd;
    }
    bytes += texts::kRecordEnd;
    bytes += kEnd;
    AtomicWriteFile(UpdatePaths::RecordFile(documents).string(), bytes, FileAccess::OwnerOnly);
}

std::optional<UpdateRecord> UpdateRecord::Read(const fs::path& documents) {
    const fs::path path = UpdatePaths::RecordFile(documents);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) ThrowFileError(texts::kCannotLookAt, path, error.value());
    const std::string bytes = ReadBytes(path);
    const auto entries = Entries(bytes);
    if (!entries || entries->size() < 2) ThrowNotAWholeRecord(path);
    auto record = ParseFiles((*entries)[0], *entries);
    if (!record) ThrowNotAWholeRecord(path);
    const bool withServerPaths = record->identities == RecordedIdentities::Whole;
    for (const RecordedFile& file : record->files) {
        if (!IsUpdateFile(documents, file, withServerPaths))
            throw UnusableRecord(std::string(texts::kNotAnUpdateFile) + PrintableText(file.relative));
    }
    // Of the files installed to one place, the last alone counts: the install moves it over the
    // others, which are then neither staged nor in their place.
    std::set<fs::path> places;
    std::vector<RecordedFile> counted;
    for (auto file = record->files.rbegin(); file != record->files.rend(); ++file) {
        if (places.insert(*UpdatePaths::InstalledPath(documents, file->relative)).second)
            counted.push_back(std::move(*file));
    }
    record->files.assign(std::make_move_iterator(counted.rbegin()), std::make_move_iterator(counted.rend()));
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
