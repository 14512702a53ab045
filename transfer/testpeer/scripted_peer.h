#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "transfer/stream/tcp_listener.h"

namespace kavrin::net::testpeer {

// A loopback server that plays a fixed script to the one client that connects: it reads exact
// byte counts or up to a delimiter (recording what arrived), answers with given bytes, whole
// or in pieces with pauses, falls silent, echoes or closes. It produces the byte-exact replies
// and misbehaviour that no packaged server produces on demand.
class ScriptedPeer {
public:
    ScriptedPeer();
    ~ScriptedPeer();  // closes the connection and waits for the script
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    int Port() const { return listener_.Port(); }

    // Building the script (before Start).
    ScriptedPeer& Expect(std::size_t bytes);
    ScriptedPeer& ExpectUntil(std::string delimiter);
    ScriptedPeer& Send(std::string_view bytes);
    ScriptedPeer& Send(const std::vector<std::uint8_t>& bytes);
    ScriptedPeer& SendPieces(std::string_view bytes, std::size_t pieceSize, std::chrono::milliseconds gap);
    ScriptedPeer& Pause(std::chrono::milliseconds time);
    // Waits until the test calls Release (or the peer goes away): the client's next step waits
    // as long as the test needs it to.
    ScriptedPeer& Hold();
    // Reads and records until the client closes (or the step time-out passes).
    ScriptedPeer& WaitForClose();
    // Echoes until the client closes.
    ScriptedPeer& Echo();
    // Any step with code of the test's own, given the connection.
    ScriptedPeer& Run(std::function<void(stream::TcpConnection&)> step);

    // How long a reading step waits for the client (5 s by default).
    void SetStepTimeout(std::chrono::milliseconds timeout) { stepTimeout_ = timeout; }

    // Accepts one client and plays the script on a thread of its own; the connection is closed
    // after the last step.
    void Start();
    // Waits until the script has ended. Returns the failure text, empty when all steps ran.
    std::string Finish();
    // Lets the script go on past its Hold steps.
    void Release();

    // Everything received so far, in order.
    std::string Received() const;
    // Whether the client had closed its side when a WaitForClose step ended.
    bool SawClientClose() const;

private:
    void Play();
    void Record(const std::uint8_t* data, std::size_t size);

    stream::TcpListener listener_;
    std::vector<std::function<void(stream::TcpConnection&)>> steps_;
    std::chrono::milliseconds stepTimeout_{5000};
    mutable std::mutex mutex_;
    std::string received_;
    std::string failure_;
    bool sawClose_ = false;
    bool released_ = false;
    std::condition_variable releasedChanged_;
    stream::TcpConnectionPtr connection_;
    std::thread player_;
};

}  // namespace kavrin::net::testpeer
