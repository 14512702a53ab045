#pragma once

#include "platform/runtime/dispatch.h"

namespace application {

// The program's entry: the application loop (the terminal front end) with the delegate named
// "AppDelegate", marker lines in the diary around it, and a diary line for every exception that
// nobody caught. The classes are registered before it runs. Its command line is the platform's
// options, --manual-gps (the device then finds no position of its own) and --help; anything else is refused
// with status 2 before the home is touched, and so is a bundle it cannot start from (BundleObstacle). An
// error that ends the start or the loop (a home that cannot be made) ends it with status 1, and so does a
// home that another client runs on (HomeLock), with one line on standard error before anything is written
// there.
class AppMain {
public:
    AppMain() = delete;

    static int Main(int argc, char** argv);
    static void OnUnhandledException(const platform::UnhandledExceptionInfo& info);
    // After the loop: the program's process-wide objects that hold platform objects go first.
    static void ReleaseProcessObjects();
};

}  // namespace application
