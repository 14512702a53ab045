/*
 * Opens a TCP connection by resolving the host and trying its addresses, overlapping where needed,
 * then moves data with non-blocking calls whose time-outs are kept by poll. Connect goes through
 * Resolve to ConnectToAny, where BeginConnecting and EndConnecting enter each socket in
 * connecting_ and take it out again, until one becomes socket_. descriptorMutex_ guards that list,
 * resolving_ and shutDown_, so a Shutdown from another thread can end the lookup or the connect.
 * Shutdown leaves the descriptor open; Close releases it and clears the flag, which a later
 * Connect needs.
 */
#include "transfer/stream/tcp_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "foundation/common/errors.h"
#include "transfer/stream/connect_attempts.h"
#include "transfer/stream/ip_address.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::stream {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void ThrowErrno(const std::string& what, int error) {
    throw SocketException(what + ": " + std::strerror(error), error);
}

// A connect that a shutdown ended, at any of its steps.
[[noreturn]] void ThrowCutShort(const std::string& host, const std::string& service) {
    ThrowErrno("connecting to " + host + ":" + service + " was cut short", ECANCELED);
}

// Reads the flags first, so that setting O_NONBLOCK keeps the others.
void SetNonBlocking(int socket) {
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) ThrowErrno("fcntl", errno);
}

// Waits for the events; -1 as timeout waits without limit. Returns false on time-out.
bool PollFor(int socket, short events, long long timeoutMs) {
    pollfd entry{socket, events, 0};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            // Reckoned anew in each round, so that a signal does not start the whole timeout
            // again.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
        }
        const int rc = poll(&entry, 1, wait);
        if (rc > 0) return true;
        if (rc == 0) return false;
        if (errno != EINTR) ThrowErrno("poll", errno);
    }
}

// Waits until one of the sockets has one of its events; -1 as timeout waits without limit.
// Returns false on time-out, and when a signal came first (the caller's loop reckons again).
bool PollAll(std::vector<pollfd>& entries, long long timeoutMs) {
    // poll takes an int, hence the cap. Waking early at the cap does no harm, since ConnectToAny
    // reckons its wait again after a false.
    const int wait = timeoutMs < 0 ? -1 : static_cast<int>(std::min<long long>(timeoutMs, 1 << 30));
    const int rc = poll(entries.data(), entries.size(), wait);
    if (rc < 0 && errno != EINTR) ThrowErrno("poll", errno);
    return rc > 0;
}

// Whole milliseconds from `now` until `then` (rounded up, so that a wait ends at it), 0 when
// it has passed.
long long MillisecondsUntil(Clock::time_point then, Clock::time_point now) {
    // With 0.4 ms left this gives 1. Rounding down would give 0 and let the connect loop spin
    // until the moment came.
    return then > now ? std::chrono::ceil<std::chrono::milliseconds>(then - now).count() : 0;
}

// Empty for an address that is neither IPv4 nor IPv6, which a descriptor handed to the constructor
// may have.
std::optional<Endpoint> ToEndpoint(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        return Endpoint{IpAddress::V4(std::span<const std::uint8_t, 4>(
                                          reinterpret_cast<const std::uint8_t*>(&in.sin_addr), 4))
                            .ToString(),
                        ntohs(in.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
        return Endpoint{IpAddress::V6(std::span<const std::uint8_t, 16>(
                                          reinterpret_cast<const std::uint8_t*>(&in6.sin6_addr), 16))
                            .ToString(),
                        ntohs(in6.sin6_port)};
    }
    return std::nullopt;
}

// Maps a timeout setting of zero or less to the -1 that PollFor takes as no limit.
long long TimeoutOrForever(long long ms) {
    return ms > 0 ? ms : -1;
}

}  // namespace

TcpConnection::TcpConnection() = default;

TcpConnection::TcpConnection(int socket) {
    if (socket < 0) throw kavrin::ArgumentException("socket: not a socket descriptor");
    // Comes before the descriptor is stored: if this throws, no destructor runs, and the
    // descriptor is still the caller's to close.
    SetNonBlocking(socket);
    socket_ = socket;
}

TcpConnection::~TcpConnection() {
    Close();
}

