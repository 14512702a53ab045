#include "appdata/service_request_packet.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/texts.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/net/net_exceptions.h"
#include "platform/base/clock.h"
#include "platform/base/console.h"
#include "platform/http/http_client.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/display.h"
#include "platform/ui/quit_request.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "uitoolkit/log.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/reachability_helper.h"

namespace kavrin::pova::orlen {

using common::Log;
using common::MessageHelper;
using pelcor::PelcorResponse;
using pelcor::PelcorResultCode;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);

// One alert the request sender tells; without a button title it has the confirmation button.
struct Notice {
    std::string_view title;
    std::string message;
    std::string_view button;
};

// Alerts belong to the main thread. A background caller hands them over without waiting: the main
// thread may itself be blocked in a Send. They come up in their order, so the last is on top.
void ShowOnMainThread(std::vector<Notice> notices) {
    auto show = [notices = std::move(notices)] {
        for (const Notice& notice : notices) {
            if (notice.button.empty()) {
                MessageHelper::ShowText(notice.title, notice.message);
            } else {
                MessageHelper::Show(notice.title, notice.message, notice.button);
            }
        }
    };
    if (platform::RunLoop::IsMainThread()) {
        show();
        return;
    }
    platform::RunLoop::Main().Post(std::move(show));
}

bool IsStartupCheck(const pelcor::PelcorRequest& request) {
    return dynamic_cast<const pelcor::PelcorStartupCheckRequest*>(&request) != nullptr;
}

// The diary must not turn a failed request into a failed caller.
void LogWrite(const std::string& line) {
    try {
        Log::Write(line);
    } catch (const std::exception&) {
        platform::ConsoleWriteLine(line);
    }
}

// Why a reply went unread, for whoever reads the diary: the user only hears that it failed.
void LogRefusedReply(std::string_view format, const std::string& command, std::size_t bound) {
    char line[256];
    std::snprintf(line, sizeof line, format.data(), command.c_str(), bound);
    LogWrite(line);
}

// The journal's line for a reply refused at one of its read bounds.
std::string_view RefusalFormat(net::NetReadBound passed) {
    switch (passed) {
        case net::NetReadBound::Fields:
            return texts::kReplyTooManyFieldsFormat;
        case net::NetReadBound::ListRows:
            return texts::kReplyTooManyRowsFormat;
        case net::NetReadBound::ListColumns:
            return texts::kReplyTooManyColumnsFormat;
        case net::NetReadBound::Tables:
            return texts::kReplyTooManyTablesFormat;
        case net::NetReadBound::Cells:
            return texts::kReplyTooManyCellsFormat;
        case net::NetReadBound::Markup:
            break;
    }
    return texts::kReplyTooMuchMarkupFormat;
}

// The start-up check and the two requests of the start-up and update traffic whose failure
// the user need not hear about.
bool ErrorResultSilenced(const pelcor::PelcorRequest& request) {
    namespace commands = pelcor::commands;
    const std::string& name = request.CommandName();
    return name == commands::kStartupCheck || name == commands::kGetServiceAddress ||
           name == commands::kListNotices;
}

// What the transport says of an exchange that brought no reply bytes.
std::string NoReplyReason(const platform::HttpCompletion& completion) {
    if (!completion.error.empty()) return completion.error;
    if (completion.cancelled) return std::string(texts::kNoReplyCancelled);
    if (completion.status != 0) {
        char reason[96];
        std::snprintf(reason, sizeof reason, texts::kNoReplyStatusFormat.data(), completion.status);
        return reason;
    }
    return std::string(texts::kNoReplyUnknown);
}

// One attempt's meeting point of the caller, the HTTP client's worker and the watchdog. The
// reply is written before `done` under the mutex and read only after `done` was seen.
struct Exchange {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> done{false};
    std::atomic<bool> timedOut{false};
    std::atomic<bool> watchdogEnded{false};
    // The process is ending (CancelAll): the caller stops waiting.
    std::atomic<bool> cancelled{false};
    std::unique_ptr<PelcorResponse> reply;
    std::optional<std::vector<std::uint8_t>> replyBytes;
    // Why the reply that came cannot be used; the attempt tells it.
    std::optional<std::string> unreadable;
    int timeoutSeconds = 30;
    net::NetReadBounds bounds;  // the reply's, from the settings
    std::string command;        // the request's
    // Last, so that it goes first: its destructor stops the worker before the rest goes.
    platform::HttpClient uploader;

