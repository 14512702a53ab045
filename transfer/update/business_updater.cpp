#include "transfer/update/business_updater.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/data_stamp.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/common/printable_text.h"
#include "platform/base/folders.h"
#include "platform/runloop/run_loop.h"
#include "platform/runloop/thread.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/display.h"
#include "platform/ui/pop_to_screen_below.h"
#include "platform/ui/quit_request.h"
#include "platform/ui/view_controller.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/diary_text.h"
#include "transfer/update/staged_install.h"
#include "transfer/update/staging_file.h"
#include "transfer/update/stopped_install.h"
#include "transfer/update/texts.h"
#include "transfer/update/unreadable_data_file.h"
#include "transfer/update/update_paths.h"
#include "transfer/update/update_record.h"
#include "transfer/update/update_server.h"
#include "uitoolkit/log.h"
#include "uitoolkit/message_helper.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;
using common::KVNAlertView;
using net::ftp::FtpClient;

namespace {

constexpr int kTransferBlockBytes = 64 * 1024;

// The most a data file may be (the catalogues read no larger one), which bounds every download.
// The settings' ceiling keeps it a size a file's size can count, never a negative bound.
static_assert(AppSettings::kMostConfiguredBytes <=
              static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()));
std::int64_t DataFileMaxBytes() {
    return static_cast<std::int64_t>(AppSettings::Instance().DataFileMaxBytes());
}

bool Alive(const std::unique_ptr<platform::Thread>& thread) {
    return thread && thread->IsStarted() && !thread->IsFinished();
}

// The first file of `groups` that installs to `target`; null when none does.
const pelcor::PelcorUpdateFileItem* ItemInstalledAt(const fs::path& documents,
                                                    const std::vector<pelcor::PelcorUpdateGroup>& groups,
                                                    const fs::path& target) {
    for (const auto& group : groups) {
        for (const auto& item : group.Items()) {
            const auto relative = UpdatePaths::RelativePath(item.Path());
            if (relative && UpdatePaths::InstalledPath(documents, *relative) == target) return &item;
        }
    }
    return nullptr;
}

std::string SizeText(std::string_view lead, std::int64_t bytes) {
    return std::string(lead) + std::to_string(bytes) + std::string(texts::kBytes);
}

// Whether two names of files lead to one file of the run: one staged path, or one place they
// install to (the first named is the one fetched and installed).
bool SameFileOfTheRun(const fs::path& staged, const std::optional<fs::path>& installed,
                      const fs::path& otherStaged, const std::optional<fs::path>& otherInstalled) {
    return staged == otherStaged || (installed && installed == otherInstalled);
}

// The client reads no data file past the byte bound, so a file listed larger would only be thrown
// away: of the files a run fetches (server path and listed size, in the order fetched; a name
// that leads to a file named before is fetched as that one), those listed past `bound`, each told
// in the diary. A file without a listed size (0 or less) is held to the bound as it comes, and one
// whose path is refused is refused at its turn.
bool AnyListedPastBound(const fs::path& documents,
                        const std::vector<std::pair<std::string, std::int64_t>>& files, std::int64_t bound) {
    struct Named {
        fs::path staged;
        std::optional<fs::path> installed;
    };
    std::vector<Named> named;
    bool past = false;
    for (const auto& [serverPath, listedSize] : files) {
        const auto relative = UpdatePaths::RelativePath(serverPath);
        const auto staged = relative ? UpdatePaths::StagedPath(documents, *relative) : std::nullopt;
        if (!staged) continue;
        const auto installed = UpdatePaths::InstalledPath(documents, *relative);
        if (std::any_of(named.begin(), named.end(), [&](const Named& earlier) {
                return SameFileOfTheRun(earlier.staged, earlier.installed, *staged, installed);
            }))
            continue;
        named.push_back({*staged, installed});
        if (listedSize <= bound) continue;
        Diary(std::string(texts::kListedPastBoundLine) + ShownPath(*staged) +
              SizeText(texts::kListedSize, listedSize) + SizeText(texts::kBoundSize, bound));
        past = true;
    }
    return past;
}

}  // namespace

