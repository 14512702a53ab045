#pragma once

#include <string>
#include <vector>

// Loopback ports that behave as the addresses of a real network's hosts can: one that never
// answers a connect (a host gone quiet) and one that refuses it. Both families: the address is
// numeric, 127.x.y.z or ::1. Port 0 takes one of the tests' ports (test_ports.h); another address than the
// one a server listens on may take that server's port, so that one name's addresses share it.
namespace testsupport {

// Whether a socket can be bound to ::1 here (a test of IPv6 skips where it cannot).
bool Ipv6LoopbackAvailable();

// A listener whose queue of connections not yet accepted is full (of connections of its own):
// the system drops every further request, and a connect to it waits until its own time-out.
class UnansweredPort {
public:
    explicit UnansweredPort(const std::string& address = "127.0.0.1", int port = 0);
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;
    int Port() const { return port_; }

private:
    int listener_ = -1;
    std::vector<int> queued_;
    int port_ = 0;
};

// Bound but not listening while it lives: no other program takes it, every connect is refused.
class RefusingPort {
public:
    explicit RefusingPort(const std::string& address = "127.0.0.1", int port = 0);
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
