#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace platform::console {

// The command lines that the terminal's reader thread has read and the main thread has not
// taken yet. A quit becomes the next command the main thread will run, once the command under
// way returns, at the moment the last command before it is taken: read after that, or taken
// with it (a quit pasted behind a tap). The quit request is raised then (QuitRequest), so that
// a command that blocks the main thread meanwhile ends first. Lines that do nothing (blank
// lines, comments) are no commands and hold no quit back. A quit with commands before it waits
// its turn, as every command does: a script's commands run as they were written, whenever the
// reader happens to read the quit.
class CommandQueue {
public:
    using LineTest = std::function<bool(const std::string&)>;

    // `isQuit` tells the quit command and `doesNothing` a line that runs nothing, as the
    // terminal reads them.
    CommandQueue(LineTest isQuit, LineTest doesNothing)
        : isQuit_(std::move(isQuit)), doesNothing_(std::move(doesNothing)) {}

    // Queues the line (none: the end of the input) and calls `wake` so that the main thread
    // takes it; false once the queue is closed. Reader thread.
    bool Push(std::optional<std::string> line, const std::function<void()>& wake);
    // The oldest line, when there is one; raises the quit request when it was the last command
    // before a quit. Main thread.
    bool Pop(std::optional<std::string>& line);
    // No line is taken from now on.
    void Close();

private:
    struct Entry {
        std::optional<std::string> line;
        bool command;  // runs something: not a blank line or a comment
        bool quit;     // the quit command
    };

    const LineTest isQuit_;
    const LineTest doesNothing_;
    std::mutex mutex_;
    std::deque<Entry> lines_;
    std::size_t commands_ = 0;  // entries of lines_ that are commands
    bool closed_ = false;
};

}  // namespace platform::console