BusinessUpdater::BusinessUpdater()
    : progressAlert_(std::make_shared<KVNAlertView>()), waitingAlert_(std::make_shared<KVNAlertView>()) {
    progressAlert_->SetKind(0);
    progressAlert_->SetTitle(std::string(texts::kProgressTitle));
    waitingAlert_->SetKind(1);
    waitingAlert_->SetMessage(std::string(texts::kWaitingMessage));
}

BusinessUpdater::~BusinessUpdater() {
    CancelRun();
    JoinThreads();
}

void BusinessUpdater::CancelRun() {
    cancelled_ = true;
    progressClosed_ = true;
    // The worker's waits on the server wake; a download cut short installs nothing. ftp_ is
    // only replaced on the main thread, by Connect, before the threads start.
    if (ftp_) ftp_->Interrupt();
}

void BusinessUpdater::JoinThreads() {
    if (workerThread_) workerThread_->Join();
    if (progressThread_) progressThread_->Join();
    workerThread_.reset();
    progressThread_.reset();
}

bool BusinessUpdater::IsRunning() const {
    return Alive(workerThread_) || Alive(progressThread_);
}

std::int64_t BusinessUpdater::TotalBytes() const {
    std::lock_guard lock(progressLock_);
    return totalBytes_;
}

void BusinessUpdater::SetTotalBytes(std::int64_t bytes) {
    std::lock_guard lock(progressLock_);
    totalBytes_ = bytes;
}

std::int64_t BusinessUpdater::DoneBytes() const {
    std::lock_guard lock(progressLock_);
    return doneBytes_;
}

void BusinessUpdater::SetDoneBytes(std::int64_t bytes) {
    std::lock_guard lock(progressLock_);
    doneBytes_ = bytes;
}

bool BusinessUpdater::Run(const std::vector<int>& groupIndices,
                          const std::shared_ptr<platform::ViewController>& owner) {
    // A second run would close the session under the download of the first.
    if (IsRunning()) {
        Diary(std::string(texts::kRunRefusedLine));
        return false;
    }
    JoinThreads();

    auto response = BusinessUpdateManager::Instance().Response();
    std::vector<int> selected;
    for (int index : groupIndices) {
        if (response && index >= 0 && index < response->GroupCount()) selected.push_back(index);
    }
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (selected.empty()) {
        Diary(std::string(texts::kNothingToFetchLine));
        return false;
    }

    std::int64_t total = 0;
    keptGroups_ = response->Groups();
    groups_.clear();
    for (int index : selected) {
        groups_.push_back(*response->GetGroup(index));
        total += groups_.back().TotalSize();
    }
    {
        std::lock_guard lock(progressLock_);
        totalBytes_ = total;
        doneBytes_ = 0;
        attemptBytes_ = 0;
    }
    downloadedFiles_.clear();
    if (const auto& bar = progressAlert_->ProgressView()) bar->SetProgress(0.0F);
    owner_ = owner;
    selectedGroups_ = std::move(selected);
    response_ = std::move(response);
    documents_ = platform::Folders::Documents();
    // Fewer than one attempt would fetch nothing and still end as a finished update: one at least.
    attempts_ = std::max(1, AppSettings::Instance().DownloadAttempts());

    if (const Login login = Connect(); login != Login::In) {
        // A quit that cut the login short ends the program: nobody is told.
        if (login == Login::Failed) common::MessageHelper::ShowWithTitle(texts::kConnectFailed);
        return false;
    }

    progressClosed_ = false;
    progressAlert_->Show();
    progressThread_ = std::make_unique<platform::Thread>([this] { ProgressLoop(); },
                                                         std::string(texts::kProgressThreadName));
    workerThread_ =
        std::make_unique<platform::Thread>([this] { WorkerMain(); }, std::string(texts::kWorkerThreadName));
    progressThread_->Start();
    workerThread_->Start();
    return true;
}

