#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Loopback ports for the tests' own listeners and servers, outside the system's ephemeral range.
//
// A bind of port 0, and every outgoing connection, takes a port of that range, and a bind of
// port 0 fails once each of its ports holds a socket, TIME_WAIT ones included: on a machine whose
// other processes make many short loopback connections, a test could then open no listener and
// its FTP server no passive data socket. A port outside the range is taken only by a bind that
// names it, and SO_REUSEADDR lets a listener have it again while its own closed connections
// wait out TIME_WAIT. Each test process claims a slice of such ports for its lifetime (a socket
// bound to the slice's first port holds the claim, so the system releases it with the process),
// and tests that run at once, in one suite or in two, do not pick the same ports; a port that
// is found taken all the same (a service holds it) is skipped.

struct PortRange {
    int first = 0;
    int last = -1;
    int Count() const { return last < first ? 0 : last - first + 1; }
};

// The range of /proc/sys/net/ipv4/ip_local_port_range ("32768\t60999\n"); none when the text is
// not two ports in order.
std::optional<PortRange> ParseLocalPortRange(std::string_view text);

// The first ports of the slices of `size` ports that lie within 10000 to 65535 (below, services
// of the machine have their ports) and overlap neither the ephemeral range nor any of `avoided`.
std::vector<int> SliceStarts(PortRange ephemeral, int size, const std::vector<PortRange>& avoided = {});

// How free a port is to be.
enum class PortUse {
    // For a listener that sets SO_REUSEADDR, as the tests' own do: closed connections of an
    // earlier listener may still wait out TIME_WAIT on the port.
    ReusingListener,
    // For a bind of any kind, by another program too: no socket at all on the port.
    AnyBind,
};

// A claimed slice: its first port is held, the rest hands out ports for listeners, and for the
// passive data sockets of the test's FTP servers, which pick and skip ports by themselves.
class PortSlice {
public:
    static constexpr int kSize = 256;
    static constexpr int kListenPorts = 127;

    // Claims the first slice of `starts` whose first port can be bound on 127.0.0.1, looking
    // from index `from` on (and round); none when every one is held.
    static std::optional<PortSlice> Claim(const std::vector<int>& starts, std::size_t from);
    PortSlice(PortSlice&& other) noexcept;
    PortSlice& operator=(PortSlice&&) = delete;
    PortSlice(const PortSlice&) = delete;
    ~PortSlice();

    int First() const { return first_; }
    // The first of the next `count` consecutive listener ports, in turn, that were free for
    // `use` a moment ago; 0 when there are none.
    int NextFreeRun(int count, PortUse use = PortUse::ReusingListener);
    PortRange PassivePorts() const { return {first_ + 1 + kListenPorts, first_ + kSize - 1}; }

private:
    PortSlice(int claim, int first) : claim_(claim), first_(first) {}

    int claim_ = -1;
    int first_ = 0;
    int next_ = 0;
};

// This process's slice, claimed at the first call. None, after one line on standard error that
// says why, when the system's ephemeral range leaves no room outside it or every slice is held:
// the tests then bind port 0 as the system picks it.
PortSlice* ProcessSlice();

// The first of `count` consecutive loopback ports of the process's slice, free for `use`, or 0.
int TestPort(PortUse use, int count = 1);

// The port for a listener of the test's own on 127.0.0.1 (stream::TcpListener, which sets
// SO_REUSEADDR): one of the process's slice, or 0, for one the system picks.
inline int TestListenPort() {
    return TestPort(PortUse::ReusingListener);
}

// Whether a bind of port 0 on 127.0.0.1 gets a port now: it fails while every port of the
// system's ephemeral range holds a socket. For peers that bind port 0 by themselves.
bool EphemeralPortBindable();

// The passive port range for the test's FTP servers, when the process has a slice.
std::optional<PortRange> TestPassivePorts();

// The same as the arguments of the tests' pyftpdlib scripts ("--passive-ports", "FIRST-LAST"),
// none without a slice.
std::vector<std::string> PassivePortArguments();

}  // namespace testsupport
