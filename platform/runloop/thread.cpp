/*
 * Runs a function on a std::thread and lets others wait for its end without blocking the main
 * thread's hand-offs. The state is shared by the Thread object, the running body and a
 * process-wide list, so it outlives a detached thread's object. Waiters on the main thread serve
 * the run loop until the finished flag is set, and only then join.
 */
#include "platform/runloop/thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/runloop/run_loop.h"
#include "platform/runtime/dispatch.h"

namespace platform {

struct Thread::State {
    std::function<void()> body;
    std::thread thread;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    // Serialises the joinable check with the join or detach that follows it, among Join, JoinAll
    // and the destructor.
    std::mutex joinMutex;
};

namespace {

// Every started thread not yet seen finished by JoinAll (also detached ones), for JoinAll.
struct LiveThreads {
    std::mutex mutex;
    // Held as void because State is a private nested type that cannot be named here; Thread's own
    // methods cast it back.
    std::vector<std::shared_ptr<void>> states;
};

LiveThreads& Live() {
    static LiveThreads live;
    return live;
}

}  // namespace

Thread::Thread(std::function<void()> body, std::string name, bool background)
    : state_(std::make_shared<State>()), name_(std::move(name)), background_(background) {
    state_->body = std::move(body);
}

Thread::~Thread() {
    std::lock_guard lock(state_->joinMutex);
    if (!state_->thread.joinable()) return;
    if (background_) {
        state_->thread.detach();
    } else {
        state_->thread.join();
    }
}

void Thread::Start() {
    // The atomic exchange lets one caller through, even when two start the thread at once.
    if (state_->started.exchange(true)) throw std::logic_error("thread " + name_ + " was already started");
    auto state = state_;
    std::string where = name_.empty() ? "thread" : "thread " + name_;
    state_->thread = std::thread([state, where] {
        GuardedCall(where, state->body);
        // Releases what the body captured before the finish is announced, so those destructors
        // have run when a waiter goes on.
        state->body = nullptr;
        // The last thing this thread does with shared state: a waiter may tear down after it.
        state->finished = true;
    });
    std::lock_guard lock(Live().mutex);
    auto& live = Live().states;
    // Drops finished entries on each start, which keeps the list from growing without end.
    live.erase(
        std::remove_if(live.begin(), live.end(),
                       [](const auto& s) { return std::static_pointer_cast<State>(s)->finished.load(); }),
        live.end());
    live.push_back(std::static_pointer_cast<void>(state_));
}

bool Thread::IsStarted() const {
    return state_->started;
}
bool Thread::IsFinished() const {
    return state_->finished;
}

void Thread::Join() {
    if (!state_->started) return;
    if (RunLoop::IsMainThread()) RunLoop::Main().WaitUntil([&] { return state_->finished.load(); });
    std::lock_guard lock(state_->joinMutex);
    if (state_->thread.joinable()) state_->thread.join();
}

void Thread::JoinAll() {
    std::vector<std::shared_ptr<State>> states;
    {
        // The list is emptied under the lock but waited for outside it, so a thread may still
        // start others meanwhile; those are not in this batch.
        std::lock_guard lock(Live().mutex);
        for (auto& state : Live().states) states.push_back(std::static_pointer_cast<State>(state));
        Live().states.clear();
    }
    auto allFinished = [&] {
        for (const auto& state : states) {
            if (!state->finished) return false;
        }
        return true;
    };
    if (RunLoop::IsMainThread()) {
        RunLoop::Main().WaitUntil(allFinished);
    } else {
        while (!allFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& state : states) {
        std::lock_guard lock(state->joinMutex);
        // Detached threads are not joinable; for them the finished flag was the whole wait.
        if (state->thread.joinable()) state->thread.join();
    }
}

void Thread::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace platform
