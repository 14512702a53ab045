/*
 * Finds loopback ports outside the system's ephemeral range and shares them out among test
 * processes. The first call that needs a port reads that range, cuts the rest of the port space
 * into slices and claims one by binding its first port. Later calls probe ports of that slice in
 * turn by binding them for a moment. When no slice can be had, the callers get 0 or an empty
 * result instead of an error.
 */
#include "testsupport/test_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

#include "transfer/stream/default_active_ports.h"

namespace testsupport {

namespace {

constexpr int kLowestPort = 10000;
constexpr int kHighestPort = 65535;
// The FTP engine's default active-mode ports, on which its tests listen.
constexpr PortRange kActiveModePorts{kavrin::net::stream::kDefaultActivePortMin,
                                     kavrin::net::stream::kDefaultActivePortMax};

// A TCP socket bound to 127.0.0.1:port (listening, with SO_REUSEADDR, as a test's listener is;
// otherwise bare, which any other socket on the port keeps from binding), or -1 when the port
// is held.
int BindLoopback(int port, bool asListener) {
    // Port 0 is valid here too and binds whichever port the system picks.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    if (asListener) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (asListener && ::listen(socket, 1) != 0)) {
        ::close(socket);
        return -1;
    }
    return socket;
}

bool Overlap(PortRange a, PortRange b) {
    // An empty range, such as a default PortRange of 0 to -1, overlaps nothing.
    return a.Count() > 0 && b.Count() > 0 && a.first <= b.last && b.first <= a.last;
}

std::optional<PortSlice> ClaimProcessSlice() {
    std::ifstream file("/proc/sys/net/ipv4/ip_local_port_range");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto ephemeral = ParseLocalPortRange(text);
    if (!ephemeral) {
        std::fprintf(stderr,
                     "test ports: the system's ephemeral port range cannot be read; "
                     "listeners take ports the system picks\n");
        return std::nullopt;
    }
    const auto starts = SliceStarts(*ephemeral, PortSlice::kSize, {kActiveModePorts});
    if (starts.empty()) {
        std::fprintf(stderr,
                     "test ports: the system's ephemeral ports %d-%d leave no room outside them; "
                     "listeners take ports the system picks, which fail once those are all held\n",
                     ephemeral->first, ephemeral->last);
        return std::nullopt;
    }
    // Starting at an index taken from the process id spreads processes over the slices: with 105
    // starts, process 1000 tries index 55 first. Claim goes round from there, so a shared index
    // costs only further tries.
    auto slice = PortSlice::Claim(starts, static_cast<std::size_t>(getpid()) % starts.size());
    if (!slice)
        std::fprintf(stderr,
                     "test ports: every slice of ports outside the system's ephemeral ports is "
                     "held; listeners take ports the system picks\n");
    return slice;
}

}  // namespace

std::optional<PortRange> ParseLocalPortRange(std::string_view text) {
    int values[2] = {0, 0};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int& value : values) {
        while (at < end && (*at == ' ' || *at == '\t')) ++at;
        const auto [next, rc] = std::from_chars(at, end, value);
        // A number too large for int ends here as well, since from_chars reports it as out of
        // range.
        if (rc != std::errc() || next == at) return std::nullopt;
        at = next;
    }
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\n')) ++at;
    // Text left after the second number makes the whole line invalid, rather than being ignored.
    if (at != end || values[0] < 1 || values[0] > values[1] || values[1] > kHighestPort) return std::nullopt;
    return PortRange{values[0], values[1]};
}

std::vector<int> SliceStarts(PortRange ephemeral, int size, const std::vector<PortRange>& avoided) {
    std::vector<int> starts;
    for (int first = kLowestPort; first + size - 1 <= kHighestPort;) {
        const PortRange slice{first, first + size - 1};
        if (Overlap(slice, ephemeral)) {
            // With 32768-60999 ephemeral, 88 slices fit from 10000 up to 32527; the next would end
            // at 32783, so the search goes on at 61000. An overlapping range ends at or after
            // `first`, so each jump moves forward and the loop ends.
            first = ephemeral.last + 1;
            continue;
        }
        bool clear = true;
        for (const PortRange& range : avoided) {
            if (Overlap(slice, range)) {
                first = range.last + 1;
                clear = false;
                break;
            }
        }
        // The new position is checked from the top again, as it may lie in the ephemeral range or
        // in another avoided one.
        if (!clear) continue;
        starts.push_back(first);
        first += size;
    }
    return starts;
}

