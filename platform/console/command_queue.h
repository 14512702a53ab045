#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace platform::console {

// The command lines that the terminal's reader thread has read and the main thread has not
// taken yet. A quit read when the main thread has taken every line before it is the next
// command it will run, once the command under way returns: the quit request is raised at once
// (QuitRequest), so that a command that blocks the main thread meanwhile ends first. A quit
// with lines before it waits its turn, as every command does: a script's commands run as they
// were written, whenever the reader happens to read the quit.
class CommandQueue {
public:
    // `isQuit` tells the quit command, as the terminal reads it.
    explicit CommandQueue(std::function<bool(const std::string&)> isQuit) : isQuit_(std::move(isQuit)) {}

    // Queues the line (none: the end of the input) and calls `wake` so that the main thread
    // takes it; false once the queue is closed. Reader thread.
    bool Push(std::optional<std::string> line, const std::function<void()>& wake);
    // The oldest line, when there is one. Main thread.
    bool Pop(std::optional<std::string>& line);
    // No line is taken from now on.
    void Close();

private:
    const std::function<bool(const std::string&)> isQuit_;
    std::mutex mutex_;
    std::deque<std::optional<std::string>> lines_;
    bool closed_ = false;
};

}  // namespace platform::console
