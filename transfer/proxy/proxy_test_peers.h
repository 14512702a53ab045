#pragma once

// Test support of the proxy tests only: the real proxy peers with configurations of our own,
// a small SOCKS4a server, and byte helpers. Not part of the library's interface.

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"
#include "testsupport/test_ports.h"
#include "transfer/stream/ip_address.h"
#include "transfer/stream/tcp_listener.h"
#include "transfer/testpeer/peer_process.h"

#include <gtest/gtest.h>

namespace kavrin::net::proxy::testing {

// Bytes written as numbers, for replies and golden requests.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values) out.push_back(static_cast<char>(value));
    return out;
}

inline std::string PortBytes(int port) {
    return Bytes({port / 256, port % 256});
}

using testsupport::WriteFile;

// A proxy program of the test's own on a free loopback port, stopped with this object.
struct RunningProxy {
    platform::TempFolder folder;
    testpeer::ListeningPeer peer;
    int Port() const { return peer.port; }
};

// danted checks its external address at start by binding port 0 on it, and ends when that
// fails: where every port of the system's ephemeral range is held, its tests cannot run.
#define HALVEX_SKIP_WHERE_DANTE_CANNOT_START()                                                 \
    if (!::testsupport::EphemeralPortBindable())                                               \
    GTEST_SKIP() << "danted cannot check its external address: a bind of port 0 on 127.0.0.1 " \
                    "fails (every port of the system's ephemeral range is held)"

