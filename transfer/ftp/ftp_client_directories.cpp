// Directories, file operations without transfer, file facts and listings.
#include <charconv>
#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"
#include "foundation/common/printable_text.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_support.h"
#include "transfer/ftp/ftp_list_parser.h"

namespace kavrin::net::ftp {

namespace t = client_texts;
using detail::CheckNotEmpty;
using detail::NormalisePath;
using detail::Wrapped;

namespace {

// Carries out the client's commands on directories and files by name, and reads file facts and
// listings. A method sends its command and then, where the answer matters, parses LastResponse(),
// so no other command may come between the two. Refused commands surface as an FtpException that
// names the failed operation and holds the original inside, while the listing methods let the
// refusal through as it is. The two ChangeDirectory methods keep currentDirectory_ in step by
// asking the server, and GetDirList() without a path uses it as the parent of the entries.
// FileExists and the deep listing are built from these methods.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    // begin may equal the size once more after a trailing slash; that round finds an empty piece
    // and drops it. "/a//b/" gives "a" and "b".
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        if (end > begin) pieces.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return pieces;
}

// The path with empty and "." segments dropped and ".." taking back the segment before it,
// for telling whether two names a server gave lead to the same directory.
std::string LexicalPath(const std::string& path) {
    // Worked through: "/a/./b//../c" pushes a, skips ".", pushes b, lets ".." remove b and pushes
    // c, which gives "/a/c".
    std::vector<std::string> segments;
    for (std::string& piece : SplitPath(NormalisePath(path))) {
        if (piece == ".") continue;
        if (piece == "..") {
            // A ".." kept at the front of a relative path must not be cancelled by the next one:
            // "../.." stays two levels up, while "a/../b" becomes "b".
            if (!segments.empty() && segments.back() != "..") {
                segments.pop_back();
                continue;
            }
            if (!path.empty() && path.front() == '/') continue;  // above the root is the root
        }
        segments.push_back(std::move(piece));
    }
    // SplitPath drops the leading slash, so it is put back here; otherwise "/a" and "a" would
    // count as the same directory. The raw argument is looked at, hence the test for a backslash
    // too.
    std::string result = !path.empty() && (path.front() == '/' || path.front() == '\\') ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) result += (i > 0 ? "/" : "") + segments[i];
    return result;
}

}  // namespace

// ---- Directories ----

void FtpClient::ChangeDirectory(const std::string& path) {
    CheckNotEmpty(path, "path");
    const std::string normalised = NormalisePath(path);
    try {
        // The server gets the normalised path, but the error message quotes the path as the caller
        // wrote it.
        SendCommand(FtpCommand::Cwd, {normalised});
    } catch (const FtpException&) {
        throw FtpException(t::kChangeDirectoryFailed + path, std::current_exception());
    }
    // Asked of the server instead of computed from the argument, since a relative path or a link
    // can end somewhere the text does not show. It stands outside the try, so a failing PWD
    // reports its own message.
    currentDirectory_ = GetWorkingDirectory();
}

void FtpClient::ChangeDirectoryMultiPath(const std::string& path) {
    CheckNotEmpty(path, "path");
    try {
        // One CWD per segment, each relative to the directory just entered: "a/b/c" sends CWD a,
        // CWD b, CWD c and a single PWD at the end. If a segment is refused, the session stays in
        // the last directory that was entered.
        for (const std::string& piece : SplitPath(NormalisePath(path))) SendCommand(FtpCommand::Cwd, {piece});
    } catch (const FtpException&) {
        throw FtpException(t::kChangeDirectoryFailed + path, std::current_exception());
    }
    currentDirectory_ = GetWorkingDirectory();
}

void FtpClient::ChangeDirectoryUp() {
    // currentDirectory_ is not refreshed here, which saves a PWD per step for FileExists. Code
    // that needs the real place after a CDUP has to call GetWorkingDirectory.
    Wrapped(*this, t::kChangeDirectoryUpFailed, [&] { SendCommand(FtpCommand::Cdup); });
}

std::string FtpClient::GetWorkingDirectory() {
    Wrapped(*this, t::kWorkingDirectoryFailed, [&] { SendCommand(FtpCommand::Pwd); });
    const std::string& text = LastResponse().Text();
    // A reply that does not start with a quote is handed back whole, as there is no marked path to
    // cut out.
    if (text.empty() || text.front() != '"') return text;
    // A quote inside the quoted path is written twice.
    std::string path;
    // Example: the reply text "/a ""b""" is current, with its quotes, gives /a "b". A doubled
    // quote adds one quote and skips its twin; the first single quote ends the path, and the words
    // after it are ignored.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            path.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            path.push_back('"');
            ++i;
        } else {
            return path;
        }
    }
    // Reached only when the text ran out before a closing quote, so a cut-off path is never
    // returned as if it were complete.
    throw kavrin::ArgumentOutOfRangeException(t::kUnclosedQuote + PrintableText(text));
}

