#pragma once

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavrin::pova::common {

// Where the diary goes and which levels are written. One instance for the process.
class LogSettings {
public:
    static LogSettings& Instance();

    // The base folder; the log files live in its log subfolder. Until set, it is the current
    // Documents folder of the platform (read at each use, so it follows the home folder).
    std::string LogFolder() const;
    void SetLogFolder(std::string folder);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool InfoEnabled() const { return infoEnabled_; }
    void SetInfoEnabled(bool value) { infoEnabled_ = value; }
    bool DebugEnabled() const { return debugEnabled_; }
    void SetDebugEnabled(bool value) { debugEnabled_ = value; }
    bool ErrorEnabled() const { return errorEnabled_; }
    void SetErrorEnabled(bool value) { errorEnabled_ = value; }

private:
    LogSettings() = default;

    mutable std::mutex folderMutex_;
    std::string logFolder_;
    bool folderSet_ = false;
    std::atomic<bool> enabled_{true};
    std::atomic<bool> infoEnabled_{true};
    std::atomic<bool> debugEnabled_{true};
    std::atomic<bool> errorEnabled_{true};
};

// The plain-text diary: one UTF-8 file a day in the log folder (the owner's alone, mode 0600,
// in folders it makes for its owner alone, mode 0700),
// one line a call, also echoed to the console. Messages carry texts of the service: their
// control characters, line breaks too, are written as visible escapes, so one call is one line.
// Any thread; lines never interleave. A failure to write the file reaches the caller as
// IOException (the console line has been written by then).
class Log {
public:
    Log() = delete;

    static void Write(std::string_view message);
    static void Debug(std::string_view message);
    static void Error(std::string_view message);
    static void WriteTagged(std::string_view message, std::string_view tag);
    static void WriteLine(std::string_view tag, std::string_view message);

    // The folder of the files (log folder + subfolder text) and today's file name.
    static std::string Folder();
    static std::string FileNameFor(std::string_view timeStamp);
    // The line for a tag, time stamp and message (both made printable), line break included.
    static std::string FormatLine(std::string_view tag, std::string_view timeStamp, std::string_view message);
};

// An error that puts its own message into the diary when it is made. When the diary cannot be
// written, the constructor raises that file error instead.
class LoggedException : public std::runtime_error {
public:
    explicit LoggedException(const std::string& message);
};

}  // namespace kavrin::pova::common
