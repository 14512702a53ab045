#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace halvex::demo {

// One line per exchange, appended to the service's log file: the time, the command, the result
// and the request's description, in which the protocol masks every password. Line breaks and
// other control characters of the values become spaces, so a line stays one line. With no file
// nothing is written. Thread-safe.
class ExchangeLog {
public:
    explicit ExchangeLog(std::filesystem::path file) : file_(std::move(file)) {}

    void Write(std::string_view command, std::string_view result, std::string_view description,
               std::string_view note);

private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

}  // namespace halvex::demo
