#include "app/app_main.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_delegate.h"
#include "app/bundle_check.h"
#include "app/home_lock.h"
#include "app/texts.h"
#include "appdata/service_request_packet.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/platform_options.h"
#include "platform/base/printable_text.h"
#include "platform/console/terminal.h"
#include "platform/location/location.h"
#include "platform/ui/application.h"
#include "screens/widgets/screen_log.h"
#include "uitoolkit/kvn_location_manager.h"

namespace application {

namespace {

// Without it the device finds its position on its own, as a phone with location services on.
constexpr std::string_view kManualGpsOption = "--manual-gps";
// How long the device takes to find its position.
constexpr double kOwnPositionSeconds = 1.0;

// --help and arguments the program does not take end it at once, before anything is made:
// the exit status then, or none to go on.
std::optional<int> AnswerCommandLine(const platform::PlatformOptions& options) {
    // After the program's name.
    const auto arguments = std::span(options.rest).subspan(options.rest.empty() ? 0 : 1);
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << app_texts::kUsage << std::endl;
            return 0;
        }
    }
    std::vector<std::string> refused;
    std::ranges::copy_if(arguments, std::back_inserter(refused),
                         [](const std::string& argument) { return argument != kManualGpsOption; });
    std::string problem;
    if (!options.missingFolder.empty()) {
        problem = std::string(app_texts::kMissingFolder) + options.missingFolder;
    } else if (!refused.empty()) {
        const std::string& first = refused.front();
        problem =
            std::string(first.starts_with('-') ? app_texts::kUnknownOption : app_texts::kUnexpectedArgument) +
            first;
    } else {
        return std::nullopt;
    }
    std::cerr << "halvex: " << problem << '\n' << app_texts::kSeeUsage << std::endl;
    return 2;
}

// Once the loop has ended, nothing the start-up traffic still waits for is of use: its exchanges
// are cut short, so that it ends at once, and it is waited for, so that none of its threads
// touches what the end of the process destroys (the update manager, the protocol's tables, the
// main run loop).
void EndStartupTraffic() {
    kavrin::pova::orlen::ServiceRequestPacket::CancelAll();
    AppDelegate::WaitForStartupTraffic();
}

}  // namespace

void AppMain::OnUnhandledException(const platform::UnhandledExceptionInfo&) {
    screen_log::Error(app_texts::kUnhandledLine);
}

// The program's own process-wide objects go while the platform they use still stands: left to
// the end of the process they would be destroyed after the platform's state (the location
// manager after the device's list of managers it takes itself out of).
void AppMain::ReleaseProcessObjects() {
    kavrin::pova::common::KVNLocationManager::Reset();
}

int AppMain::Main(int argc, char** argv) {
    const platform::PlatformOptions options = platform::PlatformOptions::Parse(argc, argv);
    if (const std::optional<int> status = AnswerCommandLine(options)) return *status;
    // Before the home is made or locked: a wrong --bundle is a mistyped option.
    if (const std::string obstacle = BundleObstacle(options.bundle.value_or(platform::Folders::Bundle()));
        !obstacle.empty()) {
        std::cerr << "halvex: " << obstacle << std::endl;
        return 2;
    }
    if (std::ranges::find(options.rest, kManualGpsOption) == options.rest.end()) {
        platform::DeviceLocation::FindPositionOnItsOwn(
            kOwnPositionSeconds, {kavrin::pova::common::KVNLocationManager::kDefaultLatitude,
                                  kavrin::pova::common::KVNLocationManager::kDefaultLongitude});
    }
    platform::ScopedConnection handler = platform::UnhandledExceptionEvent().Connect(&OnUnhandledException);
    int status = 0;
    // Held to the end, whatever ends the run.
    std::optional<HomeLock> lock;
    try {
        // The diary lives in the home folder that the options name.
        options.Apply();
        platform::Folders::EnsureCreated();
        // Before the first line of the diary, and before the start finishes or undoes an update.
        lock.emplace(platform::Folders::Home());
        if (lock->InUse()) {
            std::cerr << "halvex: " << app_texts::kHomeInUse
                      << platform::PrintableText(platform::Folders::Home().string()) << std::endl;
            return 1;
        }
        if (!lock->Problem().empty()) {
            std::cerr << "halvex: " << platform::kWarningMark << app_texts::kHomeNotLocked
                      << platform::PrintableText(lock->Problem()) << std::endl;
        }
        screen_log::Error(app_texts::kLoopStartLine);
        status = platform::console::RunTerminal(argc, argv, "AppDelegate");
        EndStartupTraffic();
        screen_log::Error(app_texts::kLoopEndLine);
    } catch (const std::exception& error) {
        screen_log::Write(std::string(app_texts::kEscapedLogPrefix) + error.what());
        // The message may name a path or carry a reply's text: it must not steer the terminal.
        std::cout << app_texts::kEscapedConsolePrefix << platform::PrintableText(error.what()) << std::endl;
        status = 1;
        EndStartupTraffic();
    }
    ReleaseProcessObjects();
    return status;
}

}  // namespace application