void TcpConnection::Connect(const std::string& host, int port) {
    if (port < 1 || port > 65535) throw kavrin::ArgumentException("port: must lie between 1 and 65535");
    if (IsOpen()) throw SocketException("the connection is already open", EISCONN);

    const long long limit = connectTimeout_.load();
    // One deadline covers both lookup and connect: with a limit of 5000 ms, a lookup of 2000 ms
    // leaves 3000 ms for the attempts. Without a positive limit there is none.
    const std::optional<Clock::time_point> deadline =
        limit > 0 ? std::optional(Clock::now() + std::chrono::milliseconds(limit)) : std::nullopt;
    const std::string service = std::to_string(port);
    // Owns the entries that the attempts only point to, so it must live until ConnectToAny is
    // done.
    const AddressList found = Resolve(host, service, deadline);
    std::vector<const addrinfo*> addresses;
    for (const addrinfo* entry = found.get(); entry != nullptr; entry = entry->ai_next)
        addresses.push_back(entry);

    ConnectAttempts attempts(std::move(addresses), Clock::now());
    const std::string target = host + ":" + service;
    switch (ConnectToAny(attempts, deadline)) {
        case ConnectOutcome::Connected:
            return;
        case ConnectOutcome::CutShort:
            ThrowCutShort(host, service);
        case ConnectOutcome::Failed:
            break;
    }
    // The time-out type carries 0 as its ErrorCode, so callers recognise this case by the
    // exception's type and not by ETIMEDOUT.
    if (attempts.LastError() == ETIMEDOUT) {
        throw SocketTimeoutException("connecting to " + target + " timed out after " + std::to_string(limit) +
                                     " ms: " + attempts.Account());
    }
    throw SocketException("connecting to " + target + " failed: " + attempts.Account(), attempts.LastError());
}

// Runs the attempts side by side: each round starts those that are due, then polls all the pending
// sockets until one answers, the next start is due or the deadline passes. The result is Connected
// only when socket_ has been set; on the other ways out, no socket of an attempt stays open.
TcpConnection::ConnectOutcome TcpConnection::ConnectToAny(ConnectAttempts& attempts,
                                                          std::optional<Clock::time_point> deadline) {
    // Every attempt still under way ends with the connect, however it ends.
    struct EndPending {
        TcpConnection& connection;
        ConnectAttempts& attempts;
        ~EndPending() {
            for (const int socket : attempts.TakeSockets()) connection.EndConnecting(socket, false);
        }
    } endPending{*this, attempts};
    // The first to connect is the connection; the others are closed first, so that it is alone.
    const auto win = [&](std::size_t index) {
        // The winner is taken out first; otherwise the loop below would close it along with the
        // others.
        const int socket = attempts.TakeSocket(index);
        for (const int other : attempts.TakeSockets()) EndConnecting(other, false);
        return EndConnecting(socket, true);
    };

    for (;;) {
        if (deadline && Clock::now() >= *deadline) break;
        // The next address's attempt, once the one before has had its time or has failed; one
        // that fails at once hands over to the next at once.
        while (const std::optional<std::size_t> due = attempts.TakeDue(Clock::now())) {
            const addrinfo& entry = attempts.Address(*due);
            const int socket = ::socket(entry.ai_family, entry.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                        entry.ai_protocol);
            if (socket < 0) {
                attempts.Failed(*due, errno, Clock::now());
                continue;
            }
            // Done before connect, because the TCP handshake settles the window scaling, which
            // depends on the receive buffer.
            ApplyBufferSizes(socket);
            // The socket is entered in connecting_ before connect is called, so there is no moment
            // at which a Shutdown would miss it. On false it is already closed, and attempts has
            // not heard of it, so EndPending does not close it twice.
            if (!BeginConnecting(socket)) return ConnectOutcome::CutShort;
            attempts.Started(*due, socket, Clock::now());
            if (::connect(socket, entry.ai_addr, entry.ai_addrlen) == 0) return win(*due);
            // errno is saved at once, as the calls below may change it. EINPROGRESS is the normal
            // start of a non-blocking connect, and poll reports its end.
            if (const int error = errno; error != EINPROGRESS) {
                // EndConnecting closes the socket, so attempts must let go of it first. Otherwise
                // EndPending would close the same number again, and another thread might own it by
                // then.
                attempts.TakeSocket(*due);  // closed here
                if (EndConnecting(socket, false) == ConnectOutcome::CutShort) return ConnectOutcome::CutShort;
                attempts.Failed(*due, error, Clock::now());
            }
        }
        if (attempts.Over()) return ConnectOutcome::Failed;

        const auto now = Clock::now();
        long long wait = -1;
        if (deadline) wait = MillisecondsUntil(*deadline, now);
        // The wait ends at the earlier of the two moments: a deadline 900 ms away and a next start
        // in 250 ms give 250. The -1 for no deadline needs its own case, since min would pick it
        // and wait without limit.
        if (const auto nextStart = attempts.NextStart()) {
            const long long untilNext = MillisecondsUntil(*nextStart, now);
            wait = wait < 0 ? untilNext : std::min(wait, untilNext);
        }
        const std::vector<ConnectAttempts::Pending> pending = attempts.Under();
        std::vector<pollfd> entries;
        for (const auto& attempt : pending) entries.push_back({attempt.socket, POLLOUT, 0});
        // Time ran out or a signal came; the top of the loop tells whether the deadline has passed
        // or another attempt is due.
        if (!PollAll(entries, wait)) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // entries was filled in the order of pending, so index i means the same attempt in
            // both.
            if (entries[i].revents == 0) continue;
            const auto [index, socket] = pending[i];
            int error = 0;
            socklen_t length = sizeof error;
            // An event from poll says only that the connect has ended; SO_ERROR tells how, with 0
            // for success.
            if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) < 0) error = errno;
            // A shutdown while connecting wins over whatever the connect met (EndConnecting).
            if (error == 0) return win(index);
            attempts.TakeSocket(index);  // closed here
            if (EndConnecting(socket, false) == ConnectOutcome::CutShort) return ConnectOutcome::CutShort;
            attempts.Failed(index, error, Clock::now());
        }
    }
    // The bound is spent: whatever is still under way has had no answer in time.
    attempts.TimedOut();
    {
        // A Shutdown that came as the time ran out is reported as cut short, not as a time-out.
        std::lock_guard lock(descriptorMutex_);
        if (shutDown_) return ConnectOutcome::CutShort;
    }
    return ConnectOutcome::Failed;
}