    void Cancel() {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        changed.notify_all();
        uploader.CancelAsync();
    }

    void OnUploadCompleted(const platform::HttpCompletion& completion) {
        std::unique_ptr<PelcorResponse> decoded;
        std::optional<std::string> unusable;
        try {
            if (completion.replyTooLarge)
                LogRefusedReply(texts::kReplyTooLargeFormat, command, uploader.ReplyLimit());
            // No bytes at all (a failed connection, a non-2xx answer, a cancelled exchange)
            // is a failed attempt like a time-out, not an empty reply.
            if (completion.body) {
                decoded = std::make_unique<PelcorResponse>();
                // Refused while it is read, before anything makes its typed items, caches or
                // screens of it, and before its items take more than the bounds' memory.
                decoded->SetReadBounds(bounds);
                decoded->FromBytes(*completion.body);
                platform::ConsoleWriteLine(std::string(texts::kReplyConsolePrefix) + decoded->Describe());
                platform::ConsoleWriteLine(cancelled       ? texts::kReplyCancelledLine
                                           : watchdogEnded ? texts::kReplyLateLine
                                                           : texts::kReplyInTimeLine);
            } else {
                platform::ConsoleWriteLine(cancelled ? std::string(texts::kReplyCancelledLine)
                                                     : std::string(texts::kNoReplyPrefix) +
                                                           NoReplyReason(completion));
            }
        } catch (const std::exception& error) {
            decoded.reset();
            if (const auto* refusal = dynamic_cast<const net::NetReadBoundException*>(&error))
                LogRefusedReply(RefusalFormat(refusal->Passed()), command, refusal->Bound());
            platform::ConsoleWriteLine(std::string(texts::kReplyErrorPrefix) + error.what());
            unusable = error.what();
        }
        {
            std::lock_guard lock(mutex);
            reply = std::move(decoded);
            replyBytes = completion.body;
            unreadable = std::move(unusable);
            done = true;
        }
        changed.notify_all();
    }
};

// What the watchdog does when an attempt's deadline passed.
void Watchdog(Exchange& exchange) {
    {
        std::lock_guard lock(exchange.mutex);
        if (exchange.done) {
            exchange.watchdogEnded = true;
            return;
        }
    }
    char line[96];
    std::snprintf(line, sizeof line, texts::kTimeoutLineFormat.data(), exchange.timeoutSeconds);
    platform::ConsoleWriteLine(line);
    exchange.uploader.CancelAsync();
    {
        std::lock_guard lock(exchange.mutex);
        exchange.timedOut = true;
        exchange.watchdogEnded = true;
    }
    exchange.changed.notify_all();
}

// The watchdog of every attempt: one thread for the process that watches the deadline of each
// running exchange, looking again at least every 100 ms, and gives up on an exchange whose
// deadline passed without completion. Made on first use; its thread is left running at exit.
class Watchdogs {
public:
    static Watchdogs& Shared() {
        static Watchdogs* watchdogs = new Watchdogs();
        return *watchdogs;
    }

    void Watch(std::shared_ptr<Exchange> exchange) {
        // Read once, when the attempt starts; measured on the steady clock of the seam.
        auto deadline = platform::SteadyNow() + std::chrono::seconds(exchange->timeoutSeconds);
        bool sleeping = false;
        {
            std::lock_guard lock(mutex_);
            watched_.push_back({std::move(exchange), deadline});
            sleeping = sleeping_;
        }
        // An awake watchdog looks again within 100 ms anyway; waking it for every attempt would
        // cost each one a thread switch.
        if (sleeping) changed_.notify_one();
    }

    // An attempt that ended leaves the watch at once, so that its exchange goes with it: should
    // its deadline be passing just now, once the watchdog has let go of it.
    void Forget(const Exchange& exchange) {
        std::unique_lock lock(mutex_);
        released_.wait(lock,
                       [&] { return std::find(firing_.begin(), firing_.end(), &exchange) == firing_.end(); });
        auto found = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& watched) {
            return watched.exchange.get() == &exchange;
        });
        if (found == watched_.end()) return;
        found->exchange->watchdogEnded = true;
        watched_.erase(found);
    }

