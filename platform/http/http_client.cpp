#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace platform {

namespace {

// The stand-in's network switch.
std::atomic<bool>& NetworkOn() {
    static std::atomic<bool> on{true};
    return on;
}

// How often the worker drives libcurl at least while an exchange connects: it moves on to a
// host's next address only when it is driven.
constexpr long kConnectingPollMs = 100;
// libcurl's own step between the address families (its default, kept on purpose).
constexpr long kFamilyStepMs = 200;

// The tests' stand-in for the resolver (SetTestAddresses).
struct TestAddresses {
    std::mutex mutex;
    std::vector<std::string> entries;
};

TestAddresses& SharedTestAddresses() {
    static TestAddresses addresses;
    return addresses;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not start");
    });
}

}  // namespace

// The transfer state of one exchange; shared by its client and the worker. Once handed to the
// worker, only the worker touches the curl handle.
struct HttpClient::Exchange {
    enum class Phase { Queued, Running, Emitting, Finished };

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* resolve = nullptr;
    std::vector<std::uint8_t> body;
    std::vector<std::uint8_t> reply;
    char error[CURL_ERROR_SIZE] = {};

    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    Phase phase = Phase::Queued;
    // The client has gone: end quietly.
    bool detached = false;
    Signal<const HttpCompletion&>* completed = nullptr;
    std::size_t replyLimit = HttpClient::kDefaultReplyLimit;
    // The reply outgrew replyLimit: the worker stopped the transfer.
    bool replyTooLarge = false;

    ~Exchange() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (resolve) curl_slist_free_all(resolve);
    }
};

namespace {

std::size_t AppendReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<HttpClient::Exchange*>(user);
    const std::size_t bytes = size * count;
    if (bytes > exchange.replyLimit - exchange.reply.size()) {
        exchange.replyTooLarge = true;
        return 0;  // curl stops the transfer
    }
    exchange.reply.insert(exchange.reply.end(), reinterpret_cast<const std::uint8_t*>(data),
                          reinterpret_cast<const std::uint8_t*>(data) + bytes);
    return bytes;
}

HttpCompletion FailedConnection(std::string error) {
    HttpCompletion completion;
    completion.error = std::move(error);
    return completion;
}

// The one network worker: a curl multi handle driven by a thread of its own. Made on first use
// and kept for the process (its thread is left running at exit).
class NetworkWorker {
public:
    static NetworkWorker& Shared() {
        static NetworkWorker* worker = new NetworkWorker();
        return *worker;
    }

    void Add(std::shared_ptr<HttpClient::Exchange> exchange) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(exchange));
        }
        curl_multi_wakeup(multi_);
    }
    void Wake() { curl_multi_wakeup(multi_); }
    bool OnWorkerThread() const { return std::this_thread::get_id() == threadId_; }
    // The worker when it was made already (nothing to wake otherwise).
    static NetworkWorker* IfStarted() { return started_.load(); }

private:
    NetworkWorker() {
        GlobalInit();
        multi_ = curl_multi_init();
        if (!multi_) throw std::runtime_error("libcurl could not create its worker");
        std::thread thread([this] { Loop(); });
        threadId_ = thread.get_id();
        thread.detach();
        started_ = this;
    }

    void Loop() {
        std::vector<std::shared_ptr<HttpClient::Exchange>> running;
        while (true) {
            std::vector<std::shared_ptr<HttpClient::Exchange>> added;
            {
                std::lock_guard lock(mutex_);
                added.swap(incoming_);
            }
            const bool networkOn = NetworkOn();
            for (auto& exchange : added) {
                {
                    std::lock_guard lock(exchange->mutex);
                    exchange->phase = HttpClient::Exchange::Phase::Running;
                }
                if (!networkOn) {
                    Finish(*exchange, FailedConnection(kNetworkOff));
                    continue;
                }
                if (curl_multi_add_handle(multi_, exchange->easy) != CURLM_OK) {
                    Finish(*exchange, FailedConnection("libcurl refused the exchange"));
                    continue;
                }
                running.push_back(std::move(exchange));
            }
            // Cancelled exchanges end before any more of their transfer happens.
            for (auto it = running.begin(); it != running.end();) {
                auto& exchange = **it;
                if (!exchange.cancel) {
                    ++it;
                    continue;
                }
                curl_multi_remove_handle(multi_, exchange.easy);
                HttpCompletion completion;
                completion.cancelled = true;
                Finish(exchange, completion);
                it = running.erase(it);
            }
            // The network went: what was under way fails as its connection would.
            if (!networkOn) {
                for (auto& exchange : running) {
                    curl_multi_remove_handle(multi_, exchange->easy);
                    Finish(*exchange, FailedConnection(kNetworkOff));
                }
                running.clear();
            }

            int active = 0;
            curl_multi_perform(multi_, &active);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto found = std::find_if(running.begin(), running.end(), [&](const auto& exchange) {
                    return exchange->easy == message->easy_handle;
                });
                if (found == running.end()) continue;
                auto exchange = *found;
                running.erase(found);
                CURLcode result = message->data.result;
                curl_multi_remove_handle(multi_, exchange->easy);
                Finish(*exchange, Completion(*exchange, result));
            }
            // Woken at once by new work and cancellations; the bound only limits a missed wake-up,
            // save while a connect is under way.
            const bool connecting = std::any_of(running.begin(), running.end(), [](const auto& exchange) {
                curl_off_t connected = 0;
                return curl_easy_getinfo(exchange->easy, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK &&
                       connected == 0;
            });
            curl_multi_poll(multi_, nullptr, 0, connecting ? kConnectingPollMs : 1000, nullptr);
        }
    }

    static HttpCompletion Completion(HttpClient::Exchange& exchange, CURLcode result) {
        HttpCompletion completion;
        curl_easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &completion.status);
        if (exchange.cancel) {
            completion.cancelled = true;
        } else if (exchange.replyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            completion.replyTooLarge = true;
            completion.error = "the reply is larger than " + std::to_string(exchange.replyLimit) + " bytes";
        } else if (result != CURLE_OK) {
            completion.error = exchange.error[0] != '\0' ? exchange.error : curl_easy_strerror(result);
        } else if (completion.status >= 200 && completion.status < 300) {
            completion.body = std::move(exchange.reply);
        }
        return completion;
    }

    static void Finish(HttpClient::Exchange& exchange, const HttpCompletion& completion) {
        Signal<const HttpCompletion&>* signal = nullptr;
        {
            std::lock_guard lock(exchange.mutex);
            if (!exchange.detached) {
                exchange.phase = HttpClient::Exchange::Phase::Emitting;
                signal = exchange.completed;
            } else {
                exchange.phase = HttpClient::Exchange::Phase::Finished;
            }
        }
        if (signal) {
            try {
                signal->Emit(completion);
            } catch (...) {
                // A handler's failure must not end the network worker.
            }
            {
                std::lock_guard lock(exchange.mutex);
                exchange.phase = HttpClient::Exchange::Phase::Finished;
            }
            exchange.finished.notify_all();
        }
    }

    static constexpr const char* kNetworkOff = "the network is off";
    static inline std::atomic<NetworkWorker*> started_{nullptr};

    CURLM* multi_ = nullptr;
    std::thread::id threadId_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpClient::Exchange>> incoming_;
};

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    completed_.DisconnectAll();
    if (!exchange_) return;
    std::unique_lock lock(exchange_->mutex);
    exchange_->detached = true;
    if (exchange_->phase == Exchange::Phase::Emitting) {
        // A handler that drops its own client runs on the worker: it cannot wait for itself.
        if (!NetworkWorker::Shared().OnWorkerThread())
            exchange_->finished.wait(lock, [this] { return exchange_->phase == Exchange::Phase::Finished; });
    } else if (exchange_->phase != Exchange::Phase::Finished) {
        exchange_->cancel = true;
        lock.unlock();
        NetworkWorker::Shared().Wake();
    }
}

