// Downloads a 256 MiB file from proftpd on loopback, plain and over TLS, with our engine and
// with curl against the same server, in turns (bench/in_turns.h). Goal: at least 0.9x curl's
// throughput with no more CPU time. Counters: ours_ and peer_MiB_per_s (wall clock) and ours_ and
// peer_cpu_s per download (our process for the engine, the curl child for curl; the server's own
// time is in neither).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/in_turns.h"
#include "platform/base/console.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_ports.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/ftp/ftp_request.h"
#include "transfer/testpeer/peer_process.h"

namespace {

using namespace kavrin::net::ftp;
namespace testpeer = kavrin::net::testpeer;

// Must stay a multiple of the 512 KiB block that Server writes: 512 blocks make exactly this size,
// and EngineDownload compares the bytes received with it.
constexpr std::int64_t kFileSize = 256LL * 1024 * 1024;
constexpr const char* kUser = "tester";
constexpr const char* kPassword = "secret";  // openssl passwd -1 -salt halvex secret
// Belongs to kPassword: the server reads this hash from its passwd file while both clients send
// the plain text, so the two change together.
constexpr const char* kPasswordHash = "$1$halvex$V8/gUHNMnWkrVFzSSDICk1";

std::filesystem::path StreamTestData(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "transfer/stream/testdata" / name;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

// One proftpd for the whole run, plain and explicit TLS on the same port, with the big file.
struct Server {
    // Members are destroyed in reverse order, so the peer goes before the folder that holds its
    // configuration, log and big file.
    platform::TempFolder folder;
    testpeer::ListeningPeer peer;
    std::string error;

    // A missing program or a failed start is kept in `error` instead of thrown. The static in
    // TheServer() then counts as built, and later benchmarks skip with the same text rather than
    // starting the server again.
    Server() {
        const auto program = testpeer::FindProgram("proftpd");
        if (!program) {
            error = "proftpd is not installed (scripts/install-deps)";
            return;
        }
        const auto base = folder.Path();
        const auto root = base / "root";
        std::filesystem::create_directories(root);
        {
            // The inner scope closes the stream, and so flushes the file, before the server
            // starts.
            std::ofstream big(root / "big.bin", std::ios::binary);
            std::mt19937_64 generator(42);
            std::vector<std::uint64_t> block(1 << 16);
            for (std::int64_t written = 0; written < kFileSize;
                 written += static_cast<std::int64_t>(block.size() * sizeof(std::uint64_t))) {
                for (auto& word : block) word = generator();
                big.write(reinterpret_cast<const char*>(block.data()),
                          static_cast<std::streamsize>(block.size() * 8));
            }
        }
        // The fields are name, hash, user id, group id, an empty comment, home and shell. The ids
        // are this process's own, so the logged-in user can read the file, and the home is `root`,
        // which is why both clients can ask for big.bin without a folder.
        WriteText(base / "passwd", std::string(kUser) + ":" + kPasswordHash + ":" +
                                       std::to_string(geteuid()) + ":" + std::to_string(getegid()) +
                                       "::" + root.string() + ":/bin/sh\n");
        WriteText(base / "group", std::string(kUser) + ":x:" + std::to_string(getegid()) + ":\n");
        chmod((base / "passwd").c_str(), 0600);
        chmod((base / "group").c_str(), 0600);
        std::filesystem::copy_file(StreamTestData("localhost.pem"), base / "server.pem");
        std::filesystem::copy_file(StreamTestData("localhost.key"), base / "server.key");
        chmod((base / "server.key").c_str(), 0600);
        const auto config = base / "proftpd.conf";
        try {
            // The callback receives the port, writes the configuration for it and returns the
            // arguments: -n keeps proftpd in the foreground, -c names the configuration file.
            peer = testpeer::StartListeningPeer(
                *program,
                [&](int port) {
                    // AuthOrder limits logins to the two files written above, leaving out the
                    // system's accounts. TLSRequired off with TLSEngine on lets the plain and the
                    // TLS benchmark share one server.
                    std::string text =
                        "ServerType standalone\nDefaultServer on\nPort " + std::to_string(port) +
                        "\nDefaultAddress 127.0.0.1\nSocketBindTight on\nUseIPv6 off\nUseReverseDNS off\n"
                        "WtmpLog off\nTransferLog none\nDelayTable none\n"
                        "ScoreboardFile " +
                        (base / "scoreboard").string() + "\nPidFile " + (base / "proftpd.pid").string() +
                        "\nModulePath /usr/lib/proftpd\nLoadModule mod_tls.c\n"
                        "AuthOrder mod_auth_file.c\nAuthUserFile " +
                        (base / "passwd").string() + "\nAuthGroupFile " + (base / "group").string() +
                        "\nRequireValidShell off\n"
                        "TLSEngine on\nTLSProtocol TLSv1.2 TLSv1.3\nTLSRequired off\nTLSVerifyClient off\n"
                        "TLSRSACertificateFile " +
                        (base / "server.pem").string() + "\nTLSRSACertificateKeyFile " +
                        (base / "server.key").string() + "\n";
                    // Run as root, the passwd line carries user id 0, which proftpd turns away
                    // unless RootLogin is on.
                    if (geteuid() == 0) text += "User root\nGroup root\nRootLogin on\nDefaultRoot ~\n";
                    // Data connections on ports of its own, which a crowded loopback does not take.
                    if (const auto passive = testsupport::TestPassivePorts())
                        text += "PassivePorts " + std::to_string(passive->first) + " " +
                                std::to_string(passive->last) + "\n";
                    WriteText(config, text);
                    return std::vector<std::string>{"-n", "-c", config.string()};
                },
                base / "proftpd.log");
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
};

// Built on the first call, before any turn is timed, and shared by the plain and the TLS
// benchmark.
Server& TheServer() {
    static Server server;
    return server;
}

// A local stream that only counts what the download writes.
class Sink : public LocalStream {
public:
    bool CanRead() const override { return false; }
    bool CanWrite() const override { return true; }
    bool CanSeek() const override { return false; }
    std::int64_t Length() const override { return written_; }
    std::int64_t Position() const override { return written_; }
    void SetPosition(std::int64_t) override {}
    std::size_t Read(std::span<std::uint8_t>) override { return 0; }
    // Drops the bytes and keeps their count, so the engine's side has no disk to wait for, as curl
    // has none with /dev/null.
    void Write(std::span<const std::uint8_t> data) override {
        written_ += static_cast<std::int64_t>(data.size());
    }
    std::int64_t Written() const { return written_; }

private:
    std::int64_t written_ = 0;
};

// Adds user and system time: 1 s 500,000 µs of one and 0.25 s of the other give 1.75. RUSAGE_SELF
// covers all threads of this process, RUSAGE_CHILDREN only children that have ended and been
// waited for.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The engine with the transfer its client builds on, as the client reaches it.
class Engine : public FtpBase {
public:
    using FtpBase::FtpBase;
    using FtpBase::TransferData;
};

// One download of the big file with the engine; the CPU time it took is added to `cpu`.
void EngineDownload(const Server& server, FtpSecurityProtocol security, bench::TurnFigure& cpu) {
    const double before = CpuSeconds(RUSAGE_SELF);
    Engine ftp("127.0.0.1", server.peer.port, security);
    ftp.OpenConnection();
    ftp.SendRequest(FtpRequest(ftp.Encoding(), FtpCommand::User, {kUser}));
    ftp.SendRequest(FtpRequest(ftp.Encoding(), FtpCommand::Pass, {kPassword}));
    // Binary type has to be set before RETR. In ASCII mode the line ends among the random bytes
    // could be converted and the size would no longer match.
    ftp.SendRequest(FtpRequest(ftp.Encoding(), FtpCommand::Type, {"I"}));
    Sink sink;
    ftp.TransferData(TransferDirection::ToClient, FtpRequest(ftp.Encoding(), FtpCommand::Retr, {"big.bin"}),
                     sink);
    ftp.Close();
    // Checked before the figure is added, so a short download leaves no CPU time behind from the
    // failed turn.
    if (sink.Written() != kFileSize) throw bench::TurnFailed("short download");
    cpu.Add(CpuSeconds(RUSAGE_SELF) - before);
}

// One download of the big file by a curl child; the child's CPU time is added to `cpu`.
void CurlDownload(const std::string& curl, const std::string& url, bool tls, bench::TurnFigure& cpu) {
    // Made before the fork, so the child has nothing to allocate and goes straight to execl.
    const std::string ca = StreamTestData("ca.pem").string();
    const double before = CpuSeconds(RUSAGE_CHILDREN);
    const pid_t child = fork();
    if (child == 0) {
        if (tls) {
            execl(curl.c_str(), "curl", "-s", "-o", "/dev/null", "--ssl-reqd", "--cacert", ca.c_str(),
                  url.c_str(), static_cast<char*>(nullptr));
        } else {
            execl(curl.c_str(), "curl", "-s", "-o", "/dev/null", url.c_str(), static_cast<char*>(nullptr));
        }
        // Reached only when execl fails. _exit skips the exit handlers and static destructors,
        // which would otherwise destroy the child's copy of the parent's Server.
        _exit(127);
    }
    int status = 0;
    // The child's time enters RUSAGE_CHILDREN only once it is waited for, so this comes before the
    // second reading.
    waitpid(child, &status, 0);
    // A child ended by a signal fails here as well. The message shows the raw status: exit code
    // 127 appears as 32512, which is 127 * 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw bench::TurnFailed("curl failed (status " + std::to_string(status) + ")");
    cpu.Add(CpuSeconds(RUSAGE_CHILDREN) - before);
}

// Runs once per repetition, so each repetition starts with fresh CPU figures. Missing programs are
// reported before InTurns is reached.
void EngineOverCurl(benchmark::State& state, FtpSecurityProtocol security) {
    Server& server = TheServer();
    if (!server.error.empty()) {
        state.SkipWithError(server.error.c_str());
        return;
    }
    const auto curl = testpeer::FindProgram("curl");
    if (!curl) {
        state.SkipWithError("curl is not installed");
        return;
    }
    // OpenSSL takes its default trusted certificates from the file this variable names, so it is
    // set before the engine's first connection. curl gets the same file through --cacert.
    setenv("SSL_CERT_FILE", StreamTestData("ca.pem").c_str(), 1);
    platform::SetConsoleSink([](std::string_view) {});
    const std::string url = "ftp://" + std::string(kUser) + ":" + kPassword +
                            "@127.0.0.1:" + std::to_string(server.peer.port) + "/big.bin";
    const bool tls = security != FtpSecurityProtocol::None;
    bench::TurnFigure engineCpu;
    bench::TurnFigure curlCpu;
    // Both sides move 256 MiB a turn, so the ratio of rates depends on time alone: 240 MiB/s
    // against curl's 256 gives 0.94, above the goal of 0.9.
    constexpr double kMiB = static_cast<double>(kFileSize) / (1024.0 * 1024.0);
    bench::InTurns(
        state, [&] { EngineDownload(server, security, engineCpu); },
        [&] { CurlDownload(*curl, url, tls, curlCpu); }, bench::Rate{"MiB_per_s", kMiB, kMiB});
    platform::SetConsoleSink({});
    // Each side adds three values in a repetition, one from the turn before the iterations and two
    // from the iterations; the first is dropped and the rest averaged.
    state.counters["ours_cpu_s"] = engineCpu.PerTurn();
    state.counters["peer_cpu_s"] = curlCpu.PerTurn();
}

// Two iterations let each side go first once. With the turn before them and five repetitions, that
// is 15 downloads a side.
HALVEX_BENCHMARK_CAPTURE_IN_TURNS(EngineOverCurl, "BM_EngineDownload/plain", "BM_CurlDownload/plain",
                                  FtpSecurityProtocol::None)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
HALVEX_BENCHMARK_CAPTURE_IN_TURNS(EngineOverCurl, "BM_EngineDownload/tls", "BM_CurlDownload/tls",
                                  FtpSecurityProtocol::Tls1Explicit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
