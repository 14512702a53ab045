#include "uitoolkit/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "foundation/common/bounded_file.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/common/printable_text.h"
#include "foundation/common/utf8.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

// The diary is the user's alone: readable and writable by its owner only, from its making on
// (a file of an earlier run is made so too), in folders only its owner may enter.
void AppendToFile(const std::string& folder, const std::string& path, const std::string& line) {
    constexpr int kAppend = O_WRONLY | O_APPEND | O_CLOEXEC;
    // Every line but the day's first finds its file, and then its folders, in place: only a
    // missing file costs the folder making.
    FileDescriptor fd(::open(path.c_str(), kAppend));
    bool created = false;
    if (!fd.IsOpen()) {
        try {
            platform::Folders::MakePrivateFolders(folder);
        } catch (const std::filesystem::filesystem_error& error) {
            throw IOException("cannot create the log folder " + folder + ": " + error.code().message());
        }
        fd = FileDescriptor(::open(path.c_str(), kAppend | O_CREAT | O_EXCL, 0600));
        created = fd.IsOpen();
        if (!created && errno == EEXIST) fd = FileDescriptor(::open(path.c_str(), kAppend));
    }
    if (!fd.IsOpen()) throw IOException("cannot open the log file " + path);
    (void)::fchmod(fd.Get(), 0600);  // the umask does not narrow it; a foreign file stays as it is
    std::string bytes = created ? std::string(utf8::kByteOrderMark) + line : line;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // The close reports a write the file system took late (a full disk over NFS, say).
    if (::close(fd.Release()) != 0 || !written) throw IOException("cannot write the log file " + path);
}

}  // namespace

LogSettings& LogSettings::Instance() {
    static LogSettings settings;
    return settings;
}

std::string LogSettings::LogFolder() const {
    std::lock_guard lock(folderMutex_);
    if (folderSet_) return logFolder_;
    return platform::Folders::Documents().string();
}

void LogSettings::SetLogFolder(std::string folder) {
    std::lock_guard lock(folderMutex_);
    logFolder_ = std::move(folder);
    folderSet_ = true;
}

void Log::Write(std::string_view message) {
    if (LogSettings::Instance().InfoEnabled()) WriteLine(texts::kLogInfoTag, message);
}

void Log::Debug(std::string_view message) {
    if (LogSettings::Instance().DebugEnabled()) WriteLine(texts::kLogDebugTag, message);
}

void Log::Error(std::string_view message) {
    if (LogSettings::Instance().ErrorEnabled()) WriteLine({}, message);
}

void Log::WriteTagged(std::string_view message, std::string_view tag) {
    if (LogSettings::Instance().ErrorEnabled()) WriteLine(tag, message);
}

std::string Log::Folder() {
    return LogSettings::Instance().LogFolder() + std::string(texts::kLogSubfolder);
}

std::string Log::FileNameFor(std::string_view timeStamp) {
    std::string date(timeStamp.substr(0, 10));
    std::erase(date, KavrinFormat::kDateSeparator);
    return std::string(texts::kLogFilePrefix) + date + std::string(texts::kLogFileSuffix);
}

std::string Log::FormatLine(std::string_view tag, std::string_view timeStamp, std::string_view message) {
    std::string line(texts::kLogLead);
    if (!tag.empty()) {
        line += texts::kLogTagOpen;
        line += PrintableText(tag);
        line += texts::kLogTagClose;
    }
    line += timeStamp;
    line += texts::kLogSeparator;
    line += PrintableText(message);
    line += texts::kLogLineBreak;
    return line;
}

void Log::WriteLine(std::string_view tag, std::string_view message) {
    if (!LogSettings::Instance().Enabled()) return;
    std::lock_guard lock(LogMutex());
    std::string folder = Folder();
    // The file's date first, then the line's time: a line written across midnight goes into
    // the earlier day's file.
    std::string path = (std::filesystem::path(folder) / FileNameFor(KavrinFormat::NowText())).string();
    std::string line = FormatLine(tag, KavrinFormat::NowText(), message);
    platform::ConsoleWriteLine(std::string_view(line).substr(0, line.size() - texts::kLogLineBreak.size()));
    AppendToFile(folder, path, line);
}

LoggedException::LoggedException(const std::string& message) : std::runtime_error(message) {
    Log::Write(KavrinFormat::NowText() + std::string(texts::kLoggedExceptionMark) + message);
}

}  // namespace kavrin::pova::common
