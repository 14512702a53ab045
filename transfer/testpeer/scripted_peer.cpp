/*
 * Plays the server side of a conversation with one TCP client. The builder calls only append
 * closures to steps_; Start launches a thread on which Play accepts the client and runs them in
 * order, and the first exception ends the script and becomes the text that Finish returns. The
 * mutex guards what both threads touch: received bytes, failure text, flags and the connection
 * pointer. The steps and their time-out are read without it, so they must be settled before Start.
 */
#include "transfer/testpeer/scripted_peer.h"

#include <stdexcept>

#include "testsupport/test_ports.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::testpeer {

ScriptedPeer::ScriptedPeer() : listener_("127.0.0.1", testsupport::TestListenPort()) {}

// Wakes the script before joining it: Release ends a Hold, and the listener and connection are
// shut down for a script waiting on the network. The lock is dropped before the join, since the
// script needs it to record or to fail. A Pause still runs its full time.
ScriptedPeer::~ScriptedPeer() {
    Release();
    listener_.Stop();
    {
        std::lock_guard lock(mutex_);
        if (connection_) connection_->Shutdown();
    }
    if (player_.joinable()) player_.join();
}

void ScriptedPeer::Record(const std::uint8_t* data, std::size_t size) {
    std::lock_guard lock(mutex_);
    received_.append(reinterpret_cast<const char*>(data), size);
}

ScriptedPeer& ScriptedPeer::Expect(std::size_t bytes) {
    steps_.push_back([this, bytes](stream::TcpConnection& connection) {
        std::vector<std::uint8_t> buffer(bytes);
        std::size_t done = 0;
        while (done < bytes) {
            // A read may bring fewer bytes than asked for, and zero means the client closed. Each
            // piece is recorded at once, so after 3 of 10 bytes those 3 are still in Received.
            const std::size_t n = connection.Read(std::span<std::uint8_t>(buffer).subspan(done));
            if (n == 0)
                throw std::runtime_error("the client closed after " + std::to_string(done) + " of " +
                                         std::to_string(bytes) + " expected bytes");
            Record(buffer.data() + done, n);
            done += n;
        }
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::ExpectUntil(std::string delimiter) {
    steps_.push_back([this, delimiter](stream::TcpConnection& connection) {
        std::string seen;
        std::uint8_t byte;
        while (seen.size() < delimiter.size() ||
               seen.compare(seen.size() - delimiter.size(), delimiter.size(), delimiter) != 0) {
            // Reading single bytes leaves whatever follows the delimiter for the next step: of
            // "HI\r\nabc" this takes four bytes. An empty delimiter matches at once and reads
            // nothing.
            if (connection.Read(std::span<std::uint8_t>(&byte, 1)) == 0) {
                throw std::runtime_error("the client closed before sending the expected delimiter");
            }
            Record(&byte, 1);
            seen.push_back(static_cast<char>(byte));
        }
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::Send(std::string_view bytes) {
    steps_.push_back(
        [text = std::string(bytes)](stream::TcpConnection& connection) { connection.Write(text); });
    return *this;
}

ScriptedPeer& ScriptedPeer::Send(const std::vector<std::uint8_t>& bytes) {
    return Send(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ScriptedPeer& ScriptedPeer::SendPieces(std::string_view bytes, std::size_t pieceSize,
                                       std::chrono::milliseconds gap) {
    steps_.push_back([text = std::string(bytes), pieceSize, gap](stream::TcpConnection& connection) {
        // Ten bytes in pieces of 4 go out as 4, 4 and 2 with two gaps between them. The piece size
        // is the loop's stride, so it must be at least 1.
        for (std::size_t at = 0; at < text.size(); at += pieceSize) {
            if (at > 0) std::this_thread::sleep_for(gap);
            connection.Write(std::string_view(text).substr(at, pieceSize));
        }
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::Pause(std::chrono::milliseconds time) {
    steps_.push_back([time](stream::TcpConnection&) { std::this_thread::sleep_for(time); });
    return *this;
}

ScriptedPeer& ScriptedPeer::Hold() {
    steps_.push_back([this](stream::TcpConnection&) {
        std::unique_lock lock(mutex_);
        // The flag is not reset, so a Release before this step is not lost, and one Release opens
        // every Hold. The step time-out does not apply here.
        releasedChanged_.wait(lock, [this] { return released_; });
    });
    return *this;
}

void ScriptedPeer::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    releasedChanged_.notify_all();
}

ScriptedPeer& ScriptedPeer::WaitForClose() {
    steps_.push_back([this](stream::TcpConnection& connection) {
        std::uint8_t block[1024];
        while (const std::size_t n = connection.Read(block)) Record(block, n);
        // Locked only after the loop, because Record takes the same non-recursive mutex. An
        // exception from Read skips the flag.
        std::lock_guard lock(mutex_);
        sawClose_ = true;
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::Echo() {
    steps_.push_back([this](stream::TcpConnection& connection) {
        std::uint8_t block[4096];
        while (const std::size_t n = connection.Read(block)) {
            // Recorded before the answer, so a client that has its echo finds the bytes in
            // Received.
            Record(block, n);
            connection.Write(std::span<const std::uint8_t>(block, n));
        }
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::Run(std::function<void(stream::TcpConnection&)> step) {
    steps_.push_back(std::move(step));
    return *this;
}

void ScriptedPeer::Start() {
    player_ = std::thread([this] { Play(); });
}

void ScriptedPeer::Play() {
    try {
        auto connection = listener_.Accept(std::chrono::milliseconds(30000));
        connection->SetReceiveTimeout(stepTimeout_);
        connection->SetSendTimeout(stepTimeout_);
        {
            std::lock_guard lock(mutex_);
            // Shared under the lock so that the destructor can reach a connection the script is
            // blocked on.
            connection_ = connection;
        }
        for (auto& step : steps_) step(*connection);
        connection->Close();
    } catch (const std::exception& error) {
        std::lock_guard lock(mutex_);
        failure_ = error.what();
        if (connection_) connection_->Close();
    }
}

std::string ScriptedPeer::Finish() {
    // Joined before locking, since the script may still need the mutex. A script waiting in Hold
    // must be released first, or this does not return.
    if (player_.joinable()) player_.join();
    std::lock_guard lock(mutex_);
    return failure_;
}

std::string ScriptedPeer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool ScriptedPeer::SawClientClose() const {
    std::lock_guard lock(mutex_);
    return sawClose_;
}

}  // namespace kavrin::net::testpeer
