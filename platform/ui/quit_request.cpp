#include "platform/ui/quit_request.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The hooks are called under the lock that their destruction takes: none is called once its
// destructor has returned.
struct Hooks {
    std::mutex mutex;
    std::vector<QuitRequest::Hook*> live;
    // Raised and not withdrawn: the program is on its way out, and every wait that starts
    // meanwhile (on whichever thread) is to end as well.
    bool raised = false;
};

Hooks& State() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

QuitRequest::Hook::Hook(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {
    std::lock_guard lock(State().mutex);
    State().live.push_back(this);
    if (State().raised) onQuit_();
}

QuitRequest::Hook::~Hook() {
    std::lock_guard lock(State().mutex);
    std::erase(State().live, this);
}

void QuitRequest::Raise() {
    std::lock_guard lock(State().mutex);
    State().raised = true;
    for (Hook* hook : State().live) hook->onQuit_();
}

void QuitRequest::Withdraw() {
    std::lock_guard lock(State().mutex);
    State().raised = false;
}

}  // namespace platform
