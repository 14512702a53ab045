/*
 * Passes TCP traffic on to a loopback server with a fixed delay. The accept loop gives each client
 * a Serve thread, which connects to the target and runs one Carry per direction. Carry reads
 * blocks and stamps them with a due time, while its Deliver thread waits for that time and writes
 * them, so waiting never holds up reading. All queues share one mutex and one condition variable,
 * and stopping_ ends every wait.
 */
#include "transfer/testpeer/delaying_relay.h"

#include <exception>
#include <memory>

#include "testsupport/test_ports.h"

namespace kavrin::net::testpeer {

DelayingRelay::DelayingRelay(int targetPort, std::chrono::milliseconds latency)
    : targetPort_(targetPort),
      latency_(latency),
      listener_("127.0.0.1", testsupport::TestListenPort()),
      acceptor_([this] { AcceptLoop(); }) {}

DelayingRelay::~DelayingRelay() {
    listener_.Stop();
    acceptor_.join();
    std::vector<std::thread> servers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& connection : open_) connection->Shutdown();
        servers.swap(servers_);
    }
    changed_.notify_all();
    // Joined without the lock, because the threads still need it to finish.
    for (auto& server : servers) server.join();
}

void DelayingRelay::AcceptLoop() {
    for (;;) {
        stream::TcpConnectionPtr client;
        try {
            client = listener_.Accept();
        } catch (const std::exception&) {
            return;  // stopped
        }
        std::lock_guard lock(mutex_);
        open_.push_back(client);
        servers_.emplace_back([this, client] { Serve(client); });
    }
}

void DelayingRelay::Serve(const stream::TcpConnectionPtr& client) {
    auto server = std::make_shared<stream::TcpConnection>();
    server->SetConnectTimeout(std::chrono::seconds(10));
    try {
        server->Connect("127.0.0.1", targetPort_);
    } catch (const std::exception&) {
        client->Shutdown();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The destructor has already shut down what was in open_; a connection added now would be
        // missed and its reader might never wake.
        if (stopping_) return;
        open_.push_back(server);
    }
    std::thread back([&] { Carry(*server, *client); });
    Carry(*client, *server);
    back.join();
}

void DelayingRelay::Carry(stream::TcpConnection& from, stream::TcpConnection& to) {
    std::deque<Block> queue;
    std::thread deliverer([&] { Deliver(queue, from, to); });
    std::vector<std::uint8_t> buffer(16 * 1024);
    for (std::size_t got = 1; got > 0;) {
        try {
            got = from.Read(buffer);
        } catch (const std::exception&) {
            got = 0;  // a reset ends the stream like a close
        }
        {
            // The last round has read 0 bytes and queues an empty block, which tells Deliver to
            // pass the end on after the same delay.
            std::lock_guard lock(mutex_);
            queue.push_back(Block{Clock::now() + latency_, {buffer.begin(), buffer.begin() + got}});
        }
        // Deliverers of different queues wait on this one condition, so waking a single one could
        // pick the wrong one.
        changed_.notify_all();
    }
    deliverer.join();
}

void DelayingRelay::Deliver(std::deque<Block>& queue, stream::TcpConnection& from,
                            stream::TcpConnection& to) {
    bool broken = false;
    for (;;) {
        Block block;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !queue.empty(); });
            // Only this thread takes from the queue, so its front stays while it waits.
            if (stopping_ || changed_.wait_until(lock, queue.front().due, [&] { return stopping_; })) return;
            block = std::move(queue.front());
            queue.pop_front();
        }
        if (block.bytes.empty()) {
            try {
                if (!broken) to.ShutdownSend();
            } catch (const std::exception&) {
                // The receiver is gone already: nothing left to end.
            }
            return;
        }
        // Keeps emptying the queue until the end marker arrives, since Carry joins this thread.
        if (broken) continue;
        try {
            to.Write(block.bytes);
        } catch (const std::exception&) {
            // The receiver is gone: the sender is cut off too, and what it still sends is dropped.
            broken = true;
            from.Shutdown();
        }
    }
}

}  // namespace kavrin::net::testpeer
