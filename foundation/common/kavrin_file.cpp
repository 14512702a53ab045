/*
 * Reads and replaces whole files, takes path names apart and clears old files out of a folder. The
 * reads share one template that fetches the raw bytes, and the text forms then pass them through
 * utf8::Sanitize; text to be written is sanitised before AtomicWriteFile gets it. The helpers that
 * split a path rest on LastStop, where the set of stop characters decides whether an extension or
 * a file name is cut off. No state is kept between calls.
 */
#include "foundation/common/kavrin_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>

#include "foundation/common/atomic_file.h"
#include "foundation/common/bounded_file.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_array.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/common/utf8.h"

namespace kavrin {

namespace {

// The volume separator is the same character as the time separator of the date texts.
static_assert(KavrinFormat::kTimeSeparator == ':');

// Reads until the end of the file, whatever the file's size said when it was opened: a short
// read is not the end.
template <class Bytes>
Bytes ReadFileInto(const std::string& path) {
    BoundedFile file(path, BoundedFile::Open::Waiting);
    if (file.IsFolder()) ThrowIOError("cannot read", path, EISDIR);
    Bytes bytes;
    // The largest size_t as the limit means no cap: the whole file ends up in memory.
    file.ReadInto(bytes, std::numeric_limits<std::size_t>::max());
    return bytes;
}

std::string ReadFileBytes(const std::string& path) {
    return ReadFileInto<std::string>(path);
}

std::size_t LastStop(std::string_view path, std::string_view stops) {
    // Every stop character is ASCII, and an ASCII byte is always a character of its own, so the
    // byte position is the position of that character.
    return path.find_last_of(stops);
}

}  // namespace

std::vector<std::uint8_t> KavrinFileUtil::ReadAllBytes(const std::string& path) {
    return ReadFileInto<std::vector<std::uint8_t>>(path);
}

std::string KavrinFileUtil::ReadAllText(const std::string& path) {
    return utf8::Sanitize(ReadFileBytes(path));
}

std::vector<std::string> KavrinFileUtil::ReadAllLines(const std::string& path) {
    std::string text = utf8::Sanitize(ReadFileBytes(path));
    std::string_view rest(text);
    // The mark has to go before the split, or it would become part of the first line. `rest` only
    // views `text`, so `text` must outlive the loop.
    if (rest.starts_with(utf8::kByteOrderMark)) rest.remove_prefix(utf8::kByteOrderMark.size());
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < rest.size(); ++at) {
        if (rest[at] != '\r' && rest[at] != '\n') continue;
        if (at > start) lines.emplace_back(rest.substr(start, at - start));
        // CR LF is stepped over as one break: in "a\r\nb" the CR at 1 ends "a", `at` moves to 2
        // and the next line starts at 3. LF CR stays two breaks, with an empty line between them
        // that the test above drops.
        if (rest[at] == '\r' && at + 1 < rest.size() && rest[at + 1] == '\n') ++at;
        start = at + 1;
    }
    // The last line may lack a break; after a closing break `start` equals the size and nothing is
    // added.
    if (start < rest.size()) lines.emplace_back(rest.substr(start));
    return lines;
}

void KavrinFileUtil::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    AtomicWriteFile(path, bytes.data(), bytes.size());
}

void KavrinFileUtil::WriteAllText(const std::string& path, std::string_view text) {
    AtomicWriteFile(path, utf8::Sanitize(text));
}

void KavrinFileUtil::WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    // An item that holds line breaks itself is written as it stands and reads back as several
    // lines. An empty list gives an empty file.
    AtomicWriteFile(path, utf8::Sanitize(text));
}

void KavrinFileUtil::WriteAllLines(const std::string& path, const std::vector<DynamicValue>& lines) {
    WriteAllLines(path, KavrinArrayUtil::ToTextArray(lines));
}

std::string KavrinFileUtil::ChangeExtension(std::string_view path, std::string_view extension) {
    // The stops hold the separators as well as the dot, so a dot found last has no separator after
    // it. In "dir.d/file" the last stop is the '/' at 5, and the path is kept whole.
    const std::size_t i = LastStop(path, kExtensionStops);
    std::string out(i != std::string_view::npos && path[i] == '.' ? path.substr(0, i) : path);
    out.append(extension);
    return out;
}

std::string KavrinFileUtil::RemoveExtension(std::string_view path) {
    const std::size_t i = LastStop(path, kExtensionStops);
    return std::string(i != std::string_view::npos && path[i] == '.' ? path.substr(0, i) : path);
}

std::string KavrinFileUtil::ExtensionOf(std::string_view path) {
    const std::size_t i = LastStop(path, kExtensionStops);
    return i != std::string_view::npos && path[i] == '.' ? std::string(path.substr(i)) : std::string();
}

bool KavrinFileUtil::IsRootedPath(std::string_view path) {
    return path.find(KavrinFormat::kTimeSeparator) != std::string_view::npos ||
           (!path.empty() && (path.front() == '/' || path.front() == '\\'));
}

bool KavrinFileUtil::IsSeparatorAt(std::string_view path, int index) {
    if (index < 0) return false;
    // A negative index is turned away first because the cast would make it a huge position. The
    // index counts characters, hence the conversion to a byte offset.
    const std::size_t at = utf8::ByteOffset(path, static_cast<std::size_t>(index));
    return at < path.size() && (path[at] == '/' || path[at] == '\\');
}

std::string KavrinFileUtil::TrimTrailingSeparator(std::string_view path) {
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
    return std::string(path);
}

int KavrinFileUtil::LastIndexOfAnyChar(std::string_view chars, std::string_view text) {
    const std::u32string wanted = utf8::Decode(chars);
    int found = -1;
    int index = 0;
    // DecodeAt sets `len` to the bytes of the current character, and the loop step relies on it.
    // Later matches overwrite earlier ones: '/' in "a/b/c" gives 1, then 3.
    for (std::size_t at = 0, len = 0; at < text.size(); at += len, ++index) {
        if (wanted.find(utf8::DecodeAt(text, at, &len)) != std::u32string::npos) found = index;
    }
    return found;
}

std::string KavrinFileUtil::DirectoryPartOf(std::string_view path) {
    const std::size_t i = LastStop(path, kSeparators);
    return i == std::string_view::npos ? std::string() : std::string(path.substr(0, i + 1));
}

std::string KavrinFileUtil::FileNamePartOf(std::string_view path) {
    const std::size_t i = LastStop(path, kSeparators);
    return std::string(i == std::string_view::npos ? path : path.substr(i + 1));
}

void KavrinFileUtil::DeleteFilesOlderThan(const std::string& folder, const DateTime& limit) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) ThrowIOError("cannot list the folder", folder, errno);
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared in each round because the stat and unlink calls below may leave it set.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) ThrowIOError("cannot list the folder", folder, errno);
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = prefix + name;
        struct stat file {};
        // A file that has gone since the listing needs no deleting.
        if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) continue;
        const auto written = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(file.st_mtim.tv_sec) + std::chrono::nanoseconds(file.st_mtim.tv_nsec)));
        // The comparison is strict, so a file written exactly at `limit` stays. ENOENT means that
        // the file went away after the stat, which is the wanted result.
        if (DateTime::FromTimePoint(written) < limit && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
            ThrowIOError("cannot delete", path, errno);
        }
    }
}

}  // namespace kavrin
