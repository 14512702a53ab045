#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/signal.h"

namespace platform {

// How one exchange ended. Only `body` is what the program acts on; the rest is for diagnostics.
struct HttpCompletion {
    // The reply body of a 2xx answer (possibly empty); none for any other status, a failed
    // connection, or a cancelled exchange.
    std::optional<std::vector<std::uint8_t>> body;
    // The HTTP status of the answer, 0 when none arrived.
    long status = 0;
    bool cancelled = false;
    // The reply outgrew the client's reply limit (no body then).
    bool replyTooLarge = false;
    // The transport's description of a failed exchange; empty otherwise.
    std::string error;
};

// One HTTP exchange: an asynchronous POST of a byte body to an absolute http or https address.
// Nothing is added to the request but what HTTP itself needs (Host, Content-Length): no
// Content-Type, no Accept, no Expect. Redirects are not followed (a 3xx is a non-2xx answer).
//
// Exchanges run on the platform's one network worker thread, which raises UploadCompleted
// exactly once per exchange when it ends, however it ends (answer, failure, cancellation).
// A client carries one exchange only: a new attempt takes a new client, with transfer state
// and connection of its own, so a late end of an abandoned one touches nothing of the next.
//
// A reply body larger than the client's reply limit ends the exchange as a failure (no body):
// it is never cut to the limit and handed on. While the network is off (the stand-in's switch),
// every exchange ends at once as a failed connection does.
class HttpClient {
public:
    static constexpr std::size_t kDefaultReplyLimit = 16 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{8000};

    HttpClient();
    // Ends a running exchange without calling back. Once it returns, no handler of this
    // client runs any more (it waits for one that is running, unless called from it).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // True for an absolute http:// or https:// address with a host.
    static bool IsAbsoluteHttpUrl(std::string_view url);

    // The most reply bytes the exchange accepts; set before the start.
    std::size_t ReplyLimit() const { return replyLimit_; }
    void SetReplyLimit(std::size_t bytes) { replyLimit_ = bytes; }

    // How long the connect may take, every address of the host's name included; an exchange
    // whose connect runs past it ends as a failed connection. Set before the start.
    std::chrono::milliseconds ConnectTimeout() const { return connectTimeout_; }
    void SetConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }

    // Starts the exchange. Throws std::invalid_argument for an address that is not an absolute
    // http(s) address, std::logic_error when this client was started before.
    void UploadDataAsync(const std::string& url, std::vector<std::uint8_t> body);
    // Ends a running exchange as soon as possible; its completion reports `cancelled` and no
    // body. No effect before the start or after the end. Any thread.
    void CancelAsync();

    // Raised once per exchange, on the network worker thread.
    Signal<const HttpCompletion&>& UploadCompleted() { return completed_; }

    // The network of the stand-in (the terminal's "net on|off", through the reachability
    // model): off ends every running exchange and every new one as a failed connection, on the
    // worker; on lets exchanges through again. On at start. Any thread.
    static void SetNetworkAvailable(bool available);
    static bool NetworkAvailable();

    // For tests: the addresses that a host name stands for in every exchange started from now
    // on, in their order, as "host:port:address[,address]..." entries (an IPv6 address in
    // brackets), instead of the system's resolver. The worker's name cache keeps a name's
    // addresses until that name is given again: give made-up names only. Any thread.
    static void SetTestAddresses(std::vector<std::string> entries);

    struct Exchange;

private:
    std::shared_ptr<Exchange> exchange_;
    std::size_t replyLimit_ = kDefaultReplyLimit;
    std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;
    Signal<const HttpCompletion&> completed_;
};

}  // namespace platform
