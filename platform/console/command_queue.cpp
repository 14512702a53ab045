#include "platform/console/command_queue.h"

#include <string_view>
#include <utility>

#include "platform/ui/quit_request.h"

namespace platform::console {

bool CommandQueue::Push(std::optional<std::string> line, const std::function<void()>& wake) {
    bool quitIsNext = false;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        quitIsNext = lines_.empty() && line && IsQuit(*line);
        lines_.push_back(std::move(line));
        wake();
    }
    if (quitIsNext) QuitRequest::Raise();
    return true;
}

bool CommandQueue::Pop(std::optional<std::string>& line) {
    std::lock_guard lock(mutex_);
    if (lines_.empty()) return false;
    line = std::move(lines_.front());
    lines_.pop_front();
    return true;
}

void CommandQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}

// As the terminal reads a line: one CR at its end dropped, the words split at spaces and tabs.
bool CommandQueue::IsQuit(const std::string& line) {
    std::string_view words(line);
    if (words.ends_with('\r')) words.remove_suffix(1);
    const auto first = words.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    return words.substr(first, words.find_last_not_of(" \t") + 1 - first) == "quit";
}

}  // namespace platform::console
