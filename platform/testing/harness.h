#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"

namespace platform {

// Everything a test of the program needs around it: a virtual clock that moves only through
// Advance, a fresh main run loop on the test thread, a temporary home folder with the given
// bundle, captured console lines, the simulated device (position, SMS, network) as new; and,
// at the end, the threads joined and the application, its windows and alerts gone.
class AppHarness {
public:
    explicit AppHarness(std::filesystem::path bundle);
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Starts the application with the registered delegate and runs until idle.
    Application& Start(const std::string& delegateClassName);
    void RunUntilIdle() { loop_.Loop().RunUntilIdle(); }
    void Advance(double seconds) { loop_.Loop().Advance(seconds); }
    VirtualClock& Clock() { return *clock_; }
    RunLoop& Loop() { return loop_.Loop(); }
    std::string Console() const { return console_.Text(); }
    const std::filesystem::path& Home() const { return home_.Path(); }

    // 2026-12-15 08:00 UTC: where every test's clock starts.
    static Clock::WallTime StartTime();
    // Location services on with no position, the SMS record empty and texts possible, every
    // network target reachable.
    static void ResetDevice();

private:
    std::shared_ptr<VirtualClock> clock_;
    ScopedClock scopedClock_;
    ScopedMainRunLoop loop_;
    TempFolder home_;
    ScopedFolders folders_;
    ConsoleCapture console_;
};

}  // namespace platform