std::optional<PortSlice> PortSlice::Claim(const std::vector<int>& starts, std::size_t from) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int first = starts[(from + i) % starts.size()];
        // Bound without SO_REUSEADDR, so a second claim of the same port fails while this socket
        // is open.
        const int claim = BindLoopback(first, false);
        if (claim >= 0) return PortSlice(claim, first);
    }
    return std::nullopt;
}

// The source is left with -1, so that its destructor does not close the socket that holds the
// claim.
PortSlice::PortSlice(PortSlice&& other) noexcept
    : claim_(std::exchange(other.claim_, -1)), first_(other.first_), next_(other.next_) {}

PortSlice::~PortSlice() {
    if (claim_ >= 0) ::close(claim_);
}

int PortSlice::NextFreeRun(int count, PortUse use) {
    // Shared by all slices; it guards next_ and keeps two threads from probing the same ports at
    // once and seeing each other's probes as held.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // A failed try moves next_ on by at least one port or wraps it, so the search is bounded; a
    // count above kListenPorts gives 0 at once.
    for (int tried = 0; tried < kListenPorts && count <= kListenPorts; ++tried) {
        // A run never reaches into the passive ports: one that would pass the last listener port
        // starts over at the first.
        if (next_ + count > kListenPorts) next_ = 0;
        const int start = first_ + 1 + next_;
        std::vector<int> probes;
        // The probes stay open until the run is measured, then all are closed so that the caller
        // can bind the ports.
        while (static_cast<int>(probes.size()) < count) {
            const int probe =
                BindLoopback(start + static_cast<int>(probes.size()), use == PortUse::ReusingListener);
            if (probe < 0) break;
            probes.push_back(probe);
        }
        for (const int probe : probes) ::close(probe);
        // Say next_ is 3 and first_ + 6 is held: a run of three gets probes on first_ + 4 and
        // first_ + 5 only, next_ becomes 3 + 2 + 1 = 6, and the next try starts at first_ + 7.
        const bool free = static_cast<int>(probes.size()) == count;
        // Past the held port, or past the run handed out.
        next_ = (next_ + static_cast<int>(probes.size()) + (free ? 0 : 1)) % kListenPorts;
        if (free) return start;
    }
    return 0;
}

PortSlice* ProcessSlice() {
    // Kept for the process's life: the claim must hold until the last test has ended.
    static auto* slice = [] {
        // A failed claim is remembered as null, so it is neither tried nor reported again in this
        // process.
        auto claimed = ClaimProcessSlice();
        return claimed ? new PortSlice(std::move(*claimed)) : nullptr;
    }();
    return slice;
}

int TestPort(PortUse use, int count) {
    PortSlice* slice = ProcessSlice();
    // 0 can go straight into a bind, where it asks the system for a port.
    return slice ? slice->NextFreeRun(count, use) : 0;
}

bool EphemeralPortBindable() {
    const int socket = BindLoopback(0, false);
    if (socket < 0) return false;
    ::close(socket);
    return true;
}

std::optional<PortRange> TestPassivePorts() {
    PortSlice* slice = ProcessSlice();
    if (!slice) return std::nullopt;
    // These are the ports NextFreeRun leaves alone: for a slice starting at 10000, 10128 to 10255.
    return slice->PassivePorts();
}

std::vector<std::string> PassivePortArguments() {
    const auto ports = TestPassivePorts();
    if (!ports) return {};
    return {"--passive-ports", std::to_string(ports->first) + "-" + std::to_string(ports->last)};
}

}  // namespace testsupport