// danted on 127.0.0.1 speaking SOCKS4 and SOCKS5 without authentication; connections to
// `blockedPort` are refused by a rule. Its tests start with HALVEX_SKIP_WHERE_DANTE_CANNOT_START.
inline std::unique_ptr<RunningProxy> StartDante(const std::filesystem::path& program, int blockedPort) {
    auto proxy = std::make_unique<RunningProxy>();
    const auto config = proxy->folder.Path() / "danted.conf";
    proxy->peer = testpeer::StartListeningPeer(
        program,
        [&](int port) {
            std::string text =
                "logoutput: stderr\n"
                "internal: 127.0.0.1 port = " +
                std::to_string(port) +
                "\n"
                "external: 127.0.0.1\n"
                "socksmethod: none\n"
                "clientmethod: none\n";
            if (geteuid() == 0) text += "user.privileged: root\nuser.unprivileged: nobody\n";
            text +=
                "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                "socks block { from: 0.0.0.0/0 to: 127.0.0.1/32 port = " +
                std::to_string(blockedPort) +
                " }\n"
                "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 protocol: tcp }\n";
            WriteFile(config, text);
            return std::vector<std::string>{"-f", config.string(), "-p",
                                            (proxy->folder.Path() / "danted.pid").string()};
        },
        proxy->folder.Path() / "danted.log");
    return proxy;
}

// microsocks, SOCKS5 only; with a user name it requires user-name authentication.
inline std::unique_ptr<RunningProxy> StartMicrosocks(const std::filesystem::path& program,
                                                     const std::string& user = {},
                                                     const std::string& password = {}) {
    auto proxy = std::make_unique<RunningProxy>();
    proxy->peer = testpeer::StartListeningPeer(
        program,
        [&](int port) {
            std::vector<std::string> arguments{"-i", "127.0.0.1", "-p", std::to_string(port)};
            if (!user.empty()) arguments.insert(arguments.end(), {"-u", user, "-P", password});
            return arguments;
        },
        proxy->folder.Path() / "microsocks.log");
    return proxy;
}

// tinyproxy allowing CONNECT to `allowedPort` only (others get 403).
inline std::unique_ptr<RunningProxy> StartTinyproxy(const std::filesystem::path& program, int allowedPort) {
    auto proxy = std::make_unique<RunningProxy>();
    const auto config = proxy->folder.Path() / "tinyproxy.conf";
    proxy->peer = testpeer::StartListeningPeer(
        program,
        [&](int port) {
            WriteFile(config, "Port " + std::to_string(port) +
                                  "\nListen 127.0.0.1\nTimeout 30\nMaxClients 16\n"
                                  "Allow 127.0.0.1\nConnectPort " +
                                  std::to_string(allowedPort) + "\nLogLevel Info\n");
            return std::vector<std::string>{"-d", "-c", config.string()};
        },
        proxy->folder.Path() / "tinyproxy.log");
    return proxy;
}

// ncat as an HTTP CONNECT proxy.
inline std::unique_ptr<RunningProxy> StartNcat(const std::filesystem::path& program) {
    auto proxy = std::make_unique<RunningProxy>();
    proxy->peer = testpeer::StartListeningPeer(
        program,
        [](int port) {
            return std::vector<std::string>{"--listen",     "127.0.0.1", std::to_string(port),
                                            "--proxy-type", "http",      "--keep-open"};
        },
        proxy->folder.Path() / "ncat.log");
    return proxy;
}

// A small SOCKS4a server of the test's own, for want of a packaged one: it reads the request,
// resolves the name itself, connects, grants with code 90 and relays both ways.
class Socks4aServer {
public:
    Socks4aServer() : acceptor_([this] { Accept(); }) {}
    ~Socks4aServer() {
        listener_.Stop();
        acceptor_.join();
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            for (auto& connection : open_) connection->Shutdown();
            threads.swap(threads_);
        }
        for (auto& thread : threads) thread.join();
    }
    int Port() const { return listener_.Port(); }
    std::string LastRequest() {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

private:
    static std::string ReadUntilNul(stream::TcpConnection& connection, std::string& request) {
        std::string text;
        std::uint8_t byte;
        while (connection.Read(std::span<std::uint8_t>(&byte, 1)) == 1 && byte != 0)
            text.push_back(static_cast<char>(byte));
        request += text + '\0';
        return text;
    }

    void Accept() {
        for (;;) {
            stream::TcpConnectionPtr client;
            try {
                client = listener_.Accept();
            } catch (const std::exception&) {
                return;
            }
            std::lock_guard lock(mutex_);
            open_.push_back(client);
            threads_.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(const stream::TcpConnectionPtr& client) {
        try {
            client->SetReceiveTimeout(std::chrono::seconds(5));
            std::string head(8, '\0');
            stream::ReadExactly(*client,
                                std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(head.data()), 8));
            std::string request = head;
            ReadUntilNul(*client, request);  // user id
            const std::string host = ReadUntilNul(*client, request);
            {
                std::lock_guard lock(mutex_);
                lastRequest_ = request;
            }
            const int port = static_cast<std::uint8_t>(head[2]) * 256 + static_cast<std::uint8_t>(head[3]);
            auto target = std::make_shared<stream::TcpConnection>();
            try {
                target->Connect(stream::ResolveHost(host, stream::IpAddress::Family::V4).front().ToString(),
                                port);
            } catch (const std::exception&) {
                client->Write(Bytes({0, 91, 0, 0, 0, 0, 0, 0}));
                return;
            }
            {
                std::lock_guard lock(mutex_);
                open_.push_back(target);
            }
            client->SetReceiveTimeout(std::chrono::milliseconds(0));
            client->Write(Bytes({0, 90, 0, 0, 0, 0, 0, 0}));
            std::thread back([&] { Pump(*target, *client); });
            Pump(*client, *target);
            back.join();
        } catch (const std::exception&) {
            // Either side closing ends the relay.
        }
    }

    static void Pump(stream::TcpConnection& from, stream::TcpConnection& to) {
        try {
            std::uint8_t block[4096];
            while (const std::size_t n = from.Read(block)) to.Write(std::span<const std::uint8_t>(block, n));
            to.ShutdownSend();
        } catch (const std::exception&) {
            to.Shutdown();
        }
    }

    stream::TcpListener listener_{"127.0.0.1", testsupport::TestListenPort()};
    std::mutex mutex_;
    std::string lastRequest_;
    std::vector<stream::TcpConnectionPtr> open_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace kavrin::net::proxy::testing

namespace kavrin::net::proxy::testing {

inline std::string ReadText(stream::Stream& stream, std::size_t bytes) {
    std::string text(bytes, '\0');
    stream::ReadExactly(stream, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), bytes));
    return text;
}

inline constexpr std::string_view kGreeting = "220 greeting sent at once\r\n";

// The tunnel carries the server's first bytes (sent before we say anything) and then bytes both
// ways: exactly what an FTP control connection through a proxy needs.
inline void ExpectWorkingTunnel(stream::TcpConnection& tunnel) {
    tunnel.SetReceiveTimeout(std::chrono::seconds(5));
    EXPECT_EQ(ReadText(tunnel, kGreeting.size()), kGreeting);
    tunnel.Write("NOOP\r\n");
    EXPECT_EQ(ReadText(tunnel, 6), "NOOP\r\n");
}

}  // namespace kavrin::net::proxy::testing
