#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/base/temp_folder.h"
#include "testsupport/loopback_ports.h"
#include "testsupport/test_ports.h"
#include "transfer/stream/stream_errors.h"
#include "transfer/stream/tcp_connection.h"
#include "transfer/stream/tcp_listener.h"
#include "transfer/testpeer/peer_process.h"
#include "transfer/testpeer/scripted_peer.h"

using namespace kavrin::net::testpeer;
using namespace std::chrono_literals;

TEST(PeerProcessTest, APeerThatDiesBeforeListeningIsReportedWithItsLog) {
    platform::TempFolder folder;
    try {
        StartListeningPeer(
            "/bin/sh",
            [](int) {
                return std::vector<std::string>{"-c", "echo no config here; exit 3"};
            },
            folder.Path() / "peer.log");
        FAIL() << "a dead peer was taken as listening";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no config here"), std::string::npos);
    }
}

// Under parallel tests another process may listen on the port a peer was given.
TEST(PeerProcessTest, AListenerOfAnotherProcessIsNotTakenForThePeers) {
    platform::TempFolder folder;
    kavrin::net::stream::TcpListener foreign("127.0.0.1", testsupport::TestListenPort());
    PeerProcess silent("/bin/sh", {"-c", "sleep 30"}, folder.Path() / "log");
    try {
        silent.WaitUntilListening(foreign.Port(), 300ms);
        ADD_FAILURE() << "the foreign listener was taken for the peer's";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what())
                      .find("did not listen on port " + std::to_string(foreign.Port()) + " in time"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(ListensOn(silent.Pid(), foreign.Port()));
    EXPECT_TRUE(ListensOn(getpgrp(), foreign.Port()));
}

// A process table of our own making, in which socket 4242 listens on loopback port 0x1F90.
class FakeProcessTable {
public:
    FakeProcessTable() {
        Write(
            "net/tcp",
            "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
            "inode\n"
            "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 4242 "
            "1\n");
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }
    void Write(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((Path() / relative).parent_path());
        std::ofstream(Path() / relative) << text;
    }

private:
    platform::TempFolder folder_;
};

// A process table in which one process ended between the listing and the read of its stat
// (here: a stat that cannot be read as a file), though its descriptors still show the socket,
// and another holds the listening socket.
TEST(PeerProcessTest, AProcessThatCannotBeReadIsNotTheOneLookedFor) {
    FakeProcessTable proc;
    std::filesystem::create_directories(proc.Path() / "100" / "stat");
    proc.Write("100/cmdline", "");
    std::filesystem::create_directories(proc.Path() / "100" / "fd");
    std::filesystem::create_symlink("socket:[4242]", proc.Path() / "100" / "fd" / "3");
    proc.Write("200/stat", "200 (peer) S 1 200 200 0 -1 4194560\n");
    std::filesystem::create_directories(proc.Path() / "200" / "fd");
    std::filesystem::create_symlink("socket:[4242]", proc.Path() / "200" / "fd" / "3");

    EXPECT_FALSE(ListensOn(100, 0x1F90, proc.Path()));
    EXPECT_FALSE(ListensOn(200, 0x1F91, proc.Path()));
    EXPECT_TRUE(ListensOn(200, 0x1F90, proc.Path()));
}

// A command name is whatever the program called itself: brackets and blanks in it do not move
// the fields after it. Each process holds the listening socket and is its own group.
TEST(PeerProcessTest, ACommandNameHoldingBracketsOrBlanksStillParses) {
    FakeProcessTable proc;
    struct Case {
        int pid;
        const char* name;
    };
    const Case cases[] = {{300, "a) b"}, {301, "x) 1 2 3 ("}, {302, "two words"}, {303, ")"}};
    for (const Case& c : cases) {
        const std::string pid = std::to_string(c.pid);
        proc.Write(pid + "/stat", pid + " (" + c.name + ") S 1 " + pid + " " + pid + " 0 -1 4194560\n");
        std::filesystem::create_directories(proc.Path() / pid / "fd");
        std::filesystem::create_symlink("socket:[4242]", proc.Path() / pid / "fd" / "3");
    }
    for (const Case& c : cases) EXPECT_TRUE(ListensOn(c.pid, 0x1F90, proc.Path())) << c.name;
    EXPECT_FALSE(ListensOn(1, 0x1F90, proc.Path())) << "the parent is no group of theirs";
}

TEST(PeerProcessTest, AClosedPortRefusesConnectionsWhileItIsHeld) {
    testsupport::RefusingPort closed;
    kavrin::net::stream::TcpConnection client;
    EXPECT_THROW(client.Connect("127.0.0.1", closed.Port()), std::exception);
    EXPECT_THROW(kavrin::net::stream::TcpListener("127.0.0.1", closed.Port()), std::exception)
        << "nobody else can take it meanwhile";
}

// The look and the connect it looks for are ordered by the connect alone: a connect of the
// system's own waits (the system retries for minutes) until the look has seen it, however slowly a
// busy machine lets the look read a large socket table; one with a time-out of its own then runs
// into it.
TEST(PeerProcessTest, AnUnansweredPortLeavesAConnectWaitingInSightUntilItsTimeOut) {
    testsupport::UnansweredPort quiet;
    const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(waiting, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(quiet.Port()));
    ASSERT_EQ(::connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address), -1);
    ASSERT_EQ(errno, EINPROGRESS);
    bool seen = false;
    bool ended = false;  // answered or failed
    while (!seen && !ended) {
        seen = ConnectsTo(quiet.Port());
        pollfd entry{waiting, POLLOUT, 0};
        ended = ::poll(&entry, 1, 0) != 0;
    }
    ::close(waiting);
    EXPECT_TRUE(seen) << "the waiting connect was not seen";
    EXPECT_FALSE(ended) << "the port answered";
    EXPECT_FALSE(ConnectsTo(quiet.Port())) << "seen after it ended";

    kavrin::net::stream::TcpConnection client;
    client.SetConnectTimeout(500ms);
    EXPECT_THROW(client.Connect("127.0.0.1", quiet.Port()), kavrin::net::stream::SocketTimeoutException);
    EXPECT_FALSE(ConnectsTo(quiet.Port())) << "seen after its time-out";
}

