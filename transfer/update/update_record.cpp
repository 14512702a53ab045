#include "transfer/update/update_record.h"

#include <limits.h>
#include <sys/stat.h>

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
#include "foundation/common/bounded_file.h"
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
// Where the header, the stamp and the count of the current forms lie: the first bytes.
constexpr std::size_t kHeadBytes = 256;
// The most an entry of a file takes beside its paths: an identity of three numbers of at most 20
// digits and a sign each, with their separators and its end.
constexpr std::size_t kOtherEntryBytes = 72;
// No staged path, and so no path of a record, is longer than the system takes.
constexpr std::size_t kPathBytes = PATH_MAX;

// The most bytes a record of `form` with `files` files takes, its head and end included: what a
// client of that form could have written.
std::uintmax_t MaxBytesFor(const RecordForm& form, std::size_t files) {
    const std::size_t paths = form.serverPaths ? 2 : 1;
    const std::size_t perFile = paths * (kPathBytes + 1) + (form.width - paths) * kOtherEntryBytes;
    return SaturatingAdd(kHeadBytes, SaturatingMultiply(files, perFile));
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

// Whether an entry of `bytes` from `entryStart` on (where the entry that the last look left open
// began) is longer than any entry of a record: a path is the longest. `entryStart` moves on to the
// entry still open at the end, so that more bytes are looked at once each.
bool HasOverlongEntry(std::string_view bytes, std::size_t& entryStart) {
    for (std::size_t end; (end = bytes.find(kEnd, entryStart)) != std::string_view::npos;
         entryStart = end + 1) {
        if (end - entryStart > kPathBytes) return true;
    }
    return bytes.size() - entryStart > kPathBytes;
}

// The record's bytes, read from one open file, and its form. UnusableRecord before the rest is
// read in: for a file that is no plain file, whose head is none of the forms' or whose count is
// no count of files, that is larger than any record (of its count, for the forms that have one),
// or that has an entry longer than a path.
std::string ReadBytes(const fs::path& path, const RecordForm*& form) {
    std::optional<BoundedFile> opened;
    try {
        opened.emplace(path.string());
    } catch (const IOException& failure) {
        ThrowFileError(texts::kCannotOpen, path, failure.SystemError());
    }
    BoundedFile& file = *opened;
    if (!file.IsRegular()) ThrowNotAWholeRecord(path);
    const std::uintmax_t size = file.Size();
    if (size > MaxBytesFor(CurrentRecordForm(), UpdateRecord::MaxFiles())) ThrowTooLarge(path, size);
    std::string bytes;
    std::size_t entryStart = 0;
    const auto readMore = [&](std::size_t most) {
        bool ended = false;
        try {
            ended = file.ReadInto(bytes, most);
        } catch (const IOException& failure) {
            ThrowFileError(texts::kCannotRead, path, failure.SystemError());
        }
        if (HasOverlongEntry(bytes, entryStart)) ThrowNotAWholeRecord(path);
        return ended;
    };
    readMore(kHeadBytes);
    const auto head = FirstEntries(bytes, 1);
    form = head ? RecordFormOf((*head)[0]) : nullptr;
    if (!form) ThrowNotAWholeRecord(path);
    if (form->counted) {
        const auto counted = FirstEntries(bytes, 3);
        std::size_t count = 0;
        if (!counted || !ParseNumbers((*counted)[2], count) || (count == 0 && !form->mayNotNameEveryPlace) ||
            count > UpdateRecord::MaxFiles())
            ThrowNotAWholeRecord(path);
        if (size > MaxBytesFor(*form, count)) ThrowTooLarge(path, size);
    } else if (size > MaxBytesFor(*form, UpdateRecord::MaxFiles())) {
        // No count: bounded by the most files any record holds, in this form's width.
        ThrowTooLarge(path, size);
    }
    constexpr std::size_t kBlock = 64 * 1024;
    while (!readMore(kBlock)) {
        if (bytes.size() > size) ThrowTooLarge(path, bytes.size());
    }
    if (bytes.size() > size) ThrowTooLarge(path, bytes.size());
    return bytes;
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

// A file of the third and fourth forms, from its path, server path and identity entries; none
// for entries that are none.
std::optional<RecordedFile> ParseFileWithoutUndo(const std::string_view* entry) {
    RecordedFile file{std::string(entry[0]), std::string(entry[1])};
    if (!ParseIdentity(entry[2], file.identity)) return std::nullopt;
    return file;
}

// A file of the second form, from its path and its device and inode, of which the inode alone
// is kept.
std::optional<RecordedFile> ParseFileWithDevice(const std::string_view* entry) {
    std::uint64_t device = 0;
    FileIdentity identity;
    if (!ParseNumbers(entry[1], device, identity.inode)) return std::nullopt;
    return RecordedFile{std::string(entry[0]), {}, identity};
}

std::optional<RecordedFile> ParsePathAlone(const std::string_view* entry) {
    return RecordedFile{std::string(entry[0])};
}

// A file of `form`, from its entries.
std::optional<RecordedFile> ParseFile(const RecordForm& form, const std::string_view* entry) {
    if (form.undo) return ParseCurrentFile(entry);
    if (form.serverPaths) return ParseFileWithoutUndo(entry);
    if (form.identities == RecordedIdentities::InodesOnly) return ParseFileWithDevice(entry);
    return ParsePathAlone(entry);
}

// Adds the files of `entries`, the form's width each, to `files`; false where one is none.
bool AddFiles(const RecordForm& form, std::span<const std::string_view> entries,
              std::vector<RecordedFile>& files) {
    if (entries.size() % form.width != 0) return false;
    for (std::size_t at = 0; at < entries.size(); at += form.width) {
        auto file = ParseFile(form, &entries[at]);
        if (!file) return false;
        files.push_back(std::move(*file));
    }
    return true;
}

// The files of the record after the header and the stamp; none when the entries are not whole
// files of its form.
std::optional<UpdateRecord> ParseFiles(const RecordForm& form, const std::vector<std::string_view>& entries) {
    if (entries.size() < 2) return std::nullopt;
    UpdateRecord record{std::string(entries[1]), {}, &form};
    const std::span<const std::string_view> fileEntries(entries.begin() + 2, entries.end());
    if (!form.counted) {
        if (!AddFiles(form, fileEntries, record.files)) return std::nullopt;
        return record;
    }
    // The count of files, their entries, then the end: a cut anywhere leaves one of them out.
    std::size_t count = 0;
    if (fileEntries.size() < 2 || !ParseNumbers(fileEntries.front(), count) ||
        fileEntries.back() != RecordEnd() || (fileEntries.size() - 2) / form.width != count ||
        !AddFiles(form, fileEntries.subspan(1, fileEntries.size() - 2), record.files))
        return std::nullopt;
    return record;
}

// The most entries a record of `form` may hold: its count's worth for the forms that have one.
std::size_t MostEntries(const RecordForm& form, std::string_view bytes) {
    if (form.counted) {
        std::size_t count = 0;
        ParseNumbers((*FirstEntries(bytes, 3))[2], count);
        return SaturatingAdd(4, SaturatingMultiply(count, form.width));
    }
    return SaturatingAdd(2, SaturatingMultiply(UpdateRecord::MaxFiles(), form.width));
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
    switch (form->identities) {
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

bool UpdateRecord::HasSomethingToFetch() const {
    return !files.empty() || form->mayNotNameEveryPlace;
}

std::size_t UpdateRecord::MaxFiles() {
    return SaturatingMultiply(2, AppSettings::Instance().ReplyBounds().listRows);
}

void UpdateRecord::Write(const fs::path& documents) const {
    if (form != &CurrentRecordForm() && form != &MarkedRecordForm())
        throw ArgumentException("a record of an earlier form is no longer written");
    if (!HasSomethingToFetch() || files.size() > MaxFiles())
        throw ArgumentException("a record names at least one file (or is marked) and at most MaxFiles");
    std::string bytes(form->header);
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
    bytes += RecordEnd();
    bytes += kEnd;
    // What could not be read back is not written.
    if (bytes.size() > MaxBytesFor(CurrentRecordForm(), files.size()))
        throw ArgumentException("a recorded path is longer than any staged path");
    AtomicWriteFile(UpdatePaths::RecordFile(documents).string(), bytes, FileAccess::OwnerOnly);
}

std::optional<UpdateRecord> UpdateRecord::Read(const fs::path& documents) {
    const fs::path path = UpdatePaths::RecordFile(documents);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) ThrowFileError(texts::kCannotLookAt, path, error.value());
    const RecordForm* form = nullptr;
    const std::string bytes = ReadBytes(path, form);
    // The end, where the form has one, is looked at before anything is split.
    if (form->counted && !std::string_view(bytes).ends_with(std::string(RecordEnd()) + kEnd))
        ThrowNotAWholeRecord(path);
    const auto entries = Entries(bytes, MostEntries(*form, bytes));
    if (!entries) ThrowNotAWholeRecord(path);
    auto record = ParseFiles(*form, *entries);
    if (!record || !record->HasSomethingToFetch()) ThrowNotAWholeRecord(path);
    for (const RecordedFile& file : record->files) {
        if (!IsUpdateFile(documents, file, form->serverPaths))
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