BusinessUpdater::Login BusinessUpdater::Connect() {
    AppSettings& settings = AppSettings::Instance();
    const std::string configured = settings.UpdateFtpServer();
    const auto server = UpdateServer::Parse(configured);
    if (!server) {
        Diary(configured.empty() ? std::string(texts::kNoServerLine)
                                 : std::string(texts::kBadServerLine) + PrintableText(configured));
        return Login::Failed;
    }
    // The address is read at every run; a client for another server is of no use.
    if (ftp_ && (ftpHost_ != server->host || ftpPort_ != server->port)) ftp_.reset();
    if (!ftp_) {
        ftp_ = std::make_unique<FtpClient>(server->host, server->port);
        ftpHost_ = server->host;
        ftpPort_ = server->port;
        ftp_->AddTransferProgress(
            [this](net::ftp::FtpBase& sender, net::ftp::TransferProgressEventArgs& arguments) {
                OnTransferProgress(sender, arguments);
            });
    }
    std::atomic<bool> quit{false};
    std::optional<std::string> failure;
    {
        // The login blocks the main thread, where the quit command waits: the quit reaches it
        // from the terminal's reader at once, from the moment the waiting alert can be seen.
        FtpClient* client = ftp_.get();
        const platform::QuitRequest::Hook quitHook([client, &quit] {
            quit = true;
            client->Interrupt();
        });
        ShowWaiting();
        try {
            // A fresh session for every run.
            client->Close();
            client->SetEncoding(net::ftp::TextEncoding::Utf8());
            // Blocks (and socket buffers) sized for data files of megabytes: the engine's default
            // suits command replies and holds a loopback download to a fraction of its speed.
            client->SetMaxBufferSize(kTransferBlockBytes);
            if (!client->IsConnected()) client->Open(settings.FtpUserName(), settings.FtpPassword());
        } catch (const std::exception& error) {
            // The library's messages carry the server's replies, never the password sent.
            failure = error.what();
        }
    }
    if (quit) {
        // The program is ending: the interrupted client takes nothing more.
        ftp_.reset();
        waitingAlert_->Close(true);
        return Login::CutShort;
    }
    if (failure) {
        Diary(std::string(texts::kConnectFailedLine) + *failure);
        try {
            ftp_->Close();
        } catch (const std::exception&) {
            // Closing what never opened: nothing is left to release.
        }
        waitingAlert_->Close(true);
        return Login::Failed;
    }
    waitingAlert_->Close(true);
    return Login::In;
}

void BusinessUpdater::ShowWaiting() {
    waitingAlert_->SetMessage(std::string(texts::kWaitingMessage));
    waitingAlert_->Show();
    // The alert comes up, and is drawn, before the main thread blocks in the login; the terminal
    // prints it then.
    platform::RunLoop::Main().RunFor(1.0);
    platform::Display::Flush();
}

void BusinessUpdater::WorkerMain() {
    const bool earlierInstalled = SettleEarlierInstall();
    bool downloaded = false;
    try {
        downloaded = earlierInstalled && DownloadFiles();
    } catch (const std::exception& error) {
        if (!cancelled_) Diary(std::string(texts::kDownloadFailedLine) + error.what());
    }
    const float last = Fraction();
    progressClosed_ = true;
    // Waits until the alert has gone, so that the next alert never meets it on the screen.
    platform::RunLoop::Main().Invoke([this, downloaded, last] {
        if (downloaded) {
            if (const auto& bar = progressAlert_->ProgressView()) bar->SetProgress(last);
        }
        progressAlert_->Close(true);
    });
    // The program is ending: nobody is told, and files fetched in full are not installed (no
    // record is written, so the next start discards them).
    if (cancelled_) return;
    if (!earlierInstalled) {
        ShowFailureOnMainThread(texts::kInstallFailed);
        return;
    }
    if (!downloaded) {
        ShowFailureOnMainThread(texts::kDownloadFailed);
        return;
    }
    const bool installed = InstallFiles();
    // An install that had begun when the program began to end is finished, and nobody is told.
    if (cancelled_) return;
    if (!installed) {
        ShowFailureOnMainThread(texts::kInstallFailed);
        return;
    }
    platform::RunLoop::Main().Invoke([this] { FinishOnMainThread(); });
}