private:
    struct Watched {
        std::shared_ptr<Exchange> exchange;
        platform::Clock::SteadyTime deadline;
    };

    Watchdogs() {
        std::thread([this] { Loop(); }).detach();
    }

    void Loop() {
        std::unique_lock lock(mutex_);
        bool idleLook = false;  // the last look found nothing to watch
        while (true) {
            std::vector<std::shared_ptr<Exchange>> expired;
            const auto now = platform::SteadyNow();
            for (auto it = watched_.begin(); it != watched_.end();) {
                if (it->exchange->done) {
                    it->exchange->watchdogEnded = true;
                    it = watched_.erase(it);
                } else if (now >= it->deadline) {
                    expired.push_back(std::move(it->exchange));
                    it = watched_.erase(it);
                } else {
                    ++it;
                }
            }
            if (!expired.empty()) {
                for (const auto& exchange : expired) firing_.push_back(exchange.get());
                lock.unlock();
                for (auto& exchange : expired) Watchdog(*exchange);
                expired.clear();
                lock.lock();
                firing_.clear();
                released_.notify_all();
                continue;
            }
            // With nothing to watch for a whole interval it sleeps until woken; until then
            // another attempt soon after the last one finds it awake.
            if (watched_.empty() && idleLook) {
                sleeping_ = true;
                changed_.wait(lock, [this] { return !watched_.empty(); });
                sleeping_ = false;
                idleLook = false;
            } else {
                idleLook = watched_.empty();
                changed_.wait_for(lock, kPollInterval);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Watched> watched_;
    // The expired exchanges the watchdog is giving up on, outside the lock.
    std::vector<const Exchange*> firing_;
    std::condition_variable released_;
    // The watchdog waits without a time-out: a new attempt must wake it.
    bool sleeping_ = false;
};

// The exchanges under way, for CancelAll: each from its start until its caller stops waiting for
// it. Starts and cancels take turns, so that a cancel never meets a client being started. Made
// on first use and kept for the process, as the watchdog is.
class RunningExchanges {
public:
    static RunningExchanges& Shared() {
        static RunningExchanges* running = new RunningExchanges();
        return *running;
    }

    // Starts the exchange's upload and lists it; false, with nothing started, once closed or
    // when the exchange was cancelled (a quit) before its start.
    bool Start(Exchange& exchange, const std::string& url, std::vector<std::uint8_t> body) {
        std::lock_guard lock(mutex_);
        if (closed_ || exchange.cancelled) return false;
        exchange.uploader.UploadDataAsync(url, std::move(body));
        exchanges_.push_back(&exchange);
        return true;
    }
    void Leave(const Exchange& exchange) {
        std::lock_guard lock(mutex_);
        std::erase(exchanges_, &exchange);
    }
    void CancelAll() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        for (Exchange* exchange : exchanges_) exchange->Cancel();
    }
    // The person quits: the exchange ends as CancelAll ends it, and starts no more when it has
    // not started yet.
    void Quit(Exchange& exchange) {
        std::lock_guard lock(mutex_);
        exchange.Cancel();
    }
    void Reopen() {
        std::lock_guard lock(mutex_);
        closed_ = false;
    }

private:
    std::mutex mutex_;
    std::vector<Exchange*> exchanges_;
    bool closed_ = false;
};

// Lists an exchange that started, until the attempt is done with it.
struct ListedExchange {
    const Exchange& exchange;
    ~ListedExchange() { RunningExchanges::Shared().Leave(exchange); }
};

// The attempts of one Send: the first goes to the service address, one after a failed attempt
// to the fallback address. What they found is told once the Send has ended, each kind of alert
// once, however many attempts it took.
class Attempts {
public:
    // One attempt: the generic reply, or none.
    std::unique_ptr<PelcorResponse> Run(pelcor::PelcorRequest& request);
    // The process is ending (CancelAll, a quit): no more attempts, nobody told.
    bool Cancelled() const { return cancelled_; }
    // The raw reply body of the last attempt that received one.
    const std::optional<std::vector<std::uint8_t>>& ReplyBytes() const { return replyBytes_; }
    // A reply came but cannot be used; the first reason is the one told.
    void NoteDataError(std::string reason) {
        if (!dataError_) dataError_ = std::move(reason);
    }
    // Tells the user of the failure or the refusal, and why a reply was unusable. The latter
    // goes up last, so that it is on top: the user reads why first, then what to do.
    void Tell() const;

private:
    std::optional<std::vector<std::uint8_t>> replyBytes_;
    // True until an attempt fails.
    bool firstAttempt_ = true;
    // The process is ending: nobody is told anything.
    bool cancelled_ = false;
    // The message of the last attempt's alert (the failure or the error result); empty for none.
    std::string_view outcome_;
    std::optional<std::string> dataError_;
};

void Attempts::Tell() const {
    if (cancelled_) return;
    std::vector<Notice> notices;
    if (!outcome_.empty())
        notices.push_back({texts::kRequestAlertTitle, std::string(outcome_), texts::kRequestAlertButton});
    if (dataError_)
        notices.push_back(
            {texts::kReplyUnreadableTitle, std::string(texts::kReplyUnreadablePrefix) + *dataError_, {}});
    if (!notices.empty()) ShowOnMainThread(std::move(notices));
}

std::unique_ptr<PelcorResponse> Attempts::Run(pelcor::PelcorRequest& request) {
    try {
        if (request.DeviceId().empty()) request.SetDeviceId(platform::Device::Current().uniqueIdentifier);
        std::vector<std::uint8_t> body = request.ToBytes();
        platform::ConsoleWriteLine(std::string(texts::kRequestConsolePrefix) + request.Describe());

        auto& settings = AppSettings::Instance();
        const bool operation06 = dynamic_cast<const pelcor::PelcorOperation06Request*>(&request) != nullptr;
        const std::string url = operation06     ? settings.Operation06Url()
                                : firstAttempt_ ? settings.ServiceUrl()
                                                : settings.FallbackServiceUrl();
        const bool fallbackSet = !settings.FallbackServiceUrl().empty();
        const bool startupCheck = IsStartupCheck(request);

        auto exchange = std::make_shared<Exchange>();
        exchange->timeoutSeconds = settings.RequestTimeoutSeconds();
        exchange->bounds = settings.ReplyBounds();
        exchange->command = request.CommandName();
        exchange->uploader.SetReplyLimit(settings.ReplyMaxBytes());
        // Within the attempt's own bound, so that a name none of whose addresses answers fails
        // the attempt as a refusal does, no later than the watchdog would.
        exchange->uploader.SetConnectTimeout(std::min<std::chrono::milliseconds>(
            platform::HttpClient::kDefaultConnectTimeout, std::chrono::seconds(exchange->timeoutSeconds)));
        // The client is the exchange's last member: no completion arrives once it is gone.
        exchange->uploader.UploadCompleted().Connect(
            [raw = exchange.get()](const platform::HttpCompletion& completion) {
                raw->OnUploadCompleted(completion);
            });
        // A quit ends the wait (on the main thread or another) as the end of the process does;
        // made before the start, so that a quit already raised starts nothing. Made and gone
        // outside the exchange's lock, which its call takes.
        const platform::QuitRequest::Hook quitHook(
            [raw = exchange.get()] { RunningExchanges::Shared().Quit(*raw); });
        // Closed or quit: the process is ending, nobody waits for an answer.
        if (!RunningExchanges::Shared().Start(*exchange, url, std::move(body))) {
            cancelled_ = true;
            return nullptr;
        }
        const ListedExchange listed{*exchange};
        Watchdogs::Shared().Watch(exchange);
        // The main thread blocks until the reply: what the screen just put up (the busy overlay)
        // must be seen meanwhile.
        if (platform::RunLoop::IsMainThread()) platform::Display::Flush();

        std::unique_ptr<PelcorResponse> reply;
        std::optional<std::string> unreadable;
        bool failed = false;
        {
            std::unique_lock lock(exchange->mutex);
            while (!exchange->done && !exchange->timedOut && !exchange->cancelled)
                exchange->changed.wait_for(lock, kPollInterval);
            cancelled_ = exchange->cancelled;
            failed = cancelled_ || exchange->timedOut || !exchange->reply;
            if (!failed) {
                reply = std::move(exchange->reply);
                replyBytes_ = std::move(exchange->replyBytes);
            }
            unreadable = std::move(exchange->unreadable);
        }
        Watchdogs::Shared().Forget(*exchange);
        if (cancelled_) return nullptr;
        if (unreadable) NoteDataError(std::move(*unreadable));

        if (failed) {
            if (!(firstAttempt_ && fallbackSet) && !startupCheck) outcome_ = texts::kRequestFailedMessage;
            firstAttempt_ = false;
            return nullptr;
        }
        // No second attempt follows a reply, so its error result is always told (save the
        // silenced operations).
        if (reply->Result() != PelcorResultCode::Success) {
            if (!ErrorResultSilenced(request)) outcome_ = texts::kRequestErrorResultMessage;
        } else {
            platform::ConsoleWriteLine(texts::kRequestSucceededLine);
        }
        return reply;
    } catch (const std::exception& error) {
        LogWrite(std::string(texts::kRequestLogPrefix) + request.Describe() + " (" + error.what() + ")");
        return nullptr;
    }
}

// The attempts of one Send and the typing of their reply: the typed response, or none.
std::unique_ptr<PelcorResponse> SendThrough(Attempts& attempts, pelcor::PelcorRequest& request,
                                            bool (*accepts)(const PelcorResponse&)) {
    std::unique_ptr<PelcorResponse> reply = attempts.Run(request);
    if (!reply && !attempts.Cancelled() && !AppSettings::Instance().FallbackServiceUrl().empty())
        reply = attempts.Run(request);
    if (!reply || !attempts.ReplyBytes()) return nullptr;
    std::unique_ptr<PelcorResponse> typed;
    try {
        typed = pelcor::PelcorCodec::CreateResponse(*reply, *attempts.ReplyBytes());
    } catch (const std::exception& error) {
        // A reply the factory does not know (or cannot decode) is a failed exchange; raised
        // on the start-up or update thread, it would end the process. The user hears of it here,
        // whoever asked: the caller only sees that nothing came.
        LogWrite(std::string(texts::kResponseUnknownPrefix) + reply->Describe() + " (" + error.what() + ")");
        if (!IsStartupCheck(request)) attempts.NoteDataError(error.what());
        return nullptr;
    }
    if (accepts && !accepts(*typed)) {
        LogWrite(std::string(texts::kReplyMismatchPrefix) + request.Describe() + " (" + typed->CommandName() +
                 ")");
        // As for a reply that cannot be typed: the caller only sees that nothing came.
        if (!IsStartupCheck(request)) attempts.NoteDataError(std::string(texts::kReplyMismatchReason));
        return nullptr;
    }
    return typed;
}

}  // namespace

