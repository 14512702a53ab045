#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "transfer/proxy/proxy_connector.h"
#include "transfer/stream/stream.h"

namespace kavrin::net::proxy {

// What the four connectors share: the properties, the connect frame (obtain the connection,
// run the protocol's exchange, hand the connection over, wrap failures), the background
// connect with its completion event, and reply reads bounded by the reply time-out.
class ProxyConnectorBase : public IProxyConnector {
public:
    ~ProxyConnectorBase() override;
    ProxyConnectorBase(const ProxyConnectorBase&) = delete;
    ProxyConnectorBase& operator=(const ProxyConnectorBase&) = delete;

    HandlerId AddCreateConnectionAsyncCompleted(CreateConnectionAsyncCompletedHandler handler) override;
    void RemoveCreateConnectionAsyncCompleted(HandlerId handler) override;
    std::string ProxyHost() const override;
    void SetProxyHost(std::string host) override;
    int ProxyPort() const override;
    void SetProxyPort(int port) override;
    TcpConnectionPtr TcpConnection() const override;
    void SetTcpConnection(TcpConnectionPtr connection) override;
    TcpConnectionPtr CreateConnection(const std::string& destinationHost, int destinationPort) final;
    // Throws kavrin::InvalidOperationException while a background connect runs.
    void CreateConnectionAsync(const std::string& destinationHost, int destinationPort) final;

    // True from CreateConnectionAsync until its completion handlers have returned.
    bool IsBusy() const { return busy_.load(); }
    bool IsAsyncCancelled() const { return cancelled_.load(); }
    // Marks the running background connect as cancelled; it still runs to its end.
    void CancelAsync();

    // How long the connector waits for each reply of the proxy (15 s unless set).
    std::chrono::milliseconds ReplyTimeout() const { return std::chrono::milliseconds(replyTimeout_.load()); }
    void SetReplyTimeout(std::chrono::milliseconds timeout) { replyTimeout_ = timeout.count(); }

protected:
    static constexpr int kHttpDefaultPort = 8080;
    static constexpr int kSocksDefaultPort = 1080;

    ProxyConnectorBase() = default;
    explicit ProxyConnectorBase(TcpConnectionPtr connection);
    explicit ProxyConnectorBase(const std::string& host, int port);

    // Destination checks before anything else; argument errors are not wrapped.
    virtual void CheckDestination(const std::string& host, int port) const;
    // The protocol's own exchange over the connection to the proxy.
    virtual void Exchange(stream::TcpConnection& connection, const std::string& host, int port) = 0;
    // The SOCKS connectors wrap every failure of the frame; the HTTP connector only socket errors.
    virtual bool WrapsEveryError() const = 0;

    // Every derived class calls this first in its destructor, so a background connect never
    // runs into a half-destroyed object.
    void WaitForWorker();

    std::unique_lock<std::mutex> LockSettings() const { return std::unique_lock(settingsMutex_); }

    // Reads of one reply, all bounded by one deadline.
    class ReplyReader {
    public:
        ReplyReader(stream::Stream& stream, std::chrono::milliseconds timeout, std::string timeoutMessage);
        // Reads exactly buffer.size() bytes. Throws ProxyException on time-out or when the proxy
        // closes first; with `partial`, the bytes that did arrive are counted there instead of
        // throwing on the close.
        void ReadExactly(std::span<std::uint8_t> buffer, std::size_t* partial = nullptr);
        // Reads byte by byte up to and including the empty line that ends an HTTP header block,
        // so not one byte of the tunnel behind it is taken. Returns what was read; `complete`
        // tells whether the block ended (false: the proxy closed first).
        std::string ReadHeaderBlock(std::size_t limit, bool& complete);

    private:
        void Wait();

        stream::Stream& stream_;
        std::chrono::steady_clock::time_point deadline_;
        std::string timeoutMessage_;
    };

private:
    struct Handlers {
        std::vector<std::pair<HandlerId, CreateConnectionAsyncCompletedHandler>> list;
    };

    std::pair<TcpConnectionPtr, bool> Connect(const std::string& host, int port);
    void RunWorker(std::string host, int port);

    mutable std::mutex settingsMutex_;
    std::string proxyHost_;
    int proxyPort_ = 0;
    TcpConnectionPtr supplied_;

    std::atomic<long long> replyTimeout_{15000};
    std::mutex handlersMutex_;
    std::shared_ptr<const Handlers> handlers_ = std::make_shared<const Handlers>();
    HandlerId nextHandler_ = 1;

    std::mutex asyncMutex_;
    std::thread worker_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> cancelled_{false};
    bool cancelPending_ = false;     // under asyncMutex_
    std::exception_ptr asyncError_;  // written and read on the worker thread only
};

}  // namespace kavrin::net::proxy