bool BusinessUpdater::SettleEarlierInstall() {
    refetch_.clear();
    pending_ = {};
    try {
        const FoundInstall found = FindStoppedInstall(documents_);
        const InstallEnd left = SettleStoppedInstall(documents_, found);
        if (!DataMayBeMixed(documents_)) return true;
        // Mixed data are mended by fetching a record's files again with this run's, as one
        // install. Any other record (an undo that waits for a place to be writable again) keeps
        // this run from installing anything.
        if (left != InstallEnd::ToFetchAgain) return false;
        if (const auto record = UpdateRecord::Read(documents_)) {
            Diary(std::string(texts::kRefetchLine) + found.reason);
            PlanRefetch(*record);
        }
        return true;
    } catch (const std::exception& error) {
        Diary(std::string(texts::kInstallFailedLine) + error.what());
        return false;
    }
}

void BusinessUpdater::PlanRefetch(const UpdateRecord& record) {
    const bool marked = record.form->mayNotNameEveryPlace;
    UpdateRecord pending{record.stamp, {}, marked ? &MarkedRecordForm() : &CurrentRecordForm()};
    std::vector<Refetch> refetch;
    for (const RecordedFile& file : record.files) {
        // A record that was read names update files alone.
        const fs::path target = *UpdatePaths::InstalledPath(documents_, file.relative);
        Refetch fetch;
        if (const auto* item = ItemInstalledAt(documents_, groups_, target)) {
            // Fetched for the run anyway, and counted on the bar with its group.
            fetch.serverPath = item->Path();
            fetch.listedSize = item->Size();
        } else if (const auto* kept = ItemInstalledAt(documents_, keptGroups_, target)) {
            fetch.serverPath = kept->Path();
            fetch.listedSize = kept->Size();
            fetch.extraBytes = kept->Size();
        } else if (!file.serverPath.empty()) {
            fetch.serverPath = file.serverPath;
            if (file.identity) fetch.extraBytes = static_cast<std::int64_t>(file.identity->size);
            fetch.givenUpWhenMissing = true;
        } else {
            Diary(std::string(texts::kNotRefetchableLine) + PrintableText(file.relative));
            continue;
        }
        pending.files.push_back(
            {*UpdatePaths::RelativePath(fetch.serverPath), fetch.serverPath, {}, {}, true});
        refetch.push_back(fetch);
    }
    // What the install touched may be more than the record names: every group of the kept list
    // comes whole (a chosen one is fetched anyway), each file counted on the bar as the record's.
    for (std::size_t index = 0; marked && index < keptGroups_.size(); ++index) {
        if (std::find(selectedGroups_.begin(), selectedGroups_.end(), static_cast<int>(index)) !=
            selectedGroups_.end())
            continue;
        for (const auto& item : keptGroups_[index].Items()) {
            const auto relative = UpdatePaths::RelativePath(item.Path());
            const auto target = relative ? UpdatePaths::InstalledPath(documents_, *relative) : std::nullopt;
            const bool planned =
                target && std::any_of(refetch.begin(), refetch.end(), [&](const Refetch& file) {
                    const auto other = UpdatePaths::RelativePath(file.serverPath);
                    return other && UpdatePaths::InstalledPath(documents_, *other) == target;
                });
            if (!planned) refetch.push_back({item.Path(), item.Size(), item.Size(), false});
        }
    }
    // With nothing left to fetch, the download removes the record.
    if (pending.HasSomethingToFetch()) pending.Write(documents_);
    pending_ = std::move(pending);
    refetch_ = std::move(refetch);
    std::int64_t extraBytes = 0;
    for (const Refetch& file : refetch_) extraBytes += file.extraBytes;
    std::lock_guard lock(progressLock_);
    totalBytes_ += extraBytes;
}

