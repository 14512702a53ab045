#include "uitoolkit/log.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/common/errors.h"
#include "foundation/common/kavrin_format.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

void AppendToFile(const std::string& folder, const std::string& path, const std::string& line) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw IOException("cannot create the log folder " + folder + ": " + error.message());
    bool exists = std::filesystem::exists(path, error);
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file) throw IOException("cannot open the log file " + path);
    if (!exists) file << "\xEF\xBB\xBF";
    file << line;
    file.flush();
    if (!file) throw IOException("cannot write the log file " + path);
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
        line += tag;
        line += texts::kLogTagClose;
    }
    line += timeStamp;
    line += texts::kLogSeparator;
    line += message;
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