// Tries the host as a literal address first, which AI_NUMERICHOST answers without any lookup. Only
// a real name costs a thread, and the wait for it can be ended by the deadline or by Shutdown.
AddressList TcpConnection::Resolve(const std::string& host, const std::string& service,
                                   std::optional<Clock::time_point> deadline) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    addrinfo* numeric = nullptr;
    // An address needs no resolver (the passive data connection's is one).
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &numeric) == 0) return AddressList(numeric);
    hints.ai_flags = AI_NUMERICSERV;
    // An optional, because the object has to be made under the lock below and yet outlive that
    // block.
    std::optional<HostResolution> resolution;
    {
        std::lock_guard lock(descriptorMutex_);
        // Checking the flag and publishing resolving_ happen under one lock. A Shutdown comes
        // either before and is seen here, or after and finds a resolution to cancel.
        if (shutDown_) ThrowCutShort(host, service);
        resolution.emplace(host, service, hints);
        resolving_ = &*resolution;
    }
    // The lambda gives StopResolving its scope: resolving_ is cleared as soon as Wait returns or
    // throws, before resolution can be destroyed, so Shutdown never follows a dangling pointer.
    const HostResolution::Outcome outcome = [&] {
        // No shutdown reaches for the resolution once the wait is over, however it ended.
        struct StopResolving {
            TcpConnection& connection;
            ~StopResolving() {
                std::lock_guard lock(connection.descriptorMutex_);
                connection.resolving_ = nullptr;
            }
        } stop{*this};
        return resolution->Wait(deadline);
    }();
    switch (outcome) {
        case HostResolution::Outcome::Cancelled:
            ThrowCutShort(host, service);
        case HostResolution::Outcome::TimedOut:
            throw SocketTimeoutException("resolving host '" + host + "' did not end within " +
                                         std::to_string(connectTimeout_.load()) + " ms");
        case HostResolution::Outcome::Answered:
            break;
    }
    if (const int rc = resolution->Error(); rc != 0) {
        // The code in this exception is an EAI_ value from the resolver, not an errno.
        throw HostResolutionException("cannot resolve host '" + host + "': " + gai_strerror(rc), rc);
    }
    return resolution->TakeAddresses();
}

