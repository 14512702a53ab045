#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
class Thread;
}

namespace kavrin::pova::pelcor {
class PelcorUpdateCheckResponse;
}

namespace kavrin::pova::orlen {

// Asks the service which business data files are newer than the installed ones (the update
// check) and keeps the answer for the start-up poll, the update file list screen and the
// updater: its groups are the files still to fetch. One instance per process.
//
// Threads: the check runs on the calling thread or, started in the background, on a thread of
// its own, while the main thread reads the kept reply. The kept reply is only ever replaced as a
// whole, under a short lock; a reader takes it once and works on that object, which the manager
// never changes afterwards (the updater takes installed groups out of it on the main thread).
class BusinessUpdateManager {
public:
    using ResponsePtr = std::shared_ptr<pelcor::PelcorUpdateCheckResponse>;

    // Created on first use, once, whichever thread comes first.
    static BusinessUpdateManager& Instance();
    // Drops the instance; the next use builds a new one. No check may be running (tests join
    // the platform's threads first, the program WaitForBackgroundCheck) and nothing may hold a
    // reference across it.
    static void Reset();

    BusinessUpdateManager(const BusinessUpdateManager&) = delete;
    BusinessUpdateManager& operator=(const BusinessUpdateManager&) = delete;

    // None before the first check; an empty reply while a check runs and after one that found
    // nothing or failed; a reply with groups after one that found files.
    ResponsePtr Response() const;
    void SetResponse(ResponsePtr response);
    // The start-up poll keeps waiting for new files while this holds; the update file list
    // screen clears it.
    bool WatchForUpdates() const { return watchForUpdates_; }
    void SetWatchForUpdates(bool value) { watchForUpdates_ = value; }
    // A kept reply with at least one group.
    bool HasUpdates() const;

    // One update check on the calling thread: sends the settings' data stamp through the request
    // sender (which tells the user about failures) and keeps a reply only when it succeeded and
    // has groups, and no check started since. True when the service answered the check (with
    // or without groups); false when no answer came or the service refused the check, which the
    // request sender has told the user.
    bool CheckForUpdates();
    // Starts CheckForUpdates on a background thread when no check has been made or started yet,
    // and returns at once. However often and however quickly it is asked, it starts one check:
    // the start is recorded under the lock before the thread exists. A thread that cannot be
    // started is written to the log, and a later call tries again. The thread does not keep the
    // process alive: before the program ends, it cancels the exchanges under way
    // (ServiceRequestPacket::CancelAll) and then waits for the thread with WaitForBackgroundCheck.
    void CheckForUpdatesInBackground();
    // Returns once every check that CheckForUpdatesInBackground started has ended. On the main
    // thread it serves main-thread hand-offs meanwhile.
    void WaitForBackgroundCheck();
    // Forgets the kept reply, so that the next background start checks again.
    void ClearResponse();

private:
    BusinessUpdateManager() = default;

    mutable std::mutex mutex_;
    ResponsePtr response_;
    bool checkStarted_ = false;
    // Counts the checks; a reply is kept only by the latest one.
    std::uint64_t checks_ = 0;
    // The threads of the background checks, until they are waited for.
    std::vector<std::shared_ptr<platform::Thread>> backgroundChecks_;
    std::atomic<bool> watchForUpdates_{true};
};

}  // namespace kavrin::pova::orlen
