/*
 * Runs a piece of work and its completion step on a separate thread, and provides an event on
 * which threads can wait. RunWorkerAsync claims the worker, joins the thread of the previous run
 * and starts a new one. Cancelling only sets a flag, which the work has to look at itself. The
 * flags live in a shared state that the thread holds too, so its last write does not depend on the
 * worker object.
 */
#include "transfer/ftp/background_worker.h"

#include <exception>
#include <string>

#include "foundation/common/errors.h"
#include "platform/base/console.h"

namespace kavrin::net::ftp {

void ManualResetEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool ManualResetEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

// The predicate covers a signal set before the wait and wake-ups without one. Waiting does not
// reset the signal.
bool ManualResetEvent::Wait(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return set_; });
}

// Shared with the running thread, so a worker destroyed from its own completion step leaves
// the thread nothing dangling to touch.
struct BackgroundWorker::State {
    std::atomic<bool> busy{false};
    std::atomic<bool> cancellationPending{false};
};

BackgroundWorker::BackgroundWorker() : state_(std::make_shared<State>()) {}

BackgroundWorker::~BackgroundWorker() {
    if (!thread_.joinable()) return;
    // A thread that joins itself would never finish, so a worker destroyed by its own run lets the
    // thread go.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void BackgroundWorker::RunWorkerAsync(Step work, Step completed) {
    // The exchange tests and claims in one step, so of two simultaneous callers only one gets
    // through.
    if (state_->busy.exchange(true)) {
        throw kavrin::InvalidOperationException("the background worker is busy");
    }
    if (thread_.joinable()) thread_.join();  // a finished run: its thread is ending
    // Cleared for each run, or an earlier request to cancel would stop the new work at once.
    state_->cancellationPending = false;
    std::shared_ptr<State> state = state_;
    thread_ = std::thread([this, state, work = std::move(work), completed = std::move(completed)] {
        auto guarded = [this](const Step& step, const char* name) {
            if (!step) return;
            try {
                step(*this);
            } catch (const std::exception& error) {
                platform::ConsoleWriteLine(std::string("background worker: the ") + name +
                                           " step failed: " + error.what());
            } catch (...) {
                platform::ConsoleWriteLine(std::string("background worker: the ") + name + " step failed");
            }
        };
        guarded(work, "work");
        guarded(completed, "completion");
        // Goes through the thread's own pointer, as the completion step may have destroyed the
        // worker. Until here a new run is refused, even from within that step.
        state->busy = false;
    });
}

bool BackgroundWorker::IsBusy() const {
    return state_->busy.load();
}

void BackgroundWorker::CancelAsync() {
    if (!supportsCancellation_.load()) {
        throw kavrin::InvalidOperationException("the background worker does not support cancellation");
    }
    state_->cancellationPending = true;
}

bool BackgroundWorker::CancellationPending() const {
    return state_->cancellationPending.load();
}

void BackgroundWorker::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace kavrin::net::ftp