void FtpClient::MakeDirectory(const std::string& path) {
    CheckNotEmpty(path, "path");
    Wrapped(*this, t::kMakeDirectoryFailed + path, [&] { SendCommand(FtpCommand::Mkd, {path}); });
}

void FtpClient::DeleteDirectory(const std::string& path) {
    CheckNotEmpty(path, "path");
    Wrapped(*this, t::kDeleteDirectoryFailed + path, [&] { SendCommand(FtpCommand::Rmd, {path}); });
}

// ---- Files ----

void FtpClient::DeleteFile(const std::string& path) {
    CheckNotEmpty(path, "path");
    Wrapped(*this, t::kDeleteFileFailed + path, [&] { SendCommand(FtpCommand::Dele, {path}); });
}

void FtpClient::Rename(const std::string& oldPath, const std::string& newPath) {
    CheckNotEmpty(oldPath, "oldPath");
    CheckNotEmpty(newPath, "newPath");
    Wrapped(*this, t::kRenameFailed + oldPath + " to " + newPath, [&] {
        // RNTO has to follow RNFR directly. If RNFR is refused it throws, so RNTO is not sent, and
        // both steps share one error message.
        SendCommand(FtpCommand::Rnfr, {oldPath});
        SendCommand(FtpCommand::Rnto, {newPath});
    });
}

void FtpClient::MoveFile(const std::string& path, const std::string& newPath) {
    CheckNotEmpty(path, "path");
    CheckNotEmpty(newPath, "newPath");
    LocalMemoryStream contents;
    // The contents travel through memory, so the whole file has to fit there.
    GetFile(path, contents, false);
    // The download leaves the stream at its end; without the rewind the upload would start there.
    contents.SetPosition(0);
    PutFile(contents, newPath, FileAction::Create);
    // Comes last on purpose: if the download or upload throws, the source file is still on the
    // server.
    DeleteFile(path);
}

bool FtpClient::FileExists(const std::string& path) {
    CheckNotEmpty(path, "path");
    const std::string normalised = NormalisePath(path);
    const std::vector<std::string> pieces = SplitPath(normalised);
    // A path of slashes alone names no file.
    if (pieces.empty()) return false;

    // An absolute path: its folder is listed by its own path, since a walk down from the
    // current directory would look in the wrong place.
    if (normalised.front() == '/') {
        std::string folder = "/";
        // Joins all pieces but the last, without a trailing slash: "/dir/sub/deep.txt" gives
        // "/dir/sub", and "/top.txt" leaves "/".
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            folder += pieces[i] + (i + 2 < pieces.size() ? "/" : "");
        try {
            return GetDirList(folder).Find(pieces.back()).has_value();
        } catch (const FtpException&) {
            return false;
        }
    }

    const std::string sought = pieces.size() >= 2 ? pieces.back() : normalised;
    // Counts the directories really entered, so that a walk that stops halfway is undone by just
    // as many CDUPs.
    int levels = 0;
    bool failed = false;
    try {
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            ChangeDirectory(pieces[i]);
            ++levels;
        }
    } catch (const FtpException&) {
        failed = true;
    }
    bool found = false;
    if (!failed) {
        try {
            found = GetDirList().Find(sought).has_value();
        } catch (const FtpException&) {
            // An unreadable listing means the file was not found.
        }
    }
    try {
        for (; levels > 0; --levels) ChangeDirectoryUp();
    } catch (const FtpException&) {
        // A failed return to the starting directory does not change the answer already found.
    }
    return found;
}

std::int64_t FtpClient::GetFileSize(const std::string& path) {
    CheckNotEmpty(path, "path");
    Wrapped(*this, t::kFileSizeFailed + path, [&] { SendCommand(FtpCommand::Size, {path}); });
    const std::string& text = LastResponse().Text();
    std::int64_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The number must fill the whole text: "12" passes, while "12 bytes", an empty text and a
    // value beyond 64 bits are refused.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw kavrin::FormatException(t::kSizeNotNumber + PrintableText(text));
    }
    return size;
}

