#pragma once

// Test support of the engine's tests only: a scripted FTP server of the test's own for what no
// real server does on purpose, and the real servers (pyftpdlib, proftpd) with configurations of
// our own on ephemeral loopback ports. Not part of the library's interface.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/console.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"
#include "testsupport/test_ports.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/ftp/ftp_request.h"
#include "transfer/stream/tcp_connection.h"
#include "transfer/stream/tcp_listener.h"
#include "transfer/testpeer/gtest_peer.h"
#include "transfer/testpeer/peer_process.h"

namespace kavrin::net::ftp::testing {

using namespace std::chrono_literals;

// Milliseconds of the steady clock since the given point.
inline long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

inline std::filesystem::path StreamTestData(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "transfer/stream/testdata" / name;
}

inline std::filesystem::path PeerScript(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "transfer/ftp/testdata/peers" / name;
}

inline std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed = 7) {
    std::mt19937 generator(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

using testsupport::ReadBytes;
using testsupport::WriteFile;

// The engine with what its client builds on (transfers, hashes, the state they leave) open to
// the tests that drive the engine alone.
class TestEngine : public FtpBase {
public:
    using FtpBase::AcceptedCertificate;
    using FtpBase::ComputeHash;
    using FtpBase::FtpBase;
    using FtpBase::GetServerHash;
    using FtpBase::IsInterrupted;
    using FtpBase::LastActivePort;
    using FtpBase::TransferData;
    using FtpBase::TransferText;
};

// Short fixed pauses and quiet diagnostics for one test.
class EngineTestEnvironment {
public:
    EngineTestEnvironment() {
        FtpPauses::SetUnawaitedCommand(50ms);
        FtpPauses::SetLoginStep(10ms);
        // Certificates of the test's own root are trusted, and only those.
        setenv("SSL_CERT_FILE", StreamTestData("ca.pem").c_str(), 1);
        setenv("SSL_CERT_DIR", StreamTestData("no-such-folder").c_str(), 1);
    }
    ~EngineTestEnvironment() { FtpPauses::Reset(); }

private:
    platform::ConsoleCapture console_;
};

// Logs in the way the client does: USER, PASS when asked, binary type.
inline void Login(FtpBase& ftp, const std::string& user, const std::string& password) {
    ftp.SendRequest(FtpRequest(ftp.Encoding(), FtpCommand::User, {user}));
    if (ftp.LastResponse().Code() != FtpResponseCode::UserLoggedIn) {
        ftp.SendRequest(FtpRequest(ftp.Encoding(), FtpCommand::Pass, {password}));
        ASSERT_EQ(ftp.LastResponse().Code(), FtpResponseCode::UserLoggedIn) << ftp.LastResponse().RawText();
    }
    ftp.SendRequest(FtpRequest(ftp.Encoding(), FtpCommand::Type, {"I"}));
}

// Sets the active port range in the order the range checks allow.
inline void SetActivePortRange(FtpBase& ftp, int minimum, int maximum) {
    if (minimum > ftp.ActivePortRangeMax()) {
        ftp.SetActivePortRangeMax(maximum);
        ftp.SetActivePortRangeMin(minimum);
    } else {
        ftp.SetActivePortRangeMin(minimum);
        ftp.SetActivePortRangeMax(maximum);
    }
}

// A first port of `count` consecutive loopback ports that were all free a moment ago.
inline int FreePortRange(int count) {
    if (testsupport::PortSlice* slice = testsupport::ProcessSlice()) {
        if (const int base = slice->NextFreeRun(count)) return base;
    }
    std::mt19937 generator(static_cast<unsigned>(getpid()) * 7919u + static_cast<unsigned>(time(nullptr)));
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Below the system's ephemeral ports, which outgoing connections leave in TIME_WAIT.
        const int base = 20000 + static_cast<int>(generator() % 12000);
        try {
            std::vector<std::unique_ptr<stream::TcpListener>> probes;
            for (int i = 0; i < count; ++i)
                probes.push_back(std::make_unique<stream::TcpListener>("127.0.0.1", base + i));
            return base;
        } catch (const std::exception&) {
            // A port of the range is taken: the next attempt picks another base.
        }
    }
    throw std::runtime_error("no free range of loopback ports");
}

// ---- A scripted server ----

// Plays a script of the test's own against the one client that connects: reads command lines
// (recording them), answers with exact bytes, opens passive data ports, falls silent or drops
// the connection. Failures of the script are collected for Finish().
class ScriptedFtpServer {
public:
    class Session {
    public:
        explicit Session(ScriptedFtpServer& server, stream::TcpConnectionPtr control)
            : server_(server), control_(std::move(control)) {}

        stream::TcpConnection& Control() { return *control_; }
        void Send(std::string_view bytes) { control_->Write(bytes); }
        void Reply(std::string_view line) { Send(std::string(line) + "\r\n"); }

        // The next command line, without its line end.
        std::string ReadCommand() {
            std::string line;
            std::uint8_t byte;
            for (;;) {
                if (control_->Read(std::span<std::uint8_t>(&byte, 1)) == 0) {
                    throw std::runtime_error("the client closed the control connection");
                }
                if (byte == '\n') break;
                if (byte != '\r') line.push_back(static_cast<char>(byte));
            }
            server_.Record(line);
            return line;
        }
        // Reads a command and checks its start.
        std::string Expect(const std::string& prefix) {
            std::string line = ReadCommand();
            if (line.rfind(prefix, 0) != 0) throw std::runtime_error("expected " + prefix + ", got " + line);
            return line;
        }

        // Listens for one passive data connection and returns the 227 reply naming it with
        // the given address numbers.
        std::string OpenPassive(const std::string& shownAddress = "127,0,0,1") {
            passive_ = std::make_unique<stream::TcpListener>("127.0.0.1", testsupport::TestListenPort());
            const int port = passive_->Port();
            return "227 Entering Passive Mode (" + shownAddress + "," + std::to_string(port / 256) + "," +
                   std::to_string(port % 256) + ").";
        }
        stream::TcpConnectionPtr AcceptData() {
            auto connection = passive_->Accept(5000ms);
            connection->SetReceiveTimeout(5000ms);
            return connection;
        }
        int PassivePort() const { return passive_->Port(); }

        // Answers the login of Login() above.
        void AcceptLogin() {
            Expect("USER");
            Reply("331 Password required");
            Expect("PASS");
            Reply("230 Logged in");
            Expect("TYPE");
            Reply("200 Type set");
        }

    private:
        ScriptedFtpServer& server_;
        stream::TcpConnectionPtr control_;
        std::unique_ptr<stream::TcpListener> passive_;
    };

    using Script = std::function<void(Session& session)>;

    explicit ScriptedFtpServer(Script script)
        : listener_("127.0.0.1", testsupport::TestListenPort()),
          script_(std::move(script)),
          thread_([this] { Play(); }) {}
    ~ScriptedFtpServer() {
        listener_.Stop();
        {
            std::lock_guard lock(mutex_);
            if (control_) control_->Shutdown();
        }
        if (thread_.joinable()) thread_.join();
    }

    int Port() const { return listener_.Port(); }
    // Waits for the script's end; the failure text, empty when it ran through.
    std::string Finish() {
        if (thread_.joinable()) thread_.join();
        std::lock_guard lock(mutex_);
        return failure_;
    }
    std::vector<std::string> Commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    void Record(const std::string& line) {
        std::lock_guard lock(mutex_);
        commands_.push_back(line);
    }
    void Play() {
        try {
            auto control = listener_.Accept(10000ms);
            control->SetReceiveTimeout(10000ms);
            {
                std::lock_guard lock(mutex_);
                control_ = control;
            }
            Session session(*this, control);
            script_(session);
            control->Shutdown();
        } catch (const std::exception& error) {
            std::lock_guard lock(mutex_);
            failure_ = error.what();
        }
    }

    stream::TcpListener listener_;
    Script script_;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::string failure_;
    stream::TcpConnectionPtr control_;
    std::thread thread_;
};

// ---- Real servers ----

inline constexpr const char* kUser = "tester";
inline constexpr const char* kPassword = "secret";

// A server program on a free loopback port with a home folder that is the FTP root.
struct RunningFtpPeer {
    platform::TempFolder folder;
    std::filesystem::path root;
    testpeer::ListeningPeer peer;
    int Port() const { return peer.port; }
};

struct PyftpdOptions {
    bool tls = false;
    std::string certificate = "localhost";  // transfer/stream/testdata/<name>.pem and .key
    std::string masquerade;                 // address named in passive replies
};

inline bool PythonHasPyftpdlib(const std::filesystem::path& python) {
    const std::string command = python.string() + " -c 'import pyftpdlib, OpenSSL' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline std::unique_ptr<RunningFtpPeer> StartPyftpd(const std::filesystem::path& python,
                                                   const PyftpdOptions& options = {}) {
    auto server = std::make_unique<RunningFtpPeer>();
    server->root = server->folder.Path() / "root";
    std::filesystem::create_directories(server->root);
    server->peer = testpeer::StartListeningPeer(
        python,
        [&](int port) {
            std::vector<std::string> arguments{PeerScript("pyftpd_peer.py").string(),
                                               "--port",
                                               std::to_string(port),
                                               "--root",
                                               server->root.string(),
                                               "--user",
                                               kUser,
                                               "--password",
                                               kPassword};
            if (options.tls) {
                arguments.insert(arguments.end(),
                                 {"--certificate", StreamTestData(options.certificate + ".pem").string(),
                                  "--key", StreamTestData(options.certificate + ".key").string()});
            }
            if (!options.masquerade.empty())
                arguments.insert(arguments.end(), {"--masquerade", options.masquerade});
            const auto passive = testsupport::PassivePortArguments();
            arguments.insert(arguments.end(), passive.begin(), passive.end());
            return arguments;
        },
        server->folder.Path() / "pyftpd.log");
    return server;
}

enum class ProftpdTls { None, Explicit, Implicit };

// proftpd in the foreground with a configuration of our own: one user from a password file
// (password kPassword), MODE Z, the digest commands and optionally TLS (explicit or implicit,
// with its default demand that data connections resume the control connection's session).
inline std::unique_ptr<RunningFtpPeer> StartProftpd(const std::filesystem::path& program,
                                                    ProftpdTls tls = ProftpdTls::None) {
    auto server = std::make_unique<RunningFtpPeer>();
    const auto base = server->folder.Path();
    server->root = base / "root";
    std::filesystem::create_directories(server->root);
    const bool root = geteuid() == 0;
    const std::string uid = std::to_string(geteuid());
    const std::string gid = std::to_string(getegid());
    // openssl passwd -1 -salt halvex secret
    WriteFile(base / "passwd", std::string(kUser) + ":$1$halvex$V8/gUHNMnWkrVFzSSDICk1:" + uid + ":" + gid +
                                   "::" + server->root.string() + ":/bin/sh\n");
    WriteFile(base / "group", std::string(kUser) + ":x:" + gid + ":\n");
    chmod((base / "passwd").c_str(), 0600);
    chmod((base / "group").c_str(), 0600);
    if (tls != ProftpdTls::None) {
        std::filesystem::copy_file(StreamTestData("localhost.pem"), base / "server.pem");
        std::filesystem::copy_file(StreamTestData("localhost.key"), base / "server.key");
        chmod((base / "server.key").c_str(), 0600);
    }
    const auto config = base / "proftpd.conf";
    server->peer = testpeer::StartListeningPeer(
        program,
        [&](int port) {
            std::string text =
                "ServerType standalone\nServerName \"halvex test\"\nDefaultServer on\n"
                "Port " +
                std::to_string(port) +
                "\nDefaultAddress 127.0.0.1\nSocketBindTight on\n"
                "UseIPv6 off\nUseReverseDNS off\nWtmpLog off\nTransferLog none\nDelayTable none\n"
                "ScoreboardFile " +
                (base / "scoreboard").string() +
                "\n"
                "PidFile " +
                (base / "proftpd.pid").string() +
                "\n"
                "ModulePath /usr/lib/proftpd\nLoadModule mod_deflate.c\nLoadModule mod_digest.c\n"
                "AuthOrder mod_auth_file.c\nAuthUserFile " +
                (base / "passwd").string() +
                "\n"
                "AuthGroupFile " +
                (base / "group").string() +
                "\nRequireValidShell off\n"
                "AllowOverwrite on\nAllowStoreRestart on\nAllowRetrieveRestart on\n"
                "DeflateEngine on\nDigestEngine on\n";
            if (const auto passive = testsupport::TestPassivePorts())
                text += "PassivePorts " + std::to_string(passive->first) + " " +
                        std::to_string(passive->last) + "\n";
            // Running as root the session is locked into the root folder; otherwise it starts
            // there as the user's home. As root, RootRevoke off lets an active-mode data
            // connection come from the port below the server's own (RFC 959's L-1), which the run
            // of two below keeps free for it; otherwise the server binds it to a port the system
            // picks, of which a crowded loopback may have none.
            if (root) text += "User root\nGroup root\nRootLogin on\nRootRevoke off\nDefaultRoot ~\n";
            if (tls != ProftpdTls::None) {
                text +=
                    "LoadModule mod_tls.c\nTLSEngine on\nTLSProtocol TLSv1.2 TLSv1.3\n"
                    "TLSRSACertificateFile " +
                    (base / "server.pem").string() +
                    "\n"
                    "TLSRSACertificateKeyFile " +
                    (base / "server.key").string() +
                    "\n"
                    "TLSVerifyClient off\nTLSRequired on\nTLSLog " +
                    (base / "tls.log").string() + "\n";
                if (tls == ProftpdTls::Implicit) text += "TLSOptions UseImplicitSSL\n";
            }
            WriteFile(config, text);
            return std::vector<std::string>{"-n", "-c", config.string()};
        },
        base / "proftpd.log",
        [] {
            const int below = testsupport::TestPort(testsupport::PortUse::AnyBind, 2);
            return below != 0 ? below + 1 : testpeer::FreeLoopbackPort();
        });
    return server;
}

}  // namespace kavrin::net::ftp::testing
