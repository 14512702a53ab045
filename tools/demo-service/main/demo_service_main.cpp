// halvex-demo-service: the demo service on a loopback port until SIGINT or SIGTERM. It prints
// its address and the demo subscribers (numbers, passwords, SMS login codes) on the console and
// writes its exchange log to the file given; --port-file receives the port it listens on.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/common/atomic_file.h"
#include "foundation/common/date_time.h"
#include "platform/base/clock.h"
#include "tools/demo-service/demo_service.h"
#include "tools/demo-service/demo_subscribers.h"
#include "tools/demo-service/texts.h"

namespace {

using halvex::demo::DemoServiceOptions;
namespace texts = halvex::demo::texts;

struct Arguments {
    DemoServiceOptions options;
    std::filesystem::path portFile;
    std::optional<kavrin::DateTime> startTime;
};

// The real clock moved by a fixed amount: it reads the given start at start-up and runs on, so
// that a scripted session sees the world at the same time of day (halls open) on any run.
class ShiftedClock final : public platform::Clock {
public:
    explicit ShiftedClock(WallTime start) : shift_(start - std::chrono::system_clock::now()) {}
    WallTime Now() const override { return std::chrono::system_clock::now() + shift_; }
    SteadyTime SteadyNow() const override { return std::chrono::steady_clock::now(); }

private:
    std::chrono::system_clock::duration shift_;
};

// The arguments, or what is wrong with them (empty for --help).
struct Parsed {
    std::optional<Arguments> arguments;
    std::string problem;
};

// What an option does with its value: empty when taken, else what is wrong with the value.
using TakeValue = std::string (*)(Arguments&, const std::string&);
struct Option {
    std::string_view name;
    TakeValue take;
};

// An option of the service whose value is taken as it is.
template <auto field>
std::string Keep(Arguments& arguments, const std::string& value) {
    arguments.options.*field = value;
    return {};
}

// Every option takes a value.
constexpr std::array<Option, 7> kOptions = {{
    {"--port",
     [](Arguments& arguments, const std::string& value) -> std::string {
         char* end = nullptr;
         const long port = std::strtol(value.c_str(), &end, 10);
         if (end == value.c_str() || *end != '\0' || port < 0 || port > 65535)
             return std::string(texts::kBadPort) + value;
         arguments.options.port = static_cast<int>(port);
         return {};
     }},
    {"--port-file",
     [](Arguments& arguments, const std::string& value) -> std::string {
         arguments.portFile = value;
         return {};
     }},
    {"--data", Keep<&DemoServiceOptions::dataFolder>},
    {"--ftp-root", Keep<&DemoServiceOptions::ftpRoot>},
    {"--ftp-server", Keep<&DemoServiceOptions::ftpServer>},
    {"--log", Keep<&DemoServiceOptions::logFile>},
    {"--start-time",
     [](Arguments& arguments, const std::string& value) -> std::string {
         arguments.startTime = kavrin::DateTime::TryParse(value);
         if (!arguments.startTime) return std::string(texts::kBadStartTime) + value;
         return {};
     }},
}};

Parsed Parse(int argc, char** argv) {
    Arguments arguments;
    arguments.options.dataFolder = "demo-service-data";
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") return {};
        const auto option = std::find_if(kOptions.begin(), kOptions.end(),
                                         [&](const Option& known) { return known.name == name; });
        if (option == kOptions.end()) return {std::nullopt, std::string(texts::kUnknownOption) + name};
        if (i + 1 >= argc) return {std::nullopt, std::string(texts::kMissingOptionValue) + name};
        std::string problem = option->take(arguments, argv[++i]);
        if (!problem.empty()) return {std::nullopt, std::move(problem)};
    }
    return {std::move(arguments), {}};
}

}  // namespace

int main(int argc, char** argv) {
    Parsed parsed = Parse(argc, argv);
    if (!parsed.arguments && parsed.problem.empty()) {
        std::cout << texts::kUsage << std::endl;
        return 0;
    }
    if (!parsed.arguments) {
        std::cerr << "halvex-demo-service: " << parsed.problem << '\n' << texts::kUsage << std::endl;
        return 2;
    }
    const std::optional<Arguments>& arguments = parsed.arguments;
    // The signals are taken by sigwait below, so every thread the service starts must block them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    if (arguments->startTime) {
        platform::SetCurrentClock(std::make_shared<ShiftedClock>(arguments->startTime->ToTimePoint()));
    }
    try {
        halvex::demo::DemoService service(arguments->options);
        if (!arguments->portFile.empty()) {
            const std::string port = std::to_string(service.Port()) + "\n";
            kavrin::AtomicWriteFile(arguments->portFile.string(), port.data(), port.size());
        }
        std::cout << texts::kConsoleTitle << '\n'
                  << texts::kConsolePort << ' ' << service.Port() << '\n'
                  << texts::kConsoleAddress << ' ' << service.Url() << '\n'
                  << texts::kConsoleSubscribers << '\n';
        for (const auto& subscriber : halvex::demo::kDemoSubscribers) {
            std::cout << "  " << subscriber.number << " / " << subscriber.password << " / "
                      << subscriber.smsCode << "  " << subscriber.name << '\n';
        }
        std::cout.flush();
        int signal = 0;
        sigwait(&signals, &signal);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    std::cout << texts::kConsoleStopping << std::endl;
    return 0;
}
