// Cold start of halvex to its first printed screen, with the sample bundle and the demo service
// on loopback, beside the same client's process that only loads the bundle's catalogues and
// exits (halvex-load-only): the ratio shows what the screens add.
// Goal: the first screen within 150 ms, and within 1.5x of the load-only run.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/temp_folder.h"
#include "tools/demo-service/demo_service.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct World {
    World() {
        halvex::demo::DemoServiceOptions options;
        options.dataFolder = folder.Path() / "demo-data";
        options.ftpRoot = folder.Path() / "no-updates";
        std::filesystem::create_directories(options.ftpRoot);
        service = std::make_unique<halvex::demo::DemoService>(options);
    }
    // A fresh home naming the service: every run is a first start.
    std::string FreshHome(int run) {
        const auto home = folder.Path() / ("home-" + std::to_string(run));
        std::filesystem::create_directories(home);
        std::ofstream(home / "halvex.conf") << "service_url = " << service->Url() << "\n";
        return home.string();
    }

    platform::TempFolder folder;
    std::unique_ptr<halvex::demo::DemoService> service;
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

void BM_ColdStartToFirstScreen(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        const std::string home = TheWorld().FreshHome(run++);
        const auto start = Clock::now();
        Child child = Spawn(HALVEX_BENCH_HALVEX, home);
        std::string seen;
        char buffer[4096];
        while (seen.find("\n---\n") == std::string::npos) {
            const ssize_t got = read(child.out, buffer, sizeof buffer);
            if (got <= 0) break;
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        if (write(child.in, "quit\n", 5) != 5) state.SkipWithError("halvex takes no input");
        if (Finish(child) != 0 || seen.find("首页") == std::string::npos)
            state.SkipWithError("no home screen");
    }
}
BENCHMARK(BM_ColdStartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LoadOnly(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        const std::string home = TheWorld().FreshHome(1000 + run++);
        const auto start = Clock::now();
        Child child = Spawn(HALVEX_BENCH_LOAD_ONLY, home);
        const int status = Finish(child);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (status != 0) state.SkipWithError("the load-only run failed");
    }
}
BENCHMARK(BM_LoadOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
