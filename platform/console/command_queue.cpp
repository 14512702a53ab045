#include "platform/console/command_queue.h"

#include <algorithm>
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
        const bool quit = line && isQuit_(*line);
        quitIsNext = quit && commands_ == 0;
        if (command) ++commands_;
        lines_.push_back({std::move(line), command, quit});
        wake();
    }
    if (quitIsNext) QuitRequest::Raise();
    return true;
}

bool CommandQueue::Pop(std::optional<std::string>& line) {
    bool quitIsNext = false;
    {
        std::lock_guard lock(mutex_);
        if (lines_.empty()) return false;
        const bool command = lines_.front().command;
        if (command) --commands_;
        line = std::move(lines_.front().line);
        lines_.pop_front();
        // A quit read with this command, before the main thread took it, is the next one now.
        if (command) {
            const auto next =
                std::find_if(lines_.begin(), lines_.end(), [](const Entry& entry) { return entry.command; });
            quitIsNext = next != lines_.end() && next->quit;
        }
    }
    if (quitIsNext) QuitRequest::Raise();
    return true;
}

void CommandQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}

}  // namespace platform::console
