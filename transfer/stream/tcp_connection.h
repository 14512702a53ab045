#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "transfer/stream/host_resolution.h"
#include "transfer/stream/stream.h"

namespace kavrin::net::stream {

class ConnectAttempts;

struct Endpoint {
    std::string address;  // numeric address text
    int port = 0;
};

// A TCP client connection and its byte stream. The socket is closed when the object goes away.
//
// Time-outs are in milliseconds, zero meaning no limit; a read or write that runs past its
// time-out throws SocketTimeoutException and leaves the connection usable. One thread may read
// while another writes; Shutdown may be called from any thread to wake both, and a Connect.
// Close must not run while another thread is still inside Read or Write (call Shutdown first
// and let them return); Shutdown may meet a Close on another thread.
class TcpConnection : public Stream {
public:
    TcpConnection();
    // Takes over a connected stream socket (from a listener, or one end of a socket pair).
    explicit TcpConnection(int socket);
    ~TcpConnection() override;

    // Resolves the host and connects to the first of its addresses that accepts, within
    // ConnectTimeout in total, the resolution included (a name is resolved on a thread of its
    // own, which a time-out or a Shutdown leaves behind to finish alone). The addresses are
    // tried as ConnectAttempts orders them (the resolver's first family first, then the
    // families in turn), each one's attempt starting 250 ms after the one before it unless that
    // one has connected, or at once when an attempt has failed; the earlier attempts stay open
    // beside it, the first to connect wins and the others are closed. Throws
    // HostResolutionException, SocketTimeoutException (the time-out spent) or SocketException
    // (ECANCELED when Shutdown came first or meanwhile; otherwise the error of the last address
    // that failed), whose message tells what each address met, in the resolver's order.
    void Connect(const std::string& host, int port);

    std::chrono::milliseconds ConnectTimeout() const {
        return std::chrono::milliseconds(connectTimeout_.load());
    }
    void SetConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout.count(); }
    std::chrono::milliseconds ReceiveTimeout() const {
        return std::chrono::milliseconds(receiveTimeout_.load());
    }
    void SetReceiveTimeout(std::chrono::milliseconds timeout) { receiveTimeout_ = timeout.count(); }
    std::chrono::milliseconds SendTimeout() const { return std::chrono::milliseconds(sendTimeout_.load()); }
    void SetSendTimeout(std::chrono::milliseconds timeout) { sendTimeout_ = timeout.count(); }

    // The kernel's buffer sizes; a size set before Connect applies to the socket it creates.
    int ReceiveBufferSize() const;
    void SetReceiveBufferSize(int bytes);
    int SendBufferSize() const;
    void SetSendBufferSize(int bytes);

    // Holds a socket (connected at some point and not closed since).
    bool IsOpen() const { return socket_.load() >= 0; }
    // Whether the peer is still there: false once the peer has closed or reset the connection and
    // everything it sent has been read. Looks at the socket without consuming anything.
    bool IsConnected() const;
    // Bytes that can be read now without waiting.
    std::size_t Available() const;

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;
    using Stream::Write;
    bool DataAvailable() override { return Available() > 0; }
    bool WaitReadable(std::chrono::milliseconds timeout) override;
    std::chrono::milliseconds ReadTimeout() const override { return ReceiveTimeout(); }

    // Half-close: no more writes; the peer reads the end of the stream, reading goes on.
    void ShutdownSend();
    // Ends both directions; a thread blocked in Read returns 0. A Connect under way fails at
    // once, and so does one that starts later, until Close.
    void Shutdown();
    void Close();

    std::optional<Endpoint> RemoteEndpoint() const;
    std::optional<Endpoint> LocalEndpoint() const;
    int NativeHandle() const { return socket_.load(); }

private:
    int RequireSocket() const;
    // The host's addresses: an address at once, a name within the deadline, within Shutdown's
    // reach.
    AddressList Resolve(const std::string& host, const std::string& service,
                        std::optional<std::chrono::steady_clock::time_point> deadline);
    void ApplyBufferSizes(int socket) const;
    // A socket of Connect's while it connects, within reach of Shutdown; false when Shutdown
    // came first (the socket is then closed).
    bool BeginConnecting(int socket);
    // A socket of Connect's leaves Shutdown's reach. It is the connection's when it connected
    // and Shutdown did not come meanwhile; otherwise it is closed.
    enum class ConnectOutcome { Connected, Failed, CutShort };
    ConnectOutcome EndConnecting(int socket, bool connected);
    // Drives the attempts of Connect, one address after another and side by side, until one
    // connects, every one has started and none is under way, or the deadline has passed; the
    // attempts keep what each address met.
    ConnectOutcome ConnectToAny(ConnectAttempts& attempts,
                                std::optional<std::chrono::steady_clock::time_point> deadline);

    // Shutdown and Close take it around their use of a descriptor, so that Shutdown never meets
    // a number that Close has given back to the system (and another file may hold by now).
    std::mutex descriptorMutex_;
    std::vector<int> connecting_;          // Connect's sockets while they connect
    HostResolution* resolving_ = nullptr;  // Connect's, while it waits for the addresses
    bool shutDown_ = false;
    std::atomic<int> socket_{-1};
    std::atomic<long long> connectTimeout_{0};
    std::atomic<long long> receiveTimeout_{0};
    std::atomic<long long> sendTimeout_{0};
    std::atomic<int> receiveBufferSize_{0};
    std::atomic<int> sendBufferSize_{0};
};

using TcpConnectionPtr = std::shared_ptr<TcpConnection>;

}  // namespace kavrin::net::stream