bool HttpClient::IsAbsoluteHttpUrl(std::string_view url) {
    GlobalInit();
    CURLU* handle = curl_url();
    if (!handle) return false;
    bool ok = false;
    std::string text(url);
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            ok = (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0) && host[0] != '\0';
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return ok;
}

void HttpClient::UploadDataAsync(const std::string& url, std::vector<std::uint8_t> body) {
    if (exchange_) throw std::logic_error("an HTTP client carries one exchange only");
    if (url.find('\0') != std::string::npos || !IsAbsoluteHttpUrl(url))
        throw std::invalid_argument("not an absolute http address: " + url);

    auto exchange = std::make_shared<Exchange>();
    exchange->body = std::move(body);
    exchange->easy = curl_easy_init();
    if (!exchange->easy) throw std::runtime_error("libcurl could not create an exchange");
    // Headers curl would add of its own: an empty value removes them.
    for (const char* header : {"Content-Type:", "Accept:", "Expect:"}) {
        curl_slist* grown = curl_slist_append(exchange->headers, header);
        if (!grown) throw std::runtime_error("libcurl could not create an exchange");
        exchange->headers = grown;
    }
    CURL* easy = exchange->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange->body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, exchange->headers);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A connection of its own, closed at the end: nothing of one exchange outlives it.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendReply);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, exchange.get());
    // A reply that announces its size is refused before its body comes.
    exchange->replyLimit = replyLimit_;
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(replyLimit_));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange->error);
    // The connect has a bound of its own, so that a host's next address is tried in time: libcurl
    // gives each address of a family but the last half of the connect time still left, and the
    // last the rest. It tries one address of a family at a time, so a live address behind
    // several dead ones of its family gets a halving share; the other family starts beside them
    // after its step.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max<long long>(connectTimeout_.count(), 1)));
    curl_easy_setopt(easy, CURLOPT_HAPPY_EYEBALLS_TIMEOUT_MS, kFamilyStepMs);
    {
        std::lock_guard lock(SharedTestAddresses().mutex);
        for (const std::string& entry : SharedTestAddresses().entries) {
            curl_slist* grown = curl_slist_append(exchange->resolve, entry.c_str());
            if (!grown) throw std::runtime_error("libcurl could not create an exchange");
            exchange->resolve = grown;
        }
    }
    if (exchange->resolve) curl_easy_setopt(easy, CURLOPT_RESOLVE, exchange->resolve);
    exchange->completed = &completed_;

    exchange_ = exchange;
    NetworkWorker::Shared().Add(std::move(exchange));
}

void HttpClient::SetNetworkAvailable(bool available) {
    NetworkOn() = available;
    if (auto* worker = NetworkWorker::IfStarted()) worker->Wake();
}

bool HttpClient::NetworkAvailable() {
    return NetworkOn();
}

void HttpClient::SetTestAddresses(std::vector<std::string> entries) {
    std::lock_guard lock(SharedTestAddresses().mutex);
    SharedTestAddresses().entries = std::move(entries);
}

void HttpClient::CancelAsync() {
    if (!exchange_) return;
    exchange_->cancel = true;
    NetworkWorker::Shared().Wake();
}

}  // namespace platform