bool BusinessUpdater::DownloadFiles() {
    // Without files to fetch again (SettleEarlierInstall) no record is left: what an earlier run
    // left is a download to discard, and a file under the record's name is no record. The file
    // first: the staging folder is not to be emptied under a record that vouches for a file in it.
    if (!pending_.HasSomethingToFetch()) UpdateRecord::Remove(documents_);
    TidyInstallFolders(documents_);
    // Every listed size before the first transfer: a run that cannot install is not to fetch the
    // files before the one listed too large.
    std::vector<std::pair<std::string, std::int64_t>> listed;
    for (const Refetch& file : refetch_) listed.emplace_back(file.serverPath, file.listedSize);
    for (const auto& group : groups_) {
        for (const auto& item : group.Items()) listed.emplace_back(item.Path(), item.Size());
    }
    if (AnyListedPastBound(documents_, listed, DataFileMaxBytes())) return false;
    std::vector<const Refetch*> givenUp;
    bool fetched = true;
    for (const Refetch& file : refetch_) {
        const Fetched outcome = DownloadFile(file.serverPath, file.listedSize, file.givenUpWhenMissing);
        if (outcome == Fetched::NotOnTheServer) {
            givenUp.push_back(&file);
        } else if (outcome != Fetched::Whole) {
            fetched = false;
            break;
        }
    }
    GiveUp(givenUp);
    if (!fetched) return false;
    for (const auto& group : groups_) {
        for (const auto& item : group.Items()) {
            if (DownloadFile(item.Path(), item.Size()) != Fetched::Whole) return false;
        }
    }
    return true;
}

void BusinessUpdater::GiveUp(const std::vector<const Refetch*>& files) {
    if (files.empty()) return;
    std::int64_t bytes = 0;
    for (const Refetch* file : files) {
        Diary(std::string(texts::kGivenUpLine) + PrintableText(file->serverPath));
        bytes += file->extraBytes;
    }
    std::erase_if(pending_.files, [&](const RecordedFile& recorded) {
        return std::any_of(files.begin(), files.end(),
                           [&](const Refetch* file) { return recorded.serverPath == file->serverPath; });
    });
    // Once for all of them: the record still names where the other files come from (or keeps its
    // mark), or nothing is left to name.
    if (!pending_.HasSomethingToFetch()) {
        UpdateRecord::Remove(documents_);
    } else {
        pending_.Write(documents_);
    }
    std::lock_guard lock(progressLock_);
    totalBytes_ -= bytes;
}