DateTime FtpClient::GetFileDateTime(const std::string& path, bool adjustToLocalTime) {
    CheckNotEmpty(path, "path");
    Wrapped(*this, t::kFileDateTimeFailed + path, [&] { SendCommand(FtpCommand::Mdtm, {path}); });
    const std::string stamp = LastResponse().Text();
    // Checked before any digits are cut out, as the fixed positions below need 14 characters.
    if (stamp.size() < 14)
        throw kavrin::ArgumentOutOfRangeException(t::kTimeStampTooShort + PrintableText(stamp));
    if (!ascii::AllDigits(std::string_view(stamp).substr(0, 14)))
        throw kavrin::FormatException(t::kTimeStampNotDigits + PrintableText(stamp));
    // Fractions of a second after the 14 digits are left out.
    using ascii::DigitsValue;
    const DateTime universal(DigitsValue(stamp, 0, 4), DigitsValue(stamp, 4, 2), DigitsValue(stamp, 6, 2),
                             DigitsValue(stamp, 8, 2), DigitsValue(stamp, 10, 2), DigitsValue(stamp, 12, 2));
    if (!adjustToLocalTime) return universal;
    // Ticks counted from 1970 are turned into a system_clock instant, which shares that epoch, and
    // the adjusted value is built from it.
    const std::int64_t sinceEpoch = universal.Ticks() - DateTime(1970, 1, 1).Ticks();
    const std::chrono::system_clock::time_point instant(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(DateTime::TickSpan(sinceEpoch)));
    return DateTime::FromTimePoint(instant);
}

void FtpClient::SetDateTime(const std::string& path, const DateTime& dateTime) {
    CheckNotEmpty(path, "path");
    try {
        // The time goes before the path, and dateTime is formatted as given, with no shift to
        // universal time here.
        SendCommand(FtpCommand::Mdtm, {dateTime.ToString(t::kTimeStampFormat), path});
    } catch (const FtpException&) {
        throw FtpException(t::kSetDateTimeFailed + path, std::current_exception());
    }
}

// ---- Listings ----

std::string FtpClient::ListText(FtpCommand command, std::vector<std::string> arguments) {
    return TransferText(FtpRequest(Encoding(), command, std::move(arguments)));
}

std::string FtpClient::GetNameList() {
    return ListText(FtpCommand::Nlst, {});
}

std::string FtpClient::GetNameList(const std::string& path) {
    return ListText(FtpCommand::Nlst, {path});
}

// LIST goes without options: servers that take its argument for a path alone refuse
// "-al path", and a plain LIST is the long form on every server.
std::string FtpClient::GetDirListAsText() {
    return ListText(FtpCommand::List, {});
}

std::string FtpClient::GetDirListAsText(const std::string& path) {
    return ListText(FtpCommand::List, {path});
}

FtpItemCollection FtpClient::GetDirList() {
    const std::string text = GetDirListAsText();
    // Made on first use and then kept; a parser that is already there is used instead.
    if (!itemParser_) itemParser_ = std::make_shared<FtpListParser>();
    return FtpItemCollection(currentDirectory_, text, *itemParser_);
}

FtpItemCollection FtpClient::GetDirList(const std::string& path) {
    const std::string text = GetDirListAsText(path);
    if (!itemParser_) itemParser_ = std::make_shared<FtpListParser>();
    // The path as given becomes the parent of the entries, so a relative argument gives relative
    // full paths: "dir" leads to "dir/inner.txt".
    return FtpItemCollection(path, text, *itemParser_);
}

// Depth first without recursion: a server's tree, however deep, costs no stack. A path is
// listed once at most, however the server names it ("a/./b", "a//b", "a/x/../b"), and the
// walk goes no deeper than MaxListingDepth, so a tree that loops ends.
FtpItemCollection FtpClient::GetDirListDeep(const std::string& path) {
    // One directory on the way down: its listing and the index of the entry to look at next, so
    // the walk can resume there after a subdirectory is done.
    struct Level {
        FtpItemCollection listing;
        std::size_t next = 0;
    };
    FtpItemCollection result;
    std::unordered_set<std::string> listed{LexicalPath(path)};
    std::vector<Level> levels;
    levels.push_back({GetDirList(path)});
    result.Merge(levels.back().listing);
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.listing.Count()) {
            levels.pop_back();
            continue;
        }
        // Cancelling ends the walk without an exception; the caller gets the entries merged so
        // far.
        if (CheckCanceled()) break;
        const FtpItem& item = level.listing[level.next++];
        if (item.ItemType() != FtpItemType::Directory) continue;
        if (!listed.insert(LexicalPath(item.FullPath())).second) continue;
        // The starting directory counts as the first level. With a limit of 2 its subdirectories
        // are listed, and a directory found inside one of those throws, which gives up the whole
        // result.
        if (levels.size() >= static_cast<std::size_t>(maxListingDepth_)) {
            throw FtpException(t::kListingTooDeep + std::to_string(maxListingDepth_) + ": " +
                               item.FullPath());
        }
        FtpItemCollection below = GetDirList(item.FullPath());  // `level` is not used after this
        // Merged before the listing is moved onto the stack, and before its own subdirectories are
        // visited, so parents precede their contents.
        result.Merge(below);
        levels.push_back({std::move(below)});
    }
    return result;
}

}  // namespace kavrin::net::ftp