// Takes charge of the socket: it is either entered for Shutdown to reach, or closed here when a
// shutdown came first.
bool TcpConnection::BeginConnecting(int socket) {
    std::lock_guard lock(descriptorMutex_);
    if (shutDown_) {
        ::close(socket);
        return false;
    }
    connecting_.push_back(socket);
    return true;
}

// Takes a socket off the list and settles its fate under one lock. It becomes socket_ only if it
// connected and no shutdown came meanwhile; otherwise it is closed, and a shutdown turns even a
// successful connect into CutShort. Leaving the list before the close keeps Shutdown away from a
// number that may be in use again.
TcpConnection::ConnectOutcome TcpConnection::EndConnecting(int socket, bool connected) {
    std::lock_guard lock(descriptorMutex_);
    std::erase(connecting_, socket);
    if (connected && !shutDown_) {
        socket_ = socket;
        return ConnectOutcome::Connected;
    }
    ::close(socket);
    return shutDown_ ? ConnectOutcome::CutShort : ConnectOutcome::Failed;
}

// A size of 0 leaves the system's own choice in place.
void TcpConnection::ApplyBufferSizes(int socket) const {
    if (const int size = receiveBufferSize_.load(); size > 0)
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    if (const int size = sendBufferSize_.load(); size > 0)
        setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

// Gives the configured size while closed and the system's figure while open. The two can differ:
// Linux doubles the size it is given, so 65536 may read back as 131072.
int TcpConnection::ReceiveBufferSize() const {
    const int socket = socket_.load();
    int size = receiveBufferSize_.load();
    socklen_t length = sizeof size;
    if (socket >= 0) getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, &length);
    return size;
}

void TcpConnection::SetReceiveBufferSize(int bytes) {
    if (bytes < 1) throw kavrin::ArgumentException("bytes: a buffer size must be positive");
    // Remembered for sockets of later connects; one that is already open gets the size at once.
    receiveBufferSize_ = bytes;
    if (const int socket = socket_.load(); socket >= 0)
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

int TcpConnection::SendBufferSize() const {
    const int socket = socket_.load();
    int size = sendBufferSize_.load();
    socklen_t length = sizeof size;
    if (socket >= 0) getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, &length);
    return size;
}

