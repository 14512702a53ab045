#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace platform {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not start");
    });
}

std::size_t AppendReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reply = *static_cast<std::vector<std::uint8_t>*>(user);
    reply.insert(reply.end(), reinterpret_cast<const std::uint8_t*>(data),
                 reinterpret_cast<const std::uint8_t*>(data) + size * count);
    return size * count;
}

}  // namespace

struct HttpClient::Exchange {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<std::uint8_t> body;
    std::vector<std::uint8_t> reply;
    char error[CURL_ERROR_SIZE] = {};
    std::atomic<bool> cancel{false};
    std::thread worker;

    ~Exchange() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        if (headers) curl_slist_free_all(headers);
    }

    HttpCompletion Run() {
        HttpCompletion completion;
        int running = 1;
        CURLMcode code = CURLM_OK;
        while (!cancel.load()) {
            code = curl_multi_perform(multi, &running);
            if (code != CURLM_OK || running == 0) break;
            // Woken early by CancelAsync; the bound only limits how long a missed wake-up lasts.
            code = curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            if (code != CURLM_OK) break;
        }
        if (cancel.load()) {
            completion.cancelled = true;
            return completion;
        }
        if (code != CURLM_OK) {
            completion.error = curl_multi_strerror(code);
            return completion;
        }
        CURLcode result = CURLE_OK;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
        }
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &completion.status);
        if (result != CURLE_OK) {
            completion.error = error[0] != '\0' ? error : curl_easy_strerror(result);
            return completion;
        }
        if (completion.status >= 200 && completion.status < 300) completion.body = std::move(reply);
        return completion;
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    completed_.DisconnectAll();
    if (!exchange_) return;
    CancelAsync();
    if (exchange_->worker.joinable()) {
        // A handler that drops the last reference to its client runs on the worker itself.
        if (exchange_->worker.get_id() == std::this_thread::get_id()) {
            exchange_->worker.detach();
            (void)exchange_.release();  // the worker is still inside it; a one-off leak beats a crash
            return;
        }
        exchange_->worker.join();
    }
}

bool HttpClient::IsAbsoluteHttpUrl(std::string_view url) {
    GlobalInit();
    CURLU* handle = curl_url();
    if (!handle) return false;
    bool ok = false;
    std::string text(url);
    if (text.size() == url.size() && curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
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

    auto exchange = std::make_unique<Exchange>();
    exchange->body = std::move(body);
    exchange->multi = curl_multi_init();
    exchange->easy = curl_easy_init();
    if (!exchange->multi || !exchange->easy) throw std::runtime_error("libcurl could not create an exchange");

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
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendReply);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange->reply);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange->error);
    if (curl_multi_add_handle(exchange->multi, easy) != CURLM_OK)
        throw std::runtime_error("libcurl could not create an exchange");

    exchange_ = std::move(exchange);
    Exchange* running = exchange_.get();
    running->worker = std::thread([this, running] {
        HttpCompletion completion = running->Run();
        completed_.Emit(completion);
    });
}

void HttpClient::CancelAsync() {
    if (!exchange_) return;
    exchange_->cancel.store(true);
    curl_multi_wakeup(exchange_->multi);
}

}  // namespace platform
