#include "transfer/update/update_record.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <set>
#include <span>
#include <string_view>
#include <system_error>

#include "appdata/app_settings.h"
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
// In the old entry of a file whose place held nothing; in the owed entry.
constexpr std::string_view kNothing = "-";
constexpr std::string_view kOwed = "1";
constexpr std::string_view kNotOwed = "0";
// The entries of one file in the current form: its path, its server path, its identity, the
// file that stood in its place, that file's kept copy, and whether it is owed.
constexpr std::size_t kCurrentWidth = 6;
constexpr std::size_t kWithoutUndoWidth = 3;
// Where the header, the stamp and the count of the current forms lie: the first bytes.
constexpr std::size_t kHeadBytes = 256;
// The most a file's entries take beside its two paths: three identities of three numbers of at
// most 20 digits and a sign each, and the ends.
constexpr std::uintmax_t kFileEntriesBytes = 256;
// No staged path, and so no path of a record, is longer than the system takes.
constexpr std::uintmax_t kPathBytes = PATH_MAX;

// The most bytes a record of `files` files takes, its head and end included.
std::uintmax_t MaxBytesFor(std::size_t files) {
    return kHeadBytes + files * (2 * kPathBytes + kFileEntriesBytes);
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

// An identity entry: none for an empty one; false for one that is no identity.
bool ParseIdentity(std::string_view text, std::optional<FileIdentity>& identity) {
    identity.reset();
    if (text.empty()) return true;
    identity.emplace();
    return ParseNumbers(text, identity->inode, identity->size, identity->modified);
}

[[noreturn]] void ThrowNotAWholeRecord(const fs::path& path) {
    throw UnusableRecord(std::string(texts::kNotAWholeRecord) + ShownPath(path));
}

[[noreturn]] void ThrowTooLarge(const fs::path& path, std::uintmax_t size) {
    std::string message(texts::kRecordTooLarge);
    message += ShownPath(path);
    message += texts::kReasonSeparator;
    message += std::to_string(size);
    message += texts::kBytes;
    throw UnusableRecord(message);
}

bool IsHeader(std::string_view entry) {
    return entry == texts::kRecordHeader || entry == texts::kRecordHeaderWithoutUndo ||
           entry == texts::kRecordHeaderWithoutEnd || entry == texts::kRecordHeaderWithDevices ||
           entry == texts::kRecordHeaderWithoutIdentities;
}

bool IsCounted(std::string_view header) {
    return header == texts::kRecordHeader || header == texts::kRecordHeaderWithoutUndo;
}

// The first `count` entries of `bytes`, each without its end; none when there are fewer.
std::optional<std::vector<std::string_view>> FirstEntries(std::string_view bytes, std::size_t count) {
    std::vector<std::string_view> entries;
    for (std::size_t start = 0; entries.size() < count;) {
        const std::size_t end = bytes.find(kEnd, start);
        if (end == std::string_view::npos) return std::nullopt;
        entries.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

// Every entry of `bytes`, which ends in NUL; none for bytes that do not, or that hold more than
// `most` entries (looked at before any is kept).
std::optional<std::vector<std::string_view>> Entries(std::string_view bytes, std::size_t most) {
    if (bytes.empty() || bytes.back() != kEnd) return std::nullopt;
    if (static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), kEnd)) > most) return std::nullopt;
    std::vector<std::string_view> entries;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find(kEnd, start);
        entries.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

// The record's bytes, read from one open file. UnusableRecord before the rest is read in: for a
// file that is no plain file, whose head is none of the forms' or whose count is no count of
// files, or that is larger than any record (of its count, for the forms that have one).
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
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > MaxBytesFor(UpdateRecord::MaxFiles())) ThrowTooLarge(path, size);
    std::string bytes;
    char block[64 * 1024];
    const auto readMore = [&](std::size_t most) {
        for (;;) {
            const ssize_t got = ::read(fd, block, std::min(sizeof block, most));
            if (got >= 0) return static_cast<std::size_t>(got);
            const int error = errno;
            if (error != EINTR) ThrowFileError(texts::kCannotRead, path, error);
        }
    };
    while (bytes.size() < kHeadBytes) {
        const std::size_t got = readMore(kHeadBytes - bytes.size());
        if (got == 0) break;
        bytes.append(block, got);
    }
    const auto head = FirstEntries(bytes, 1);
    if (!head || !IsHeader((*head)[0])) ThrowNotAWholeRecord(path);
    if (IsCounted((*head)[0])) {
        const auto counted = FirstEntries(bytes, 3);
        std::size_t count = 0;
        if (!counted || !ParseNumbers((*counted)[2], count) || count == 0 || count > UpdateRecord::MaxFiles())
            ThrowNotAWholeRecord(path);
        if (size > MaxBytesFor(count)) ThrowTooLarge(path, size);
    }
    for (;;) {
        const std::size_t got = readMore(sizeof block);
        if (got == 0) return bytes;
        bytes.append(block, got);
        if (bytes.size() > size) ThrowTooLarge(path, bytes.size());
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

// What stood in a file's place, from its old and kept entries: none for a file without an undo
// (both empty); false for entries that are no such thing.
bool ParseBefore(std::string_view old, std::string_view kept, std::optional<PlaceBefore>& before) {
    before.reset();
    if (old.empty()) return kept.empty();
    before.emplace();
    if (old == kNothing) return kept.empty();
    return ParseIdentity(old, before->old) && ParseIdentity(kept, before->kept) && before->kept;
}

// A file of the current form, from its entries; none for entries that are none.
std::optional<RecordedFile> ParseCurrentFile(const std::string_view* entry) {
    RecordedFile file{std::string(entry[0]), std::string(entry[1])};
    if (!ParseIdentity(entry[2], file.identity) || !ParseBefore(entry[3], entry[4], file.before))
        return std::nullopt;
    if (entry[5] != kOwed && entry[5] != kNotOwed) return std::nullopt;
    file.owed = entry[5] == kOwed;
    // A staged file comes with what its place held; one to fetch again has neither.
    if (file.before.has_value() != file.identity.has_value()) return std::nullopt;
    return file;
}

// A file of the forms without an undo, from its path, server path and identity entries; none
// for entries that are none.
std::optional<RecordedFile> ParseFileWithoutUndo(const std::string_view* entry) {
    RecordedFile file{std::string(entry[0]), std::string(entry[1])};
    if (!ParseIdentity(entry[2], file.identity)) return std::nullopt;
    return file;
}

// The entries of one file in a form that has a count: the current one's, or those without undo.
std::size_t CountedWidth(std::string_view header) {
    return header == texts::kRecordHeader ? kCurrentWidth : kWithoutUndoWidth;
}

// Adds the files of `entries`, `width` entries each, to `files`; false where one is none.
bool AddFiles(std::span<const std::string_view> entries, std::size_t width,
              std::optional<RecordedFile> (*parse)(const std::string_view*),
              std::vector<RecordedFile>& files) {
    if (entries.size() % width != 0) return false;
    for (std::size_t at = 0; at < entries.size(); at += width) {
        auto file = parse(&entries[at]);
        if (!file) return false;
        files.push_back(std::move(*file));
    }
    return true;
}

// The files of the record in the forms after the header and the stamp; none when the entries are
// not whole files of that form.
std::optional<UpdateRecord> ParseFiles(std::string_view header,
                                       const std::vector<std::string_view>& entries) {
    if (entries.size() < 2) return std::nullopt;
    UpdateRecord record;
    record.stamp = entries[1];
    const auto first = entries.begin() + 2;
    const std::span<const std::string_view> fileEntries(first, entries.end());
    if (header == texts::kRecordHeaderWithoutIdentities) {
        record.identities = RecordedIdentities::None;
        for (auto entry = first; entry != entries.end(); ++entry)
            record.files.push_back({std::string(*entry)});
        return record;
    }
    if (header == texts::kRecordHeaderWithDevices) {
        if (fileEntries.size() % 2 != 0) return std::nullopt;
        record.identities = RecordedIdentities::InodesOnly;
        for (auto entry = first; entry != entries.end(); entry += 2) {
            std::uint64_t device = 0;
            FileIdentity identity;
            if (!ParseNumbers(*(entry + 1), device, identity.inode)) return std::nullopt;
            record.files.push_back({std::string(*entry), {}, identity});
        }
        return record;
    }
    if (header == texts::kRecordHeaderWithoutEnd) {
        if (!AddFiles(fileEntries, kWithoutUndoWidth, ParseFileWithoutUndo, record.files))
            return std::nullopt;
        return record;
    }
    // The count of files, their entries, then the end: a cut anywhere leaves one of them out.
    const std::size_t width = CountedWidth(header);
    std::size_t count = 0;
    if (fileEntries.size() < 2 || !ParseNumbers(fileEntries.front(), count) ||
        fileEntries.back() != texts::kRecordEnd || (fileEntries.size() - 2) / width != count ||
        !AddFiles(fileEntries.subspan(1, fileEntries.size() - 2), width,
                  width == kCurrentWidth ? ParseCurrentFile : ParseFileWithoutUndo, record.files))
        return std::nullopt;
    return record;
}

// The most entries a record of `header` may hold: its count's worth for the forms that have one.
std::size_t MostEntries(std::string_view header, std::string_view bytes) {
    if (IsCounted(header)) {
        std::size_t count = 0;
        ParseNumbers((*FirstEntries(bytes, 3))[2], count);
        return 4 + count * CountedWidth(header);
    }
    return 2 + UpdateRecord::MaxFiles() * kWithoutUndoWidth;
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

bool UpdateRecord::CanBeUndone() const {
    return !files.empty() && std::all_of(files.begin(), files.end(),
                                         [](const RecordedFile& file) { return file.before.has_value(); });
}

std::size_t UpdateRecord::MaxFiles() {
    return 2 * AppSettings::Instance().ReplyBounds().listRows;
}

void UpdateRecord::Write(const fs::path& documents) const {
    if (identities != RecordedIdentities::Whole)
        throw ArgumentException("a record of less than whole identities is no longer written");
    if (files.empty() || files.size() > MaxFiles())
        throw ArgumentException("a record names at least one file and at most MaxFiles");
    std::string bytes(texts::kRecordHeader);
    bytes += kEnd;
    bytes += stamp;
    bytes += kEnd;
    bytes += std::to_string(files.size());
    bytes += kEnd;
    for (const RecordedFile& file : files) {
        if (file.serverPath.empty()) throw ArgumentException("a recorded file without its server path");
        if (file.before.has_value() != file.identity.has_value())
            throw ArgumentException(
                "a staged file comes with what its place held, one to fetch again with neither");
        if (file.before && file.before->old.has_value() != file.before->kept.has_value())
            throw ArgumentException("a file that stood in a place is kept, and only such a file");
        for (const std::string* entry : {&file.relative, &file.serverPath}) {
            bytes += *entry;
            bytes += kEnd;
        }
        bytes += IdentityText(file.identity);
        bytes += kEnd;
        if (file.before) bytes += file.before->old ? IdentityText(file.before->old) : std::string(kNothing);
        bytes += kEnd;
        if (file.before) bytes += IdentityText(file.before->kept);
        bytes += kEnd;
        bytes += file.owed ? kOwed : kNotOwed;
        bytes += kEnd;
    }
    bytes += texts::kRecordEnd;
    bytes += kEnd;
    // What could not be read back is not written.
    if (bytes.size() > MaxBytesFor(files.size()))
        throw ArgumentException("a recorded path is longer than any staged path");
    AtomicWriteFile(UpdatePaths::RecordFile(documents).string(), bytes, FileAccess::OwnerOnly);
}

std::optional<UpdateRecord> UpdateRecord::Read(const fs::path& documents) {
    const fs::path path = UpdatePaths::RecordFile(documents);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) ThrowFileError(texts::kCannotLookAt, path, error.value());
    const std::string bytes = ReadBytes(path);
    // The header is known by now; the end, where the form has one, is looked at before anything
    // is split.
    const std::string_view header = (*FirstEntries(bytes, 1))[0];
    if (IsCounted(header)) {
        const std::string end = std::string(texts::kRecordEnd) + kEnd;
        if (!std::string_view(bytes).ends_with(end)) ThrowNotAWholeRecord(path);
    }
    const auto entries = Entries(bytes, MostEntries(header, bytes));
    if (!entries) ThrowNotAWholeRecord(path);
    auto record = ParseFiles(header, *entries);
    if (!record || record->files.empty()) ThrowNotAWholeRecord(path);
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
