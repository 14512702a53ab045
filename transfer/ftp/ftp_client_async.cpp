// The background forms of the long operations. Each runs the synchronous operation on the
// client's one background worker and raises its completion event exactly once, on the
// worker's thread, with the error (if any), the cancelled flag and, for listings, the result.
#include <optional>
#include <type_traits>

#include "foundation/common/errors.h"
#include "platform/base/console.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_support.h"

namespace kavrin::net::ftp {

namespace t = client_texts;

namespace {

using Listing = std::optional<FtpItemCollection>;

// Builds the event arguments for either kind of operation. The branch is chosen at compile time:
// an argument type that can be constructed with a Listing gets one, and the others get only the
// error and the cancelled flag.
template <typename Args>
Args CompletionArguments(std::exception_ptr error, bool cancelled, Listing listing) {
    if constexpr (std::is_constructible_v<Args, std::exception_ptr, bool, Listing>) {
        // Read before the error is moved from, because a moved-from exception_ptr would make a
        // failure look like a success. A failed operation reports no listing at all, even if one
        // had been stored.
        const bool failed = static_cast<bool>(error);
        return Args(std::move(error), cancelled, failed ? Listing() : std::move(listing));
    } else {
        return Args(std::move(error), cancelled);
    }
}

}  // namespace

// Both callables share the listing slot through a shared_ptr, since StartAsync returns long before
// they run. The first fills it or stores an exception, and the second turns both into event
// arguments. `completed` and `this` are captured unowned, so the client must outlive the worker's
// run.
template <typename Args, typename Work>
void FtpClient::StartAsync(FtpEvent<Args>& completed, Work work) {
    CreateAsyncWorker();
    auto listing = std::make_shared<Listing>();
    AsyncWorker()->RunWorkerAsync(
        [this, work = std::move(work), listing](BackgroundWorker&) {
            try {
                work(*listing);
            } catch (...) {
                // Nothing leaves the work step as an exception: every failure is kept here for the
                // completion step to hand over.
                SetAsyncError(std::current_exception());
            }
        },
        [this, &completed, listing](BackgroundWorker&) {
            // A throwing handler is only logged, so control still reaches the reset of the error
            // below.
            try {
                if (completed.HasHandlers()) {
                    Args arguments =
                        CompletionArguments<Args>(AsyncError(), IsAsyncCanceled(), std::move(*listing));
                    completed.Raise(*this, arguments);
                }
            } catch (const std::exception& error) {
                platform::ConsoleWriteLine(std::string("ftp: a completion handler failed: ") + error.what());
            } catch (...) {
                platform::ConsoleWriteLine("ftp: a completion handler failed");
            }
            // Cleared only after the handlers have run, so they can still read AsyncError(). A
            // successful work step doesn't touch the error, so an old one must not stay behind for
            // the next operation.
            SetAsyncError(nullptr);
        });
}

namespace {

// Only one asynchronous operation at a time; checked before anything else is done.
void CheckIdle(const FtpBase& client) {
    if (client.IsBusy()) throw kavrin::InvalidOperationException(t::kAsyncBusy);
}

}  // namespace

void FtpClient::GetDirListAsync() {
    GetDirListAsync(std::string());
}

void FtpClient::GetDirListAsync(const std::string& path) {
    CheckIdle(*this);
    StartAsync(getDirListAsyncCompleted_,
               [this, path](Listing& result) { result = path.empty() ? GetDirList() : GetDirList(path); });
}

void FtpClient::GetDirListDeepAsync() {
    // Checked here as well as in the overload, because GetWorkingDirectory runs on the caller's
    // thread and must not use the connection during a running operation. If it fails, the caller
    // gets the exception directly and no event is raised.
    CheckIdle(*this);
    GetDirListDeepAsync(GetWorkingDirectory());
}

void FtpClient::GetDirListDeepAsync(const std::string& path) {
    CheckIdle(*this);
    StartAsync(getDirListDeepAsyncCompleted_,
               [this, path](Listing& result) { result = GetDirListDeep(path); });
}

void FtpClient::GetFileAsync(const std::string& remotePath, const std::string& localPath, FileAction action) {
    CheckIdle(*this);
    StartAsync(getFileAsyncCompleted_,
               [this, remotePath, localPath, action](Listing&) { GetFile(remotePath, localPath, action); });
}

void FtpClient::GetFileAsync(const std::string& remotePath, std::shared_ptr<LocalStream> stream,
                             bool restart) {
    CheckIdle(*this);
    StartAsync(getFileAsyncCompleted_, [this, remotePath, stream = std::move(stream), restart](Listing&) {
        // Tested inside the work step, so a null stream is reported through the completion event
        // and not thrown at the caller. The captured shared_ptr keeps the stream alive until the
        // transfer is over.
        if (!stream) throw kavrin::ArgumentNullException("stream");
        GetFile(remotePath, *stream, restart);
    });
}

void FtpClient::PutFileAsync(const std::string& localPath, const std::string& remotePath, FileAction action) {
    CheckIdle(*this);
    StartAsync(putFileAsyncCompleted_,
               [this, localPath, remotePath, action](Listing&) { PutFile(localPath, remotePath, action); });
}

void FtpClient::PutFileAsync(std::shared_ptr<LocalStream> stream, const std::string& remotePath,
                             FileAction action) {
    CheckIdle(*this);
    StartAsync(putFileAsyncCompleted_, [this, stream = std::move(stream), remotePath, action](Listing&) {
        if (!stream) throw kavrin::ArgumentNullException("stream");
        PutFile(*stream, remotePath, action);
    });
}

void FtpClient::PutFileAsync(const std::string& localPath, FileAction action) {
    CheckIdle(*this);
    StartAsync(putFileAsyncCompleted_, [this, localPath, action](Listing&) { PutFile(localPath, action); });
}

void FtpClient::OpenAsync(const std::string& userName, const std::string& password) {
    CheckIdle(*this);
    StartAsync(openAsyncCompleted_, [this, userName, password](Listing&) { Open(userName, password); });
}

// The destination is held by address only, so the caller must keep it alive until the copy has
// completed.
void FtpClient::FxpCopyAsync(const std::string& fileName, FtpClient& destination) {
    CheckIdle(*this);
    StartAsync(fxpCopyAsyncCompleted_,
               [this, fileName, target = &destination](Listing&) { FxpCopy(fileName, *target); });
}

}  // namespace kavrin::net::ftp