BusinessUpdater::Fetched BusinessUpdater::DownloadFile(const std::string& serverPath, std::int64_t listedSize,
                                                       bool mayBeMissing) {
    const auto relative = UpdatePaths::RelativePath(serverPath);
    const auto staged = relative ? UpdatePaths::StagedPath(documents_, *relative) : std::nullopt;
    if (!staged) {
        Diary(std::string(texts::kPathRefusedLine) + PrintableText(serverPath));
        return Fetched::Failed;
    }
    const auto installed = UpdatePaths::InstalledPath(documents_, *relative);
    // A file named twice (in two groups, or as "/g/x" beside "g/x" or "g\x") is fetched, and
    // installed, once; of two files that install to one place, the first named is. An install
    // of both would leave the first neither staged nor in its place: lost, for good.
    if (std::any_of(downloadedFiles_.begin(), downloadedFiles_.end(), [&](const StagedFile& file) {
            return SameFileOfTheRun(file.staged, file.installed, *staged, installed);
        }))
        return Fetched::Whole;
    // No file comes here listed past the byte bound (AnyListedPastBound).
    const std::int64_t bound = DataFileMaxBytes();
    const bool sized = listedSize > 0;
    const std::string listedText =
        sized ? SizeText(texts::kListedSize, listedSize) : std::string(texts::kNoListedSize);
    bool placed = true;
    try {
        // Flushed with the files, before the record.
        MakeFolders(staged->parent_path(), NewFolders::Unflushed);
    } catch (const IOException& failure) {
        Diary(std::string(texts::kAttemptFailedLine) + failure.what());
        placed = false;
    }
    // No file larger than the list promised, or than a data file may be, is kept, and none of
    // another size than listed is installed. A list without a size (0 or less, as a missing or
    // malformed cell reads) leaves the data files' bound alone.
    const std::int64_t most = sized ? std::min(listedSize, bound) : bound;
    if (!sized) {
        Diary(std::string(texts::kNoListedSizeLine) + ShownPath(*staged) +
              SizeText(texts::kReasonSeparator, most));
    }
    const auto sizeLine = [&](std::string_view received, std::int64_t bytes) {
        return std::string(texts::kSizeMismatchLine) + ShownPath(*staged) + listedText +
               SizeText(received, bytes);
    };
    bool missing = false;
    bool unreadableFile = false;
    for (int attempt = 1; placed && !missing && !unreadableFile && attempt <= attempts_ && !cancelled_;
         ++attempt) {
        {
            std::lock_guard lock(progressLock_);
            attemptBytes_ = 0;
        }
        bool cut = false;
        try {
            // A dropped connection, or one closed after a cut, would fail every further attempt.
            if (!ftp_->IsConnected()) ftp_->Reopen();
            std::int64_t received = 0;
            {
                StagingFile file(*staged, most);
                try {
                    ftp_->GetFile(serverPath, file, false);
                } catch (const std::exception&) {
                    cut = file.Passed();
                    throw;
                }
                received = file.Position();
            }
            if (!sized || received == listedSize) {
                // One the client would not read would take the place of one it reads: every
                // attempt would bring the same. A file that cannot be read fails this attempt.
                const auto unreadable = installed ? UnreadableDataFile(*staged, *installed) : std::nullopt;
                if (!unreadable) {
                    downloadedFiles_.push_back({*staged, *relative, serverPath, installed});
                    return Fetched::Whole;
                }
                Diary(std::string(texts::kUnreadableDataLine) + ShownPath(*staged) +
                      std::string(texts::kReasonSeparator) + *unreadable);
                unreadableFile = true;
            } else {
                // The server said the transfer was complete: it was not what the list promised.
                Diary(sizeLine(texts::kReceivedSize, received));
            }
        } catch (const net::ftp::FtpResponseException& refused) {
            // A permanent answer: a further attempt would get the same.
            missing = !cut && refused.Response().Code() ==
                                  net::ftp::FtpResponseCode::RequestedActionNotTakenFileUnavailable;
            if (!cancelled_ && !cut) Diary(std::string(texts::kAttemptFailedLine) + refused.what());
        } catch (const std::exception& failure) {
            // A transfer the end of the program cut short has not failed.
            if (!cancelled_ && !cut) Diary(std::string(texts::kAttemptFailedLine) + failure.what());
        }
        if (cut && !cancelled_) {
            Diary(sizeLine(texts::kPastSize, most));
            // What the server still sends of it, and its reply, belong to no later command: the
            // next attempt or file starts a session of its own.
            try {
                ftp_->Close();
            } catch (const std::exception&) {
                // Closed or not, the next attempt opens a new session.
            }
        }
        std::error_code error;
        fs::remove(*staged, error);
        std::lock_guard lock(progressLock_);
        doneBytes_ -= attemptBytes_;
        attemptBytes_ = 0;
    }
    if (cancelled_ || unreadableFile) return Fetched::Failed;
    if (missing && mayBeMissing) return Fetched::NotOnTheServer;
    Diary(std::string(texts::kDownloadFailedLine) + ShownPath(*staged));
    return Fetched::Failed;
}

bool BusinessUpdater::InstallFiles() {
    // Every target first: a file outside the data folder stops the install before anything moved.
    // A marked record's mark stays with the install until it is done.
    UpdateRecord record{KavrinFormat::NowText(), {}, pending_.form};
    std::vector<StagedMove> moves;
    for (const StagedFile& file : downloadedFiles_) {
        if (!file.installed) {
            Diary(std::string(texts::kNoMarkerLine) + ShownPath(file.staged));
            return false;
        }
        // A file of an earlier install that could be neither finished nor undone: an undo of this
        // one leaves it to be fetched again.
        const bool owed =
            std::any_of(pending_.files.begin(), pending_.files.end(), [&](const RecordedFile& due) {
                return UpdatePaths::InstalledPath(documents_, due.relative) == file.installed;
            });
        record.files.push_back({file.relative, file.serverPath, {}, {}, owed});
        moves.emplace_back(file.staged, *file.installed);
    }
    if (record.files.empty()) {
        // Groups without files: nothing to install, and the data are as new as the groups; so is
        // a marked record's every group, once the stamp says so.
        if (StampData(record.stamp) && pending_.HasSomethingToFetch()) {
            try {
                UpdateRecord::Remove(documents_);
            } catch (const std::exception& failure) {
                Diary(std::string(texts::kRecordNotRemovedLine) + failure.what());
            }
        }
        return true;
    }
    const InstallOutcome installed = InstallStagedFiles(documents_, std::move(record), moves);
    if (installed.end == InstallEnd::Done) return true;
    // Refused before anything moved, or an undo that is stuck and leaves its record as it was for
    // the next start to meet again; else the install was undone.
    const bool undone = installed.moved && installed.end != InstallEnd::Stuck;
    Diary(std::string(undone ? texts::kRunUndoneLine : texts::kInstallFailedLine) + installed.failure);
    return false;
}

