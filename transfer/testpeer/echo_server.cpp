/*
 * Accepts loopback clients and gives each a thread that sends the greeting and echoes until the
 * client's end of stream. The destructor stops accepting first, then shuts down the open
 * connections to wake blocked reads, and joins their threads last.
 */
#include "transfer/testpeer/echo_server.h"

#include "testsupport/test_ports.h"

namespace kavrin::net::testpeer {

EchoServer::EchoServer(std::string greeting)
    : greeting_(std::move(greeting)),
      listener_("127.0.0.1", testsupport::TestListenPort()),
      acceptor_([this] { AcceptLoop(); }) {}

EchoServer::~EchoServer() {
    stopping_ = true;
    listener_.Stop();
    acceptor_.join();
    std::vector<std::thread> servers;
    {
        std::lock_guard lock(mutex_);
        for (auto& connection : open_) connection->Shutdown();
        servers.swap(servers_);
    }
    for (auto& server : servers) server.join();
}

void EchoServer::AcceptLoop() {
    while (!stopping_) {
        stream::TcpConnectionPtr connection;
        try {
            connection = listener_.Accept();
        } catch (const std::exception&) {
            return;  // stopped
        }
        // Counted before the session starts, so a client that has read its greeting is already
        // included in Connections().
        ++connections_;
        std::lock_guard lock(mutex_);
        open_.push_back(connection);
        servers_.emplace_back([this, connection] { Serve(connection); });
    }
}

void EchoServer::Serve(const stream::TcpConnectionPtr& connection) {
    try {
        if (!greeting_.empty()) connection->Write(greeting_);
        std::uint8_t block[4096];
        while (const std::size_t n = connection->Read(block)) {
            connection->Write(std::span<const std::uint8_t>(block, n));
        }
        // Reached when Read returns 0: the client has finished sending, and everything it sent has
        // been written back before the end is passed on.
        connection->ShutdownSend();
    } catch (const std::exception&) {
        // The client went away mid-echo: nothing to report from a test server.
    }
}

}  // namespace kavrin::net::testpeer
