#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/dispatch.h"
#include "platform/runtime/signal.h"
#include "platform/ui/window.h"

namespace platform {

class Application;

// The program's application delegate: created by the platform from its registered name.
class ApplicationDelegate : public Object {
public:
    virtual bool DidFinishLaunchingWithOptions(Application& application);
    virtual void DidBecomeActive(Application& application);
    virtual void DidReceiveMemoryWarning(Application& application);
};

// What the device says of itself. The identifier, name and model come from the machine, the
// system version is a fixed phone-like one; tests may set them all.
struct DeviceInfo {
    std::string uniqueIdentifier;
    std::string systemName;
    std::string systemVersion;
    std::string model;
};

class Device {
public:
    static constexpr const char* kSystemVersion = "4.3";
    static const DeviceInfo& Current();
    static void Set(DeviceInfo info);
};

// The running application: its delegate, windows, URL requests and process-wide events.
class Application {
public:
    // The application of the process (valid between Start and Shutdown).
    static Application& Shared();
    static bool IsRunning();

    // Registers the platform's classes, creates the delegate from its registered name and
    // runs launching (finished launching, then became active) without entering the loop.
    // Throws when the name is unknown or is no application delegate.
    static Application& Start(const std::string& delegateClassName);
    // The platform options, the home folder made when missing, Start, then the main run loop
    // until Terminate; returns the exit status. An exception from launching is reported like
    // any other escaping one.
    static int Main(int argc, char** argv, const std::string& principalClassName,
                    const std::string& delegateClassName);
    // The platform's own command-line options (PlatformOptions), which Main and the terminal
    // front end honour: they set the folders. Returns the other arguments, the program name
    // first; an option without its value is reported on the console and ignored.
    static std::vector<std::string> ApplyPlatformOptions(int argc, char** argv);
    // Ends the loop of Main.
    void Terminate();
    // Takes the alerts down (without events), closes the windows, drops the delegate and the
    // application.
    static void Shutdown();

    ApplicationDelegate* Delegate() const { return delegate_.get(); }
    Window* KeyWindow() const { return Window::KeyWindow(); }
    std::vector<std::shared_ptr<Window>> Windows() const { return Window::VisibleWindows(); }

    // Asks the platform to open a URL (the dialer, the browser, the maps: another
    // application); it is recorded, and the system shows on the screen what it opens (the
    // application's own state stays as it is). Returns true.
    bool OpenUrl(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    // The URL the system shows it opens (the last one), or empty: it stays on the screen until
    // the person is back in the application (ReturnFromUrl: their next input, or the
    // application coming to the front).
    const std::string& OpeningUrl() const { return openingUrl_; }
    void ReturnFromUrl() { openingUrl_.clear(); }

    int IconBadgeNumber() const { return badge_; }
    void SetIconBadgeNumber(int badge) { badge_ = badge; }

    // The process-wide unhandled-exception event (the platform's dispatch reports here).
    Signal<const UnhandledExceptionInfo&>& UnhandledException() { return UnhandledExceptionEvent(); }

    // The system's events: the application came back to the front; memory runs low (the
    // delegate first, then every screen).
    void BecomeActive();
    void ReceiveMemoryWarning();

private:
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::string> openedUrls_;
    std::string openingUrl_;
    int badge_ = 0;
};

}  // namespace platform