std::unique_ptr<PelcorResponse> ServiceRequestPacket::Send(pelcor::PelcorRequest& request) {
    return SendAccepting(request, nullptr);
}

std::unique_ptr<PelcorResponse> ServiceRequestPacket::SendAccepting(pelcor::PelcorRequest& request,
                                                                    Acceptance accepts) {
    Attempts attempts;
    std::unique_ptr<PelcorResponse> typed = SendThrough(attempts, request, accepts);
    attempts.Tell();
    return typed;
}

void ServiceRequestPacket::CancelAll() {
    RunningExchanges::Shared().CancelAll();
}

void ServiceRequestPacket::Reopen() {
    RunningExchanges::Shared().Reopen();
}

bool ServiceRequestPacket::CheckNetwork() {
    using common::ReachabilityHelper;
    try {
        (void)ReachabilityHelper::InternetStatus();
        if (ReachabilityHelper::LocalWifiStatus() != 0) {
            if (ReachabilityHelper::RemoteHostStatus() == 0) (void)ReachabilityHelper::LocalWifiStatus();
        }
    } catch (const std::exception&) {
        // The probes only refresh the reachability flags; a failing probe leaves them as they were.
    }
    return false;
}

bool ServiceRequestPacket::SendOperation06() {
    pelcor::PelcorOperation06Request request;
    auto addresses = SendTyped(request);
    if (!addresses || addresses->Result() != PelcorResultCode::Success) return false;
    auto& settings = AppSettings::Instance();
    settings.SetServiceUrl(addresses->ServiceUrl());
    settings.SetFallbackServiceUrl(addresses->FallbackServiceUrl());
    settings.SetFtpServer(addresses->FtpServer());
    settings.SetServiceAddressTime(KavrinFormat::NowText());
    settings.Save();
    return true;
}

}  // namespace kavrin::pova::orlen
