#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transfer/stream/tcp_listener.h"

namespace kavrin::net::testpeer {

// A loopback server of the test's own: on each connection it sends the greeting at once (as
// an FTP server does), then echoes every byte back until the client closes.
class EchoServer {
public:
    explicit EchoServer(std::string greeting = {});
    ~EchoServer();
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    int Port() const { return listener_.Port(); }
    int Connections() const { return connections_.load(); }

private:
    void AcceptLoop();
    void Serve(const stream::TcpConnectionPtr& connection);

    std::string greeting_;
    stream::TcpListener listener_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::vector<stream::TcpConnectionPtr> open_;
    std::vector<std::thread> servers_;
    std::thread acceptor_;
};

}  // namespace kavrin::net::testpeer
