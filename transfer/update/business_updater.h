#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/signal.h"
#include "protocol/pelcor_list_responses.h"
#include "transfer/update/update_record.h"
#include "uitoolkit/kvn_alert_view.h"

namespace platform {
class AlertView;
class Thread;
class ViewController;
}  // namespace platform

namespace kavrin::net::ftp {
class FtpBase;
class FtpClient;
class TransferProgressEventArgs;
}  // namespace kavrin::net::ftp

namespace kavrin::pova::orlen {

// Downloads the chosen groups of the kept update-check reply (BusinessUpdateManager) from the
// update FTP server into a staging folder in Documents, installs them into Documents, where they
// take precedence over the bundle's copies, takes the installed groups out of the kept reply and
// stamps the settings' data-update time. A waiting alert shows while it connects, a progress
// alert while it downloads, and one closing alert (or a failure message) at the end.
//
// Threads: Run and the connect run on the main thread, which is blocked while connecting; then a
// worker thread downloads and installs and a progress thread moves the bar. Every change the
// user can see is handed to the main thread, which also takes the installed groups out of the
// kept reply, together with the closing alert. One run at a time. Created and destroyed on the
// main thread. The destructor (the program is ending) cuts a download under way short, without
// a word to the user, and waits for the run's threads: the download ends at once, an install
// that has begun is finished.
class BusinessUpdater {
public:
    BusinessUpdater();
    ~BusinessUpdater();
    BusinessUpdater(const BusinessUpdater&) = delete;
    BusinessUpdater& operator=(const BusinessUpdater&) = delete;

    // Starts an update of the given groups (indices into the kept reply; order and repeats do
    // not matter, indices outside the reply are skipped) for the screen that asked, which is
    // popped when the user closes the closing alert. Returns once the worker threads run (true),
    // or when there was nothing to run: the previous run still working, no chosen group in the
    // reply, the connect failed (the user is told), or a quit cut the login short (nobody is:
    // the program is ending).
    bool Run(const std::vector<int>& groupIndices, const std::shared_ptr<platform::ViewController>& owner);
    // A run's worker or progress thread is still alive.
    bool IsRunning() const;

    // For the start of the application, before anything reads a data file or asks for updates:
    // settles what a run that was stopped (a crash, a kill, a power loss) left, as
    // SettleStoppedInstall does: an install whose files are all at hand is finished, one that
    // cannot be is undone, and where neither can be done wholly (or the record cannot be read and
    // what was kept does not account for every place) a record stays for the next run to fetch
    // its files again; what a download that never ended left in the staging folder goes.
    // So the data of a run's files are all those from before it or all those of it (the data
    // stamp with them), or a record says they are to be fetched again. Failures go to the diary,
    // and what is left is met again at the next start or run.
    static void ResumeStoppedRun();
    // The new files declined (the start-up's new-files alert): the data are stamped with the
    // moment of it, saved, so that the next check offers only newer files. Data that may be
    // mixed (DataMayBeMixed) keep their stamp, and nothing changes: it would hide the groups
    // that mend them.
    static void DeclineNewFiles();

    // Bytes of the run: the sizes of the chosen groups as the reply gives them, and what has
    // come in so far (a failed attempt's bytes are taken off again before the next one).
    std::int64_t TotalBytes() const;
    void SetTotalBytes(std::int64_t bytes);
    std::int64_t DoneBytes() const;
    void SetDoneBytes(std::int64_t bytes);

    // Raised on the main thread when a run that started ends: true when its files are installed
    // (the groups are out of the kept reply by then), false after a failure (they stay). The
    // run's threads are still finishing then: IsRunning holds until they are gone.
    platform::Signal<bool>& RunEnded() { return runEnded_; }

    const std::shared_ptr<common::KVNAlertView>& WaitingAlert() const { return waitingAlert_; }
    const std::shared_ptr<common::KVNAlertView>& ProgressAlert() const { return progressAlert_; }
    // The chosen group indices of the current or last run, ascending.
    const std::vector<int>& SelectedGroups() const { return selectedGroups_; }

private:
    // One fetched file: where it lies in the staging folder, its path relative to it, the path
    // the server named it by, and where it installs to (none without a data folder in its path).
    struct StagedFile {
        std::filesystem::path staged;
        std::string relative;
        std::string serverPath;
        std::optional<std::filesystem::path> installed;
    };
    // A file of an earlier run to fetch again in this one: where from, and the bytes it adds to
    // the bar. One fetched from where the record says, since no group of the kept update list
    // fills its place, is given up when the server answers that it has no such file.
    struct Refetch {
        std::string serverPath;
        // The size the kept list gives it; 0 for one fetched from where the record says.
        std::int64_t listedSize = 0;
        std::int64_t extraBytes = 0;
        bool givenUpWhenMissing = false;
    };
    enum class Fetched { Whole, NotOnTheServer, Failed };
    enum class Login { In, Failed, CutShort };

