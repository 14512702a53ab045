#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "transfer/stream/tcp_connection.h"

namespace kavrin::net::stream {

// A listening TCP socket on one local address. Port 0 takes an ephemeral port (see Port()).
// Binding fails with SocketException; ErrorCode() EADDRINUSE tells a port in use apart.
class TcpListener {
public:
    TcpListener(const std::string& address, int port, int backlog = 16);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    int Port() const { return port_; }
    const std::string& Address() const { return address_; }

    // Waits for one connection; zero waits without limit. Throws SocketTimeoutException on
    // time-out and SocketException once the listener is stopped.
    TcpConnectionPtr Accept(std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
    // Stops listening; wakes an Accept waiting in another thread. Safe from any thread.
    void Stop();

private:
    std::string address_;
    int port_ = 0;
    int socket_ = -1;
    std::atomic<bool> stopped_{false};
};

}  // namespace kavrin::net::stream
