#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "transfer/stream/tcp_connection.h"

namespace kavrin::net::proxy {

using stream::TcpConnectionPtr;

enum class ProxyKind : std::int32_t { None = 0, Http = 1, Socks4 = 2, Socks4a = 3, Socks5 = 4 };

// The outcome of a background connect: the error it raised or the tunnelled connection, and
// whether CancelAsync was called while it ran (the connect itself is never cut short).
class CreateConnectionAsyncCompletedEventArgs {
public:
    CreateConnectionAsyncCompletedEventArgs(std::exception_ptr error, bool cancelled,
                                            TcpConnectionPtr connection)
        : error_(std::move(error)), cancelled_(cancelled), connection_(std::move(connection)) {}

    const std::exception_ptr& Error() const { return error_; }
    bool Cancelled() const { return cancelled_; }
    // The handler that receives a connection owns it and must close it.
    const TcpConnectionPtr& ProxyConnection() const { return connection_; }

private:
    std::exception_ptr error_;
    bool cancelled_;
    TcpConnectionPtr connection_;
};

class IProxyConnector;
using CreateConnectionAsyncCompletedHandler =
    std::function<void(IProxyConnector& sender, const CreateConnectionAsyncCompletedEventArgs& arguments)>;
// Names one added handler, for removing it again.
using HandlerId = std::uint64_t;

// Opens a TCP connection to a destination through a proxy server. The connection it returns is
// already tunnelled: the caller owns it and uses it as if it were connected directly.
class IProxyConnector {
public:
    virtual ~IProxyConnector() = default;

    virtual HandlerId AddCreateConnectionAsyncCompleted(CreateConnectionAsyncCompletedHandler handler) = 0;
    virtual void RemoveCreateConnectionAsyncCompleted(HandlerId handler) = 0;

    // The proxy server; empty when not set.
    virtual std::string ProxyHost() const = 0;
    virtual void SetProxyHost(std::string host) = 0;
    virtual int ProxyPort() const = 0;
    virtual void SetProxyPort(int port) = 0;
    // The protocol's display name.
    virtual std::string ProxyName() const = 0;
    // A connection to the proxy supplied by the caller (used as it is, never closed by the
    // connector), or none: then each connect opens its own.
    virtual TcpConnectionPtr TcpConnection() const = 0;
    virtual void SetTcpConnection(TcpConnectionPtr connection) = 0;

    // Blocks until the tunnel stands; throws ProxyException (argument errors for a bad destination).
    virtual TcpConnectionPtr CreateConnection(const std::string& destinationHost, int destinationPort) = 0;
    // The same on a background thread; the result comes once through CreateConnectionAsyncCompleted,
    // whose handlers run on that thread (they must not destroy the connector).
    virtual void CreateConnectionAsync(const std::string& destinationHost, int destinationPort) = 0;
};

}  // namespace kavrin::net::proxy