    // Connects and logs in, within the engine's login time-out; a quit the person asks for
    // meanwhile (platform::QuitRequest) cuts it short.
    Login Connect();
    // The waiting alert up, drawn and flushed to the display before the main thread blocks.
    void ShowWaiting();
    // Settles what an earlier run left (SettleStoppedInstall), before this run fetches anything:
    // emptying the staging folder would leave its files half installed for good. Where its files
    // are to be fetched again, this run fetches them too (PlanRefetch). False when that cannot be
    // done, and this run fetches nothing: what is left stays for the next try.
    bool SettleEarlierInstall();
    // The way out of a record that can no longer be finished: every file it names is fetched
    // again and installed with this run's files as one install: from the file of the kept update
    // list that installs to the same place (a chosen group's first), else from the server path
    // the record keeps. The record is rewritten first to vouch for nothing staged, since the
    // staging folder is about to be emptied and filled anew, while it still names every file and
    // where the server has it: the data stay mixed until that install, and so does the record. A
    // file that has neither source (a record of an earlier form) is given up: it leaves the
    // record with a diary line, and its place keeps what it holds. kavrin::IOException, the
    // record as it was, when it cannot be rewritten.
    void PlanRefetch(const UpdateRecord& record);
    bool DownloadFiles();
    // Fetches one file in up to DownloadAttempts attempts. An attempt whose file does not come
    // with `listedSize` bytes (never past the data files' byte bound: DownloadFiles looks at every
    // listed size first) fails, and one is cut as soon as it passes them; without a listed size
    // (0 or less) the data files' byte bound takes their place. A fetched data file the client
    // would not read (UnreadableDataFile) is not kept and fails at once, without further attempts;
    // one that cannot be read fails the attempt. A file the server says it does not have (a permanent answer)
    // is NotOnTheServer; the diary says so as a failed download unless `mayBeMissing`, and then leaves it to
    // the caller.
    Fetched DownloadFile(const std::string& serverPath, std::int64_t listedSize, bool mayBeMissing = false);
    // Files of an earlier run the server no longer has, and that no group of the kept list fills:
    // they leave the record, which is rewritten once for all of them (or removed, with nothing
    // left in it).
    void GiveUp(const std::vector<const Refetch*>& files);
    // The run's install, as InstallStagedFiles makes it: what each place holds is kept aside, the
    // record written, then the files moved. Nothing moves where a place cannot take its file, or
    // the undo folder cannot be emptied; a move that fails undoes the install at once. False after
    // a failure, told in the diary.
    bool InstallFiles();
    // The destructor's: the run's download ends at once, and nothing more is shown.
    void CancelRun();
    void WorkerMain();
    void ProgressLoop();
    // DoneBytes over TotalBytes, from 0 to 1.
    float Fraction() const;
    void OnTransferProgress(net::ftp::FtpBase& sender, net::ftp::TransferProgressEventArgs& arguments);
    // Pops the owner (and whatever lies above it) off its navigation stack.
    static void OnDoneAlertClicked(const std::weak_ptr<platform::ViewController>& owner);
    // Main thread: the installed groups out of the kept reply, then the closing alert.
    void FinishOnMainThread();
    void ShowFailureOnMainThread(std::string_view message);
    void JoinThreads();

    std::unique_ptr<net::ftp::FtpClient> ftp_;
    std::string ftpHost_;
    int ftpPort_ = 0;
    std::shared_ptr<common::KVNAlertView> progressAlert_;
    std::shared_ptr<common::KVNAlertView> waitingAlert_;
    std::shared_ptr<platform::AlertView> doneAlert_;
    std::vector<int> selectedGroups_;
    // The kept reply the indices refer to, and copies of the chosen groups and of all its groups
    // for the worker.
    std::shared_ptr<pelcor::PelcorUpdateCheckResponse> response_;
    std::vector<pelcor::PelcorUpdateGroup> groups_;
    std::vector<pelcor::PelcorUpdateGroup> keptGroups_;
    std::weak_ptr<platform::ViewController> owner_;
    std::filesystem::path documents_;
    int attempts_ = 1;
    std::unique_ptr<platform::Thread> progressThread_;
    std::unique_ptr<platform::Thread> workerThread_;
    std::vector<StagedFile> downloadedFiles_;
    // The files of an earlier run to fetch again in this one, and the record that names them
    // until this run's install (PlanRefetch).
    std::vector<Refetch> refetch_;
    UpdateRecord pending_;

    mutable std::mutex progressLock_;
    std::int64_t totalBytes_ = 0;
    std::int64_t doneBytes_ = 0;
    // Bytes of the attempt under way, taken off when it fails.
    std::int64_t attemptBytes_ = 0;
    std::atomic<bool> progressClosed_{true};
    std::atomic<bool> cancelled_{false};

    platform::Signal<bool> runEnded_;
};

}  // namespace kavrin::pova::orlen
