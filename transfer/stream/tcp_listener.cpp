/*
 * Opens a non-blocking listening socket and hands out its connections, with an optional time
 * limit. The constructor binds and listens, then asks the system which port it got. Accept
 * alternates between accept4 and poll until a connection, a time-out, a failure or a stop ends the
 * loop. Stop may run in another thread: it sets an atomic flag, then shuts the socket down to wake
 * the poll. The descriptor stays open until the destructor, so Accept must have returned before
 * the object goes.
 */
#include "transfer/stream/tcp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/common/errors.h"
#include "transfer/stream/ip_address.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::stream {

TcpListener::TcpListener(const std::string& address, int port, int backlog) : address_(address) {
    if (port < 0 || port > 65535) throw kavrin::ArgumentException("port: must lie between 0 and 65535");
    const auto parsed = IpAddress::Parse(address);
    if (!parsed) throw kavrin::ArgumentException("address: not an IP address: " + address);

    sockaddr_storage storage{};
    socklen_t length = 0;
    if (parsed->AddressFamily() == IpAddress::Family::V4) {
        auto& in = reinterpret_cast<sockaddr_in&>(storage);
        in.sin_family = AF_INET;
        in.sin_port = htons(static_cast<std::uint16_t>(port));
        std::memcpy(&in.sin_addr, parsed->Bytes().data(), 4);
        length = sizeof in;
    } else {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(storage);
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(static_cast<std::uint16_t>(port));
        std::memcpy(&in6.sin6_addr, parsed->Bytes().data(), 16);
        length = sizeof in6;
    }
    // Non-blocking, because a client can vanish between poll and accept4; a blocking accept4 would
    // then hang past the deadline.
    socket_ = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0) throw SocketException(std::string("socket: ") + std::strerror(errno), errno);
    const int on = 1;
    setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&storage), length) < 0 ||
        ::listen(socket_, backlog) < 0) {
        // Saved first, since close may overwrite errno. The close is needed here because a
        // throwing constructor never runs the destructor.
        const int error = errno;
        ::close(socket_);
        throw SocketException(
            "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(error), error);
    }
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    port_ = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                             : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
}

TcpListener::~TcpListener() {
    Stop();
    ::close(socket_);
}

TcpConnectionPtr TcpListener::Accept(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (stopped_) throw SocketException("the listener is stopped", EINVAL);
        // On Linux the accepted socket does not inherit the listener's non-blocking mode, so it is
        // blocking.
        const int accepted = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0) return std::make_shared<TcpConnection>(accepted);
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
            throw SocketException(std::string("accept failed: ") + std::strerror(errno), errno);
        }
        // -1 polls without limit. With a 500 ms timeout and 200 ms gone, the wait is 300.
        int wait = -1;
        if (timeout.count() > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) throw SocketTimeoutException("no connection arrived in time");
            wait = static_cast<int>(left);
        }
        pollfd entry{socket_, POLLIN, 0};
        if (poll(&entry, 1, wait) < 0 && errno != EINTR) {
            throw SocketException(std::string("poll failed: ") + std::strerror(errno), errno);
        }
    }
}

void TcpListener::Stop() {
    // The flag goes up before the shutdown, so a woken Accept finds it set; exchange lets only the
    // first call shut down.
    if (!stopped_.exchange(true)) ::shutdown(socket_, SHUT_RDWR);
}

}  // namespace kavrin::net::stream
