#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kavrin::net::ftp {

// A signal that stays set until it is reset; waiters wake when it is set.
class ManualResetEvent {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // True when the signal is set within the time-out.
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_ = false;
};

// Runs one piece of work on a thread of its own and then its completion step on the same
// thread; the work may look at CancellationPending to stop early. Neither step lets an
// exception escape the thread (one that escapes is written to the console and dropped).
class BackgroundWorker {
public:
    using Step = std::function<void(BackgroundWorker& worker)>;

    BackgroundWorker();
    // Waits for a run that is still going (except when called from that run's own thread).
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    bool WorkerSupportsCancellation() const { return supportsCancellation_.load(); }
    void SetWorkerSupportsCancellation(bool value) { supportsCancellation_ = value; }

    // Starts the work; kavrin::InvalidOperationException while a run is busy.
    void RunWorkerAsync(Step work, Step completed = {});
    // True from RunWorkerAsync until the completion step has returned.
    bool IsBusy() const;
    // Asks the running work to stop; kavrin::InvalidOperationException when cancellation is
    // not supported.
    void CancelAsync();
    bool CancellationPending() const;
    // Waits until the current run (if any) has ended.
    void Join();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::atomic<bool> supportsCancellation_{false};
    std::thread thread_;
};

}  // namespace kavrin::net::ftp
