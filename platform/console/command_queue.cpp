#include "platform/console/command_queue.h"

#include <utility>

#include "platform/ui/quit_request.h"

namespace platform::console {

bool CommandQueue::Push(std::optional<std::string> line, const std::function<void()>& wake) {
    bool quitIsNext = false;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        // The end of the input ends the commands: it counts as one.
        const bool command = !line || !doesNothing_(*line);
        quitIsNext = commands_ == 0 && line && isQuit_(*line);
        if (command) ++commands_;
        lines_.push_back({std::move(line), command});
        wake();
    }
    if (quitIsNext) QuitRequest::Raise();
    return true;
}

bool CommandQueue::Pop(std::optional<std::string>& line) {
    std::lock_guard lock(mutex_);
    if (lines_.empty()) return false;
    if (lines_.front().command) --commands_;
    line = std::move(lines_.front().line);
    lines_.pop_front();
    return true;
}

void CommandQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}

}  // namespace platform::console