TEST(PeerProcessTest, StopEndsThePeerAndEverythingItForked) {
    platform::TempFolder folder;
    const auto pidFile = folder.Path() / "child.pid";
    pid_t child = 0;
    {
        PeerProcess peer("/bin/sh", {"-c", "sleep 300 & echo $! > '" + pidFile.string() + "'; wait"},
                         folder.Path() / "log");
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (child == 0 && std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(pidFile);
            in >> child;
            if (child == 0) std::this_thread::sleep_for(20ms);
        }
        ASSERT_GT(child, 0);
        EXPECT_TRUE(peer.Running());
    }
    // The forked child belonged to the peer's group and went with it.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (kill(child, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_NE(kill(child, 0), 0);
}

TEST(PeerProcessTest, APeerHasThisEnvironmentWithTheVariablesItWasGiven) {
    platform::TempFolder folder;
    ASSERT_NE(std::getenv("PATH"), nullptr);
    PeerProcess peer("/bin/sh", {"-c", "echo \"$HOME|$HALVEX_PEER_ONLY|$PATH\""}, folder.Path() / "log",
                     {"HOME=/nowhere", "HALVEX_PEER_ONLY=a=b"});
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (peer.Running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(peer.Log(), "/nowhere|a=b|" + std::string(std::getenv("PATH")) + "\n");
}

TEST(PeerProcessTest, FindsProgramsInTheSbinFoldersAndReportsMissingOnes) {
    EXPECT_TRUE(FindProgram("sh").has_value());
    EXPECT_FALSE(FindProgram("no-such-program-here").has_value());
    EXPECT_TRUE(FindProgram("/bin/sh").has_value());
}

TEST(ScriptedPeerTest, RecordsWhatArrivesAndReportsAClientThatLeavesEarly) {
    ScriptedPeer peer;
    peer.ExpectUntil("\r\n").Send("hello").Expect(10);
    peer.Start();
    kavrin::net::stream::TcpConnection client;
    client.Connect("127.0.0.1", peer.Port());
    client.Write("HI\r\nabc");
    std::uint8_t buffer[5];
    kavrin::net::stream::ReadExactly(client, buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "hello");
    client.Close();
    EXPECT_NE(peer.Finish().find("3 of 10"), std::string::npos);
    EXPECT_EQ(peer.Received(), "HI\r\nabc");
}
