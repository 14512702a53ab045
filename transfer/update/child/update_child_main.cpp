// Business-data updates in processes of their own, for the tests that kill them at random
// moments and at each step of their install (business_updater_test.cpp). Starting a program of this size
// takes longer than an update, so this one is started once and forks a fresh process for every run. In the
// home folder the test prepared, whose halvex.conf names the FTP server, a run fetches and installs every
// group of the server's root folder.
//
//   halvex-update-child HOME BUNDLE ROOT COMMANDS ANSWERS
//
// Each run makes its temporary folders in a folder of its own under this program's
// $HALVEX_TEST_TMP (else the system's temporary folder), which this program removes once the run
// is gone: a killed run never removes its own.
//
// COMMANDS and ANSWERS are pipes the test made, one line each. "run" starts a run and answers
// "started"; while it runs, "kill" kills it with SIGKILL and answers "killed". A run that ends by
// itself answers "ended N" (N: 0 once the files are installed, 1 when the run failed, 2 when it
// did not start). The end of the commands ends the program.
//
// Every rename(3) of a run, the moves of an install among them, is told before it happens as
// "renaming TARGET". "run S" stops the run at its step S, where step 2k-1 comes just before its
// k-th rename and step 2k just after it: it answers "paused" and waits there to be killed. So a
// kill can come at each step of an install, however fast the install and however busy the
// machine.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/folders.h"
#include "platform/testing/harness.h"
#include "platform/ui/view_controller.h"
#include "protocol/pelcor_list_responses.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/business_updater.h"

namespace {

namespace fs = std::filesystem;
namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;

// The steps of a run, in a run's process only: its renames, told to this program over a pipe,
// and the step it stops at (0: none).
struct RunSteps {
    int tell = -1;
    int stopAt = 0;
    std::atomic<int> reached{0};

    void Write(const std::string& line) const {
        // One write of less than a pipe's atomic size: lines of two threads never mix.
        const std::string text = line + "\n";
        if (::write(tell, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(2);
    }
    void Step() {
        if (reached.fetch_add(1) + 1 != stopAt) return;
        Write("paused");
        for (;;) ::pause();
    }
};
RunSteps* runSteps = nullptr;

// The update check's reply for the root: one group per folder, its files in name order.
std::shared_ptr<pelcor::PelcorUpdateCheckResponse> ReplyFor(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root));
    }
    std::sort(files.begin(), files.end());
    auto reply = std::make_shared<pelcor::PelcorUpdateCheckResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    for (const fs::path& file : files) {
        reply->AddFile("/" + file.generic_string(), static_cast<int>(fs::file_size(root / file)),
                       file.begin()->string());
    }
    return reply;
}

