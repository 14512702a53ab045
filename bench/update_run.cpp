// One business-data update run: 20 files of 3.2 MiB (64 MiB in all) in two groups, fetched from
// pyftpdlib on loopback into the staging folder and installed into Documents, beside curl
// fetching the same 20 files from the same server in one process (one session), in turns
// (bench/in_turns.h). Goal: at least 0.9x curl's throughput, so that the app's own overhead in
// staging and installing does not show. The install flushes each file to the device before
// renaming it into place (a crash must not leave an empty catalogue in front of the bundle's),
// which curl does not do, so curl is measured twice: as it is (plain), and with its 20 files
// flushed afterwards (durable), the same work as the update's. In the plain pair curl's files
// are flushed too, outside its time, so that each turn starts with nothing of the other side's
// still to be written. The update's figure runs from the end of the login to the closing alert:
// the connect before it belongs to the user interface (its waiting alert pauses on purpose) and
// is counted apart (connect_s). Counters: ours_ and peer_MiB_per_s (wall clock).
//
// The same with 20 XML data files of about 3.2 MiB (data files the client reads, a list of rows):
// the update reads each one as the catalogues would before it installs it, so curl is followed by
// the same read of each file in this process (parsed, goal: at least 0.9x), and is also measured
// alone (plain), both with their files flushed outside their time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/data_file.h"
#include "bench/in_turns.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/clock.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/runloop/run_loop.h"
#include "platform/runloop/thread.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/view_controller.h"
#include "protocol/pelcor_list_responses.h"
#include "testsupport/test_ports.h"
#include "transfer/testpeer/peer_process.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/business_updater.h"

namespace {

namespace fs = std::filesystem;
namespace testpeer = kavrin::net::testpeer;
using kavrin::pova::orlen::AppSettings;
using kavrin::pova::orlen::BusinessUpdateManager;
using kavrin::pova::orlen::BusinessUpdater;

constexpr int kFiles = 20;
constexpr std::int64_t kFileSize = 64LL * 1024 * 1024 / kFiles;
constexpr const char* kUser = "pova-bench";
constexpr const char* kPassword = "bench-pass";

// The files of a run: raw bytes, or XML data files.
enum class Kind { Bytes, Xml };
// What curl's turn does besides the fetch: its files flushed in its time (durable) or outside it,
// and each read as a data file in its time (parsed).
enum class Peer { Plain, Durable, Parsed };

std::string ServerPath(Kind kind, int index) {
    std::string path = index < kFiles / 2 ? "/catalogue" : "/halls";
    if (kind == Kind::Xml) path += "-xml";
    path += "/data/file";
    path += std::to_string(index);
    path += kind == Kind::Xml ? ".xml" : ".bin";
    return path;
}

// A data file of about kFileSize bytes: a list of four columns with rows of cells of random
// letters, as the client writes its data files.
std::vector<std::uint8_t> DataFile(std::mt19937_64& generator) {
    kavrin::net::NetXmlMessage message;
    for (const char* column : {"code", "name", "description", "note"}) message.AddListColumn(column);
    std::string cell(48, 'a');
    std::size_t size = 0;
    for (int row = 1; size < static_cast<std::size_t>(kFileSize); ++row) {
        for (int column = 0; column < 4; ++column) {
            for (char& letter : cell) letter = static_cast<char>('a' + generator() % 26);
            message.SetListValue(row, column, cell);
        }
        // A row's element and its cells, as the writer lays them out.
        size += 4 * (cell.size() + 24) + 40;
    }
    return message.ToBytes();
}

// One pyftpdlib (the updater tests' server, at full speed) over the 20 files for the whole run.
struct Server {
    platform::TempFolder folder;
    testpeer::ListeningPeer peer;
    std::string error;
    // Of each kind's files, in order.
    std::vector<std::int64_t> sizes[2];

    const std::vector<std::int64_t>& SizesOf(Kind kind) const { return sizes[kind == Kind::Xml ? 1 : 0]; }