void TcpConnection::SetSendBufferSize(int bytes) {
    if (bytes < 1) throw kavrin::ArgumentException("bytes: a buffer size must be positive");
    sendBufferSize_ = bytes;
    if (const int socket = socket_.load(); socket >= 0)
        setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

int TcpConnection::RequireSocket() const {
    const int socket = socket_.load();
    if (socket < 0) throw SocketException("the connection is not open", ENOTCONN);
    return socket;
}

bool TcpConnection::IsConnected() const {
    const int socket = socket_.load();
    if (socket < 0) return false;
    // A zero-byte send succeeds on Linux even after the peer has gone, so ask poll and peek.
    pollfd entry{socket, static_cast<short>(POLLIN | POLLRDHUP), 0};
    // An interrupted poll has learnt nothing, so the connection still counts as up.
    if (poll(&entry, 1, 0) < 0) return errno == EINTR;
    if (entry.revents & (POLLERR | POLLNVAL)) return false;
    if (entry.revents & (POLLIN | POLLRDHUP | POLLHUP)) {
        std::uint8_t probe;
        // Peeking leaves the byte for the next Read. Unread data counts as connected even when the
        // peer has already closed; once it is used up, the 0 of an orderly close gives false.
        const ssize_t n = recv(socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) return true;
        if (n == 0) return false;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
    return true;
}

// Returns 0 for a closed connection, a failed query and an empty receive buffer alike, so 0 does
// not mean the end of the stream.
std::size_t TcpConnection::Available() const {
    const int socket = socket_.load();
    if (socket < 0) return 0;
    int count = 0;
    if (ioctl(socket, FIONREAD, &count) < 0) return 0;
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool TcpConnection::WaitReadable(std::chrono::milliseconds timeout) {
    // A negative timeout becomes 0, since PollFor would take it as a wait without limit.
    return PollFor(RequireSocket(), POLLIN, timeout.count() < 0 ? 0 : timeout.count());
}

std::size_t TcpConnection::Read(std::span<std::uint8_t> buffer) {
    const int socket = RequireSocket();
    // Here 0 does not mean the end of the stream; recv is not even asked.
    if (buffer.empty()) return 0;
    const long long timeout = receiveTimeout_.load();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    for (;;) {
        // Tried before any poll, so data that is already there costs one call. After a poll the
        // loop comes back here, because another reader may have taken the data meanwhile.
        const ssize_t n = recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) ThrowErrno("read failed", errno);
        long long wait = -1;
        if (timeout > 0) {
            // Rounded down, so with less than a millisecond left the time counts as spent.
            wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (wait <= 0)
                throw SocketTimeoutException("no data arrived within " + std::to_string(timeout) + " ms");
        }
        if (!PollFor(socket, POLLIN, wait)) {
            throw SocketTimeoutException("no data arrived within " + std::to_string(timeout) + " ms");
        }
    }
}

// The timeout spans the whole call and is not renewed by progress, but it is looked at only when
// the send buffer is full. After a throw, part of the data may already have gone out, and the
// exception does not say how much.
void TcpConnection::Write(std::span<const std::uint8_t> data) {
    const int socket = RequireSocket();
    const long long timeout = sendTimeout_.load();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL makes a broken connection an EPIPE error; otherwise SIGPIPE would by
        // default end the process.
        const ssize_t n = send(socket, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) ThrowErrno("write failed", errno);
        long long wait = TimeoutOrForever(timeout);
        if (timeout > 0) {
            wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (wait <= 0)
                throw SocketTimeoutException("sending did not finish within " + std::to_string(timeout) +
                                             " ms");
        }
        if (!PollFor(socket, POLLOUT, wait)) {
            throw SocketTimeoutException("sending did not finish within " + std::to_string(timeout) + " ms");
        }
    }
}

// Ends only the sending half: the peer reads the end of the stream, while Read here can still take
// its answer. ENOTCONN is passed over, as there is nothing left to shut.
void TcpConnection::ShutdownSend() {
    if (::shutdown(RequireSocket(), SHUT_WR) < 0 && errno != ENOTCONN) ThrowErrno("shutdown failed", errno);
}

// Wakes a Read or Write blocked in another thread without closing the descriptor, so its number
// cannot pass to another file while that thread still uses it. The lock keeps Close from releasing
// the number in the middle of this.
void TcpConnection::Shutdown() {
    std::lock_guard lock(descriptorMutex_);
    shutDown_ = true;
    if (const int socket = socket_.load(); socket >= 0) ::shutdown(socket, SHUT_RDWR);
    // The sockets that are still connecting are disconnected: the connect's wait ends at once,
    // and so does a wait for the host's addresses.
    for (const int socket : connecting_) ::shutdown(socket, SHUT_RDWR);
    if (resolving_ != nullptr) resolving_->Cancel();
}

void TcpConnection::Close() {
    std::lock_guard lock(descriptorMutex_);
    shutDown_ = false;
    // The exchange leaves -1 behind, so a second Close, or the destructor after one, finds nothing
    // to close.
    if (const int socket = socket_.exchange(-1); socket >= 0) ::close(socket);
}

// Also empty when the system no longer knows a peer, as after the connection was reset.
std::optional<Endpoint> TcpConnection::RemoteEndpoint() const {
    const int socket = socket_.load();
    if (socket < 0) return std::nullopt;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) < 0) return std::nullopt;
    return ToEndpoint(address);
}

std::optional<Endpoint> TcpConnection::LocalEndpoint() const {
    const int socket = socket_.load();
    if (socket < 0) return std::nullopt;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) < 0) return std::nullopt;
    return ToEndpoint(address);
}

}  // namespace kavrin::net::stream
