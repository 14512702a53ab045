#include "testsupport/test_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

using namespace testsupport;

namespace {

// A TCP socket on 127.0.0.1, closed with its owner.
class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&&) = delete;
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }

    // A listener as the tests' own are (SO_REUSEADDR); false when the port is held.
    bool Listen(int port) {
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address = Loopback(port);
        return ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               ::listen(fd_, 4) == 0;
    }
    bool Connect(int port) {
        sockaddr_in address = Loopback(port);
        return ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    Socket Accept() { return Socket(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)); }
    // Whether the peer has closed its side: a read that ends.
    bool ReadsEnd() {
        char byte = 0;
        return ::recv(fd_, &byte, 1, 0) == 0;
    }
    bool Valid() const { return fd_ >= 0; }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        return address;
    }

    int fd_ = -1;
};

PortRange SystemRange() {
    std::ifstream file("/proc/sys/net/ipv4/ip_local_port_range");
    const auto range = ParseLocalPortRange(
        std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
    EXPECT_TRUE(range) << "the system's range cannot be read";
    return range.value_or(PortRange{32768, 60999});
}

bool Within(int port, PortRange range) {
    return port >= range.first && port <= range.last;
}

// The states of the TCP sockets of this network on the local port (IPv4 and IPv6), as the
// system's tables list them: "06" is TIME_WAIT.
std::vector<std::string> SocketStatesOn(int port) {
    char local[16];
    std::snprintf(local, sizeof local, ":%04X", port);
    std::vector<std::string> states;
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream table(path);
        std::string line;
        std::getline(table, line);
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, localField, remote, state;
            fields >> slot >> localField >> remote >> state;
            if (localField.ends_with(local)) states.push_back(state);
        }
    }
    return states;
}

}  // namespace