    Server() {
        if (std::system("/usr/bin/python3 -c 'import pyftpdlib' >/dev/null 2>&1") != 0) {
            error = "python3-pyftpdlib is not installed (scripts/install-deps)";
            return;
        }
        const fs::path root = folder.Path() / "root";
        std::mt19937_64 generator(27);
        std::vector<std::uint64_t> block(static_cast<std::size_t>((kFileSize + 7) / 8));
        for (int i = 0; i < kFiles; ++i) {
            const fs::path path = root / ServerPath(Kind::Bytes, i).substr(1);
            fs::create_directories(path.parent_path());
            for (auto& word : block) word = generator();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(kFileSize));
            sizes[0].push_back(kFileSize);
        }
        for (int i = 0; i < kFiles; ++i) {
            const fs::path path = root / ServerPath(Kind::Xml, i).substr(1);
            fs::create_directories(path.parent_path());
            const std::vector<std::uint8_t> bytes = DataFile(generator);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            sizes[1].push_back(static_cast<std::int64_t>(bytes.size()));
        }
        try {
            peer = testpeer::StartListeningPeer(
                "/usr/bin/python3",
                [&](int port) {
                    std::vector<std::string> arguments{HALVEX_SOURCE_DIR
                                                       "/transfer/update/testdata/update_ftpd.py",
                                                       "--port",
                                                       std::to_string(port),
                                                       "--root",
                                                       root.string(),
                                                       "--user",
                                                       kUser,
                                                       "--password",
                                                       kPassword};
                    // Ports of its own for the data connections: where the system picks them,
                    // a loopback crowded by other processes left it none now and then.
                    const auto passive = testsupport::PassivePortArguments();
                    arguments.insert(arguments.end(), passive.begin(), passive.end());
                    return arguments;
                },
                folder.Path() / "pyftpd.log");
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
};

Server& TheServer() {
    static Server server;
    return server;
}

// The update's run beside curl's fetch in turns. With `durable`, curl's 20 files are then
// flushed to the device, as the update's install does before it renames a file into place: the
// same work, disk included. Without, they are flushed all the same, with curl's clock paused:
// left to the kernel, their write-back went on in the update's turn that followed (whose
// flushes waited for it), and curl's next turn truncated files still in the page cache, while
// every update replaces files on the device and frees their blocks.
void UpdateOverCurl(benchmark::State& state, Kind kind, Peer peerTurn) {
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
    // The application's surroundings: a home folder, the main run loop and a virtual clock, so
    // that the waiting alert's pause costs no time.
    platform::TempFolder home;
    platform::ScopedFolders folders(home.Path(), HALVEX_SOURCE_DIR "/resources");
    auto clock = std::make_shared<platform::VirtualClock>(std::chrono::system_clock::now());
    platform::ScopedClock scopedClock(clock);
    platform::ScopedMainRunLoop loop;
    loop.Loop().UseVirtualClock(clock);
    platform::SetConsoleSink([](std::string_view) {});
    std::ofstream(home.Path() / "halvex.conf")
        << "ftp_server = 127.0.0.1:" << server.peer.port << "\nftp_user = " << kUser
        << "\nftp_password = " << kPassword << "\n";
    AppSettings::Reset();

    platform::TempFolder out;
    const std::string base =
        "ftp://" + std::string(kUser) + ":" + kPassword + "@127.0.0.1:" + std::to_string(server.peer.port);
    // Active mode: curl 7.88 stalls for a second on a good share of the passive transfers that
    // reuse a control connection (its data connection waits out an idle poll); its active
    // transfers do not, and the data path on loopback is the same.
    const std::vector<std::int64_t>& sizes = server.SizesOf(kind);
    std::int64_t totalBytes = 0;
    for (const std::int64_t size : sizes) totalBytes += size;
    const auto fetched = [&](int i) { return out.Path() / ServerPath(kind, i).substr(1); };
    std::vector<std::string> arguments{"curl", "-s", "--create-dirs", "--ftp-port", "127.0.0.1"};
    for (int i = 0; i < kFiles; ++i) {
        arguments.push_back("-o");
        arguments.push_back(fetched(i).string());
        arguments.push_back(base + ServerPath(kind, i));
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    auto owner = std::make_shared<platform::ViewController>();
    bench::TurnFigure connect;
    {
        BusinessUpdater updater;
        bool ended = false;
        bool installed = false;
        updater.RunEnded().Connect([&](bool ok) {
            ended = true;
            installed = ok;
        });
        auto update = [&](bench::TurnTimer& timer) {
            timer.PauseTiming();
            auto reply = std::make_shared<kavrin::pova::pelcor::PelcorUpdateCheckResponse>();
            reply->SetResult(kavrin::pova::pelcor::PelcorResultCode::Success);
            for (int i = 0; i < kFiles; ++i)
                reply->AddFile(ServerPath(kind, i), static_cast<std::int32_t>(sizes[i]),
                               i < kFiles / 2 ? "c" : "h");
            BusinessUpdateManager::Instance().SetResponse(reply);
            ended = false;
            const auto started = std::chrono::steady_clock::now();
            if (!updater.Run({0, 1}, owner)) throw bench::TurnFailed("the update did not start");
            connect.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            timer.ResumeTiming();
            loop.Loop().WaitUntil([&] { return ended; });
            timer.PauseTiming();
            loop.Loop().WaitUntil([&] { return !updater.IsRunning(); });
            platform::AlertView::Reset();
            if (!installed || updater.DoneBytes() != totalBytes)
                throw bench::TurnFailed("the update failed after " + std::to_string(updater.DoneBytes()) +
                                        " of " + std::to_string(totalBytes) + " bytes");
        };
        auto fetch = [&](bench::TurnTimer& timer) {
            const pid_t child = fork();
            if (child == 0) {
                execv(curl->c_str(), argv.data());
                _exit(127);
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                throw bench::TurnFailed("curl failed (status " + std::to_string(status) + ")");
            if (peerTurn == Peer::Parsed) {
                for (int i = 0; i < kFiles; ++i) {
                    try {
                        benchmark::DoNotOptimize(kavrin::pova::orlen::ReadDataFileAt(fetched(i).string()));
                    } catch (const std::exception& error) {
                        throw bench::TurnFailed(std::string("the read failed: ") + error.what());
                    }
                }
            }
            if (peerTurn != Peer::Durable) timer.PauseTiming();
            for (int i = 0; i < kFiles; ++i) {
                const int fd = ::open(fetched(i).c_str(), O_RDONLY | O_CLOEXEC);
                const bool flushed = fd >= 0 && ::fsync(fd) == 0;
                if (fd >= 0) ::close(fd);
                if (!flushed) throw bench::TurnFailed("flush failed");
            }
        };
        const double kMiB = static_cast<double>(totalBytes) / (1024.0 * 1024.0);
        bench::InTurns(state, update, fetch, bench::Rate{"MiB_per_s", kMiB, kMiB});
    }
    platform::Thread::JoinAll();
    platform::SetConsoleSink({});
    BusinessUpdateManager::Reset();
    AppSettings::Reset();
    state.counters["connect_s"] = connect.PerTurn();
}

HALVEX_BENCHMARK_CAPTURE_IN_TURNS(UpdateOverCurl, "BM_UpdateRun", "BM_CurlFetch/plain", Kind::Bytes,
                                  Peer::Plain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
HALVEX_BENCHMARK_CAPTURE_IN_TURNS(UpdateOverCurl, "BM_UpdateRun", "BM_CurlFetch/durable", Kind::Bytes,
                                  Peer::Durable)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
HALVEX_BENCHMARK_CAPTURE_IN_TURNS(UpdateOverCurl, "BM_UpdateRun/xml", "BM_CurlFetch/xml_parsed", Kind::Xml,
                                  Peer::Parsed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
HALVEX_BENCHMARK_CAPTURE_IN_TURNS(UpdateOverCurl, "BM_UpdateRun/xml", "BM_CurlFetch/xml_plain", Kind::Xml,
                                  Peer::Plain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
