#include "app/app_main.h"

#include <exception>
#include <iostream>

#include "app/app_delegate.h"
#include "app/texts.h"
#include "platform/base/folders.h"
#include "platform/console/terminal.h"
#include "platform/ui/application.h"
#include "screens/widgets/screen_log.h"
#include "uitoolkit/kvn_location_manager.h"

namespace application {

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
    platform::ScopedConnection handler = platform::UnhandledExceptionEvent().Connect(&OnUnhandledException);
    int status = 0;
    try {
        // The diary lives in the home folder that the options name.
        platform::Application::ApplyPlatformOptions(argc, argv);
        platform::Folders::EnsureCreated();
        screen_log::Error(app_texts::kLoopStartLine);
        status = platform::console::RunTerminal(argc, argv, "AppDelegate");
        AppDelegate::WaitForStartupTraffic();
        screen_log::Error(app_texts::kLoopEndLine);
    } catch (const std::exception& error) {
        screen_log::Write(std::string(app_texts::kEscapedLogPrefix) + error.what());
        std::cout << app_texts::kEscapedConsolePrefix << error.what() << std::endl;
    }
    ReleaseProcessObjects();
    return status;
}

}  // namespace application