TEST(TestPortsTest, TheSystemRangeIsReadFromItsText) {
    const struct {
        const char* text;
        std::optional<std::pair<int, int>> range;
    } cases[] = {
        {"32768\t60999\n", std::pair{32768, 60999}},
        {"1024 65535", std::pair{1024, 65535}},
        {"40000\t40000\n", std::pair{40000, 40000}},
        {"", std::nullopt},
        {"32768\n", std::nullopt},
        {"60999\t32768\n", std::nullopt},
        {"0\t100\n", std::nullopt},
        {"32768\t70000\n", std::nullopt},
        {"32768\t60999\tx\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto range = ParseLocalPortRange(c.text);
        ASSERT_EQ(range.has_value(), c.range.has_value());
        if (range) {
            EXPECT_EQ(std::pair(range->first, range->last), *c.range);
        }
    }
}

TEST(TestPortsTest, SlicesLieOutsideTheSystemRangeAndTheAvoidedPorts) {
    const PortRange ephemeral{32768, 60999};
    const PortRange active{50000, 50080};
    const auto starts = SliceStarts(ephemeral, 256, {active});
    // 10000-32767 and 61000-65535 in whole slices.
    EXPECT_EQ(starts.size(), 88U + 17U);
    int previousLast = 0;
    for (const int first : starts) {
        const PortRange slice{first, first + 255};
        EXPECT_GE(first, 10000);
        EXPECT_LE(slice.last, 65535);
        EXPECT_GT(first, previousLast) << "slices overlap";
        EXPECT_FALSE(Within(first, ephemeral) || Within(slice.last, ephemeral) ||
                     (first < ephemeral.first && slice.last > ephemeral.last))
            << first;
        previousLast = slice.last;
    }
    // A system range below the avoided ports leaves them out of the slices above it.
    for (const int first : SliceStarts({10000, 40000}, 256, {active}))
        EXPECT_TRUE(first + 255 < active.first || first > active.last) << first;
    // No room: the tests bind as the system picks.
    EXPECT_TRUE(SliceStarts({1024, 65535}, 256).empty());
    EXPECT_TRUE(SliceStarts({10100, 65535}, 256).empty());
}

TEST(TestPortsTest, EachClaimHasASliceOfItsOwnUntilItEnds) {
    const auto starts = SliceStarts(SystemRange(), PortSlice::kSize);
    ASSERT_GE(starts.size(), 2U);
    auto first = PortSlice::Claim(starts, 0);
    ASSERT_TRUE(first);
    auto second = PortSlice::Claim(starts, 0);
    ASSERT_TRUE(second);
    EXPECT_NE(first->First(), second->First());
    const int released = first->First();
    first.reset();
    auto again = PortSlice::Claim(
        starts, static_cast<std::size_t>(std::find(starts.begin(), starts.end(), released) - starts.begin()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->First(), released);
}

TEST(TestPortsTest, APortFoundTakenIsSkipped) {
    auto slice = PortSlice::Claim(SliceStarts(SystemRange(), PortSlice::kSize), 0);
    ASSERT_TRUE(slice);
    // A service holds the slice's second listener port.
    Socket service;
    ASSERT_TRUE(service.Listen(slice->First() + 2));
    EXPECT_EQ(slice->NextFreeRun(1), slice->First() + 1);
    EXPECT_EQ(slice->NextFreeRun(1), slice->First() + 3);
    // A run of ports holds none that is taken.
    Socket another;
    ASSERT_TRUE(another.Listen(slice->First() + 6));
    EXPECT_EQ(slice->NextFreeRun(3), slice->First() + 7);
    EXPECT_EQ(slice->PassivePorts().first, slice->First() + 1 + PortSlice::kListenPorts);
    EXPECT_EQ(slice->PassivePorts().last, slice->First() + PortSlice::kSize - 1);
}

// Why a port of the slice stays usable on a busy machine: a listener of the tests' own has it
// again while its earlier connections wait out TIME_WAIT on it. Any other bind is handed a port
// with no socket at all. Test processes before this one may have left sockets on the slice's
// ports, so the ports expected are found in the system's own tables.
TEST(TestPortsTest, APortWithConnectionsInTimeWaitIsHandedOutOnlyForAListenerThatSharesIt) {
    const auto starts = SliceStarts(SystemRange(), PortSlice::kSize);
    auto slice = PortSlice::Claim(starts, 0);
    ASSERT_TRUE(slice);
    const int first = slice->First();
    const auto index =
        static_cast<std::size_t>(std::find(starts.begin(), starts.end(), first) - starts.begin());
    const int port = slice->NextFreeRun(1);
    ASSERT_NE(port, 0);
    {
        Socket listener;
        ASSERT_TRUE(listener.Listen(port));
        Socket client;
        ASSERT_TRUE(client.Connect(port));
        // The listener's side closes first, so the TIME_WAIT is on its port.
        ASSERT_TRUE(listener.Accept().Valid());
        EXPECT_TRUE(client.ReadsEnd());
    }
    ASSERT_TRUE(std::ranges::count(SocketStatesOn(port), "06") > 0);
    // Claimed again, the slice hands out its ports from the first on: the ports before ours
    // as they are now, then ours for a listener that shares it, and for any other bind the
    // next one with no socket on it.
    slice.reset();
    const auto handedOutFrom = [&](PortUse use) {
        auto again = PortSlice::Claim(starts, index);
        if (!again || again->First() != first) return -1;
        int handed = 0;
        do handed = again->NextFreeRun(1, use);
        while (handed != 0 && handed < port);
        return handed;
    };
    int bare = port + 1;
    while (!SocketStatesOn(bare).empty()) ++bare;
    EXPECT_EQ(handedOutFrom(PortUse::AnyBind), bare);
    EXPECT_EQ(handedOutFrom(PortUse::ReusingListener), port);
    Socket listener;
    EXPECT_TRUE(listener.Listen(port));
}

TEST(TestPortsTest, TheProcessPortsLieOutsideTheSystemRange) {
    const PortRange system = SystemRange();
    const int port = TestListenPort();
    ASSERT_NE(port, 0) << "the system's range leaves no room for test ports here";
    EXPECT_FALSE(Within(port, system));
    const auto passive = TestPassivePorts();
    ASSERT_TRUE(passive);
    EXPECT_FALSE(Within(passive->first, system) || Within(passive->last, system));
    EXPECT_EQ(passive->first, ProcessSlice()->First() + 1 + PortSlice::kListenPorts);
    EXPECT_EQ(PassivePortArguments(),
              (std::vector<std::string>{
                  "--passive-ports", std::to_string(passive->first) + "-" + std::to_string(passive->last)}));
}