int RunUpdate(const fs::path& home, const fs::path& bundle, const fs::path& root) {
    // A virtual clock: the connect's pause for its waiting alert costs no time. The test server
    // needs no pause in the login either.
    platform::AppHarness harness(bundle);
    platform::ScopedFolders folders(home, bundle);
    kavrin::net::ftp::FtpPauses::SetLoginStep(std::chrono::milliseconds(0));
    const auto reply = ReplyFor(root);
    orlen::BusinessUpdateManager::Instance().SetResponse(reply);

    std::vector<int> groups(static_cast<std::size_t>(reply->GroupCount()));
    std::iota(groups.begin(), groups.end(), 0);
    orlen::BusinessUpdater updater;
    std::optional<bool> installed;
    updater.RunEnded().Connect([&](bool done) { installed = done; });
    if (!updater.Run(groups, std::make_shared<platform::ViewController>())) return 2;
    while (!installed || updater.IsRunning()) {
        harness.RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return *installed ? 0 : 1;
}

// One run in a fresh process, which leaves the pipes to this one, tells its steps over `tell`
// and makes its temporary folders in `scratch`.
pid_t StartRun(char** argv, const fs::path& scratch, int commands, int answers, int tell, int stopAt) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(commands);
    ::close(answers);
    static RunSteps steps;
    steps.tell = tell;
    steps.stopAt = stopAt;
    runSteps = &steps;
    ::setenv("HALVEX_TEST_TMP", scratch.c_str(), 1);
    int status = 2;
    try {
        status = RunUpdate(argv[1], argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
    }
    std::cout.flush();
    ::_exit(status);
}

// Reads one command; false at the end of the commands. Waits at most `milliseconds` for one to
// begin (-1: for ever). Unbuffered, so that no command waits in a buffer that poll cannot see.
bool ReadCommand(int commands, std::string& command, int milliseconds) {
    command.clear();
    pollfd input{commands, POLLIN, 0};
    if (::poll(&input, 1, milliseconds) == 0) return true;
    char byte = 0;
    while (::read(commands, &byte, 1) == 1) {
        if (byte == '\n') return true;
        command += byte;
    }
    return false;
}

void Answer(int answers, const std::string& answer) {
    const std::string line = answer + "\n";
    if (::write(answers, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(2);
}

// A fresh folder under `root` for one run's temporary folders; empty when none can be made.
fs::path MakeScratch(const fs::path& root) {
    std::string pattern = (root / "run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Hands the complete lines that have come in on `from` to `answers`, keeping a partial one in
// `pending`; false once `from` has ended.
bool RelayLines(int from, int answers, std::string& pending) {
    char buffer[4096];
    const ssize_t count = ::read(from, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) return true;
    if (count <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(count));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        Answer(answers, pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return true;
}

}  // namespace

// Every rename of this program, the product's and the standard library's, comes here; a run's
// are its steps.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (runSteps) {
        runSteps->Write(std::string("renaming ") + to);
        runSteps->Step();
    }
    const int result = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    const int error = errno;
    if (runSteps) runSteps->Step();
    errno = error;
    return result;
}

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: halvex-update-child HOME BUNDLE ROOT COMMANDS ANSWERS\n";
        return 2;
    }
    const char* testTmp = std::getenv("HALVEX_TEST_TMP");
    const fs::path scratchRoot = testTmp && *testTmp ? fs::path(testTmp) : fs::temp_directory_path();
    const int commands = ::open(argv[4], O_RDONLY | O_CLOEXEC);
    const int answers = ::open(argv[5], O_WRONLY | O_CLOEXEC);
    if (commands < 0 || answers < 0) {
        std::cerr << "cannot open " << argv[4] << " and " << argv[5] << '\n';
        return 2;
    }
    std::string command;
    while (ReadCommand(commands, command, -1)) {
        int stopAt = 0;
        if (command.starts_with("run ")) {
            stopAt = std::atoi(command.c_str() + 4);
        } else if (command != "run") {
            continue;
        }
        const fs::path scratch = MakeScratch(scratchRoot);
        // The run's end of the pipe is its alone: the pipe ends when the run does.
        int steps[2] = {-1, -1};
        const bool piped = ::pipe2(steps, O_CLOEXEC) == 0;
        const pid_t run =
            scratch.empty() || !piped ? -1 : StartRun(argv, scratch, commands, answers, steps[1], stopAt);
        if (piped) ::close(steps[1]);
        Answer(answers, "started");
        // Gone before the answer, which tells the test the run is over.
        const auto removeScratch = [&] {
            std::error_code ignored;
            if (!scratch.empty()) fs::remove_all(scratch, ignored);
        };
        if (run < 0) {
            if (piped) ::close(steps[0]);
            removeScratch();
            Answer(answers, "ended 2");
            continue;
        }
        std::string pending;
        std::string end;
        while (end.empty()) {
            pollfd inputs[2] = {{commands, POLLIN, 0}, {steps[0], POLLIN, 0}};
            if (::poll(inputs, 2, -1) < 0) continue;
            int status = 0;
            if (inputs[1].revents != 0 && !RelayLines(steps[0], answers, pending)) {
                ::waitpid(run, &status, 0);
                end = "ended " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            } else if (inputs[0].revents != 0 && (!ReadCommand(commands, command, 0) || command == "kill")) {
                ::kill(run, SIGKILL);
                ::waitpid(run, &status, 0);
                while (RelayLines(steps[0], answers, pending)) {
                }
                end = "killed";
            }
        }
        ::close(steps[0]);
        removeScratch();
        Answer(answers, end);
    }
    return 0;
}