void BusinessUpdater::ResumeStoppedRun() {
    const fs::path documents = platform::Folders::Documents();
    try {
        SettleStoppedInstall(documents, FindStoppedInstall(documents));
    } catch (const std::exception& error) {
        Diary(std::string(texts::kResumeFailedLine) + error.what());
    }
}

void BusinessUpdater::DeclineNewFiles() {
    // Mixed data keep their stamp: it would hide the groups that mend them.
    if (!DataMayBeMixed(platform::Folders::Documents())) StampData(KavrinFormat::NowText());
}

void BusinessUpdater::ProgressLoop() {
    while (!progressClosed_) {
        const float fraction = Fraction();
        platform::RunLoop::Main().Invoke([this, fraction] {
            if (progressClosed_) return;
            if (const auto& bar = progressAlert_->ProgressView()) bar->SetProgress(fraction);
        });
        progressAlert_->Refresh();
        platform::Thread::Sleep(0.1);
    }
}

float BusinessUpdater::Fraction() const {
    std::lock_guard lock(progressLock_);
    // Nothing to count shows an empty bar, and a server's file larger than the reply said
    // stops it at full.
    if (totalBytes_ <= 0) return 0.0F;
    return static_cast<float>(
        std::clamp(static_cast<double>(doneBytes_) / static_cast<double>(totalBytes_), 0.0, 1.0));
}

void BusinessUpdater::OnTransferProgress(net::ftp::FtpBase&, net::ftp::TransferProgressEventArgs& arguments) {
    std::lock_guard lock(progressLock_);
    doneBytes_ += arguments.BytesTransferred();
    attemptBytes_ += arguments.BytesTransferred();
}

void BusinessUpdater::FinishOnMainThread() {
    if (response_) {
        auto& groups = response_->Groups();
        for (auto index = selectedGroups_.rbegin(); index != selectedGroups_.rend(); ++index) {
            if (*index < static_cast<int>(groups.size())) groups.erase(groups.begin() + *index);
        }
    }
    const std::string title = AppSettings::Instance().AppTitle();
    std::string message(texts::kDoneText1);
    message += title;
    message += texts::kDoneText2;
    message += title;
    message += texts::kDoneText3;
    doneAlert_ = std::make_shared<platform::AlertView>("", message, std::string(texts::kDoneButton));
    // The owner alone: the alert may outlive this updater.
    doneAlert_->Clicked().Connect([owner = owner_](int) { OnDoneAlertClicked(owner); });
    doneAlert_->Show();
    runEnded_.Emit(true);
}

void BusinessUpdater::OnDoneAlertClicked(const std::weak_ptr<platform::ViewController>& owner) {
    // Back to the screen under the owner; a root owner has nowhere to go back to.
    if (auto screen = owner.lock()) platform::PopToScreenBelow(*screen, true);
}

void BusinessUpdater::ShowFailureOnMainThread(std::string_view message) {
    platform::RunLoop::Main().Invoke([this, message] {
        if (waitingAlert_->Visible() || waitingAlert_->Pending()) waitingAlert_->Close(true);
        common::MessageHelper::ShowWithTitle(message);
        runEnded_.Emit(false);
    });
}

}  // namespace kavrin::pova::orlen
