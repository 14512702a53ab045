#include "testsupport/loopback_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "testsupport/test_ports.h"

namespace testsupport {
namespace {

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family() const { return storage.ss_family; }
};

// A loopback address of either family with the port; anything else is refused, so that no test
// reaches past the machine.
Address LoopbackAddress(const std::string& text, int port) {
    Address address;
    auto& in = reinterpret_cast<sockaddr_in&>(address.storage);
    auto& in6 = reinterpret_cast<sockaddr_in6&>(address.storage);
    if (::inet_pton(AF_INET, text.c_str(), &in.sin_addr) == 1 && (ntohl(in.sin_addr.s_addr) >> 24) == 127) {
        in.sin_family = AF_INET;
        in.sin_port = htons(static_cast<std::uint16_t>(port));
        address.length = sizeof in;
        return address;
    }
    address.storage = {};
    if (::inet_pton(AF_INET6, text.c_str(), &in6.sin6_addr) == 1 && IN6_IS_ADDR_LOOPBACK(&in6.sin6_addr)) {
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(static_cast<std::uint16_t>(port));
        address.length = sizeof in6;
        return address;
    }
    throw std::invalid_argument("not a loopback address: " + text);
}

int PortOf(const Address& address) {
    return ntohs(address.family() == AF_INET
                     ? reinterpret_cast<const sockaddr_in&>(address.storage).sin_port
                     : reinterpret_cast<const sockaddr_in6&>(address.storage).sin6_port);
}

[[noreturn]] void Fail(const char* what, int error) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(error));
}

// A TCP socket bound to the address (listening with the backlog when one is given) and its port.
// Port 0 takes one of the tests' ports, so that a crowded ephemeral range does not fail the test
// (another program may take one found free before it is bound: a few are tried), or one the
// system picks when none can be had.
std::pair<int, Address> Bound(const std::string& text, int port, int backlog) {
    for (int attempt = 0;; ++attempt) {
        const int chosen = port != 0 ? port : attempt < 3 ? TestPort(PortUse::AnyBind) : 0;
        Address address = LoopbackAddress(text, chosen);
        const int socket = ::socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0) Fail("socket", errno);
        if (address.family() == AF_INET6) {
            const int only = 1;
            ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
        }
        socklen_t length = sizeof address.storage;
        if (::bind(socket, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0 ||
            (backlog >= 0 && ::listen(socket, backlog) != 0) ||
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address.storage), &length) != 0) {
            const int error = errno;
            ::close(socket);
            if (port == 0 && chosen != 0 && error == EADDRINUSE) continue;
            Fail(backlog >= 0 ? "listen" : "bind", error);
        }
        return {socket, address};
    }
}

// A non-blocking connect: the socket, and whether it was answered within 200 ms.
std::pair<int, bool> ConnectAnswered(const Address& address) {
    const int socket = ::socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) Fail("socket", errno);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0)
        return {socket, true};
    pollfd entry{socket, POLLOUT, 0};
    int error = -1;
    socklen_t length = sizeof error;
    const bool answered = ::poll(&entry, 1, 200) == 1 &&
                          ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    return {socket, answered};
}

}  // namespace

bool Ipv6LoopbackAvailable() {
    try {
        ::close(Bound("::1", 0, -1).first);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

UnansweredPort::UnansweredPort(const std::string& address, int port) {
    // The shortest queue there is; it is filled below.
    auto [listener, bound] = Bound(address, port, 0);
    listener_ = listener;
    port_ = PortOf(bound);
    // How many connections the queue takes depends on the system.
    for (int i = 0; i < 16; ++i) {
        const auto [socket, answered] = ConnectAnswered(bound);
        if (!answered) {
            ::close(socket);
            return;
        }
        queued_.push_back(socket);
    }
    for (const int socket : queued_) ::close(socket);
    ::close(listener_);
    throw std::runtime_error("the listener's queue does not fill up");
}

UnansweredPort::~UnansweredPort() {
    for (const int socket : queued_) ::close(socket);
    ::close(listener_);
}

RefusingPort::RefusingPort(const std::string& address, int port) {
    auto [socket, bound] = Bound(address, port, -1);
    socket_ = socket;
    port_ = PortOf(bound);
}

RefusingPort::~RefusingPort() {
    ::close(socket_);
}

}  // namespace testsupport
