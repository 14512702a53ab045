// Cold start of halvex to its first printed screen, with the sample bundle and the demo service
// on loopback, beside the same client's process that only loads the bundle's catalogues and
// exits (halvex-load-only), in turns (bench/in_turns.h): the ratio shows what the screens add.
// Goal: the first screen within 150 ms, and within 1.5x of the load-only run.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/in_turns.h"
#include "platform/base/temp_folder.h"
#include "tools/demo-service/demo_service.h"

extern char** environ;

namespace {

struct World {
    World() {
        halvex::demo::DemoServiceOptions options;
        options.dataFolder = folder.Path() / "demo-data";
        options.ftpRoot = folder.Path() / "no-updates";
        std::filesystem::create_directories(options.ftpRoot);
        service = std::make_unique<halvex::demo::DemoService>(options);
    }
    // A fresh home naming the service: every run is a first start.
    std::string FreshHome() {
        const auto home = folder.Path() / ("home-" + std::to_string(runs++));
        std::filesystem::create_directories(home);
        std::ofstream(home / "halvex.conf") << "service_url = " << service->Url() << "\n";
        return home.string();
    }

    platform::TempFolder folder;
    std::unique_ptr<halvex::demo::DemoService> service;
    int runs = 0;
};

World& TheWorld() {
    static World world;
    return world;
}

struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
};

Child Spawn(const char* program, const std::string& home) {
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<std::string> words = {program, "--home", home, "--bundle", HALVEX_BENCH_BUNDLE};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, program, &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error(std::string("cannot start ") + program);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    child.in = input[1];
    child.out = output[0];
    return child;
}

int Finish(Child& child) {
    if (child.in >= 0) close(child.in);
    char buffer[4096];
    while (read(child.out, buffer, sizeof buffer) > 0) {
    }
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return status;
}

// From the start of halvex to its first screen; the quit after it is no part of the time.
void ColdStartToFirstScreen(benchmark::State& state, bench::TurnTimer& timer) {
    timer.PauseTiming();
    const std::string home = TheWorld().FreshHome();
    timer.ResumeTiming();
    Child child = Spawn(HALVEX_BENCH_HALVEX, home);
    std::string seen;
    char buffer[4096];
    while (seen.find("\n---\n") == std::string::npos) {
        const ssize_t got = read(child.out, buffer, sizeof buffer);
        if (got <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    timer.PauseTiming();
    if (write(child.in, "quit\n", 5) != 5) state.SkipWithError("halvex takes no input");
    if (Finish(child) != 0 || seen.find("首页") == std::string::npos) state.SkipWithError("no home screen");
}

void LoadOnly(benchmark::State& state, bench::TurnTimer& timer) {
    timer.PauseTiming();
    const std::string home = TheWorld().FreshHome();
    timer.ResumeTiming();
    Child child = Spawn(HALVEX_BENCH_LOAD_ONLY, home);
    const int status = Finish(child);
    timer.PauseTiming();
    if (status != 0) state.SkipWithError("the load-only run failed");
}

void StartOverLoadOnly(benchmark::State& state) {
    bench::InTurns(
        state, [&](bench::TurnTimer& timer) { ColdStartToFirstScreen(state, timer); },
        [&](bench::TurnTimer& timer) { LoadOnly(state, timer); });
}
HALVEX_BENCHMARK_IN_TURNS(StartOverLoadOnly, "BM_ColdStartToFirstScreen", "BM_LoadOnly")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

}  // namespace
