#include "platform/console/command_queue.h"

#include <utility>

#include "platform/ui/quit_request.h"

namespace platform::console {

bool CommandQueue::Push(std::optional<std::string> line, const std::function<void()>& wake) {
    bool quitIsNext = false;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        quitIsNext = lines_.empty() && line && isQuit_(*line);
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

}  // namespace platform::console
