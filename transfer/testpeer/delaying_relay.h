#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "transfer/stream/tcp_listener.h"

namespace kavrin::net::testpeer {

// A slow network in front of a loopback server: every connection to Port() is carried to the
// server's port, and each block, in either direction, is passed on `latency` after it arrived,
// in order. The end of a stream is passed on the same way.
class DelayingRelay {
public:
    DelayingRelay(int targetPort, std::chrono::milliseconds latency);
    ~DelayingRelay();
    DelayingRelay(const DelayingRelay&) = delete;
    DelayingRelay& operator=(const DelayingRelay&) = delete;

    int Port() const { return listener_.Port(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Block {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;  // none: the end of the stream
    };

    void AcceptLoop();
    void Serve(const stream::TcpConnectionPtr& client);
    void Carry(stream::TcpConnection& from, stream::TcpConnection& to);
    void Deliver(std::deque<Block>& queue, stream::TcpConnection& from, stream::TcpConnection& to);

    int targetPort_;
    std::chrono::milliseconds latency_;
    stream::TcpListener listener_;
    std::mutex mutex_;  // guards everything below and every queue
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<stream::TcpConnectionPtr> open_;
    std::vector<std::thread> servers_;
    std::thread acceptor_;
};

}  // namespace kavrin::net::testpeer
