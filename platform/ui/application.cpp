/*
 * Keeps the single application object of the process and takes it from launch to teardown. Main
 * applies the options, creates the folders and calls Start, then sits in the main run loop until
 * Terminate stops it. Start builds the delegate by class name, stores the application and then
 * runs the launch callbacks; Shutdown undoes this and is a separate call. The application and the
 * device facts live in function-local statics, the latter behind a mutex. Delegate callbacks go
 * through GuardedCall.
 */
#include "platform/ui/application.h"

#include <sys/utsname.h>

#include <fstream>
#include <mutex>
#include <stdexcept>

#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/platform_options.h"
#include "platform/runloop/run_loop.h"
#include "platform/runtime/class_registry.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/platform_classes.h"
#include "platform/ui/view_controller.h"

namespace platform {

bool ApplicationDelegate::DidFinishLaunchingWithOptions(Application&) {
    return true;
}
void ApplicationDelegate::DidBecomeActive(Application&) {}
void ApplicationDelegate::DidReceiveMemoryWarning(Application&) {}

namespace {

DeviceInfo MachineDevice() {
    DeviceInfo info;
    std::ifstream id("/etc/machine-id");
    std::getline(id, info.uniqueIdentifier);
    // A file that cannot be opened leaves the string empty, as does an empty first line, so one
    // test covers both.
    if (info.uniqueIdentifier.empty()) info.uniqueIdentifier = std::string(32, '0');
    utsname names{};
    if (uname(&names) == 0) {
        info.systemName = names.sysname;
        info.model = names.machine;
    }
    // A phone's system version, not the host's kernel release: the program reads it as a
    // dotted version, and what it shows must not move with the machine it runs on.
    info.systemVersion = Device::kSystemVersion;
    return info;
}

struct DeviceState {
    std::mutex mutex;
    // Up once info is filled, from the machine or by Set; a Set before the first Current means the
    // machine is not read at all.
    bool set = false;
    DeviceInfo info;
};

DeviceState& Devices() {
    static DeviceState state;
    return state;
}

// Returned by reference so that Start and Shutdown can replace the pointer itself; null means no
// application is running.
std::unique_ptr<Application>& Instance() {
    static std::unique_ptr<Application> application;
    return application;
}

}  // namespace

const DeviceInfo& Device::Current() {
    auto& state = Devices();
    std::lock_guard lock(state.mutex);
    if (!state.set) {
        state.info = MachineDevice();
        state.set = true;
    }
    return state.info;
}

void Device::Set(DeviceInfo info) {
    auto& state = Devices();
    std::lock_guard lock(state.mutex);
    state.info = std::move(info);
    state.set = true;
}

Application& Application::Shared() {
    if (!Instance()) throw std::logic_error("the application is not running");
    return *Instance();
}

bool Application::IsRunning() {
    return Instance() != nullptr;
}

Application& Application::Start(const std::string& delegateClassName) {
    RegisterPlatformClasses();
    if (Instance()) throw std::logic_error("the application is already running");
    auto object = ClassRegistry::Shared().Create(delegateClassName);
    // The cast gives null for an object of another class. The throw below comes before Instance()
    // is filled, so a failed Start leaves no application behind and can be tried again.
    auto delegate = std::dynamic_pointer_cast<ApplicationDelegate>(object);
    if (!delegate) throw RegistryError("class " + delegateClassName + " is no application delegate");
    // Stored before the launch callbacks, so that the delegate can already call
    // Application::Shared() from them.
    Instance() = std::make_unique<Application>();
    auto& application = *Instance();
    application.delegate_ = delegate;
    GuardedCall("launching", [&] { delegate->DidFinishLaunchingWithOptions(application); });
    application.BecomeActive();
    return application;
}

std::vector<std::string> Application::ApplyPlatformOptions(int argc, char** argv) {
    PlatformOptions options = PlatformOptions::Parse(argc, argv);
    if (!options.missingFolder.empty())
        ConsoleWriteLine("option " + options.missingFolder + " needs a folder");
    options.Apply();
    // The move is needed: a member of a local is not moved implicitly on return and would be
    // copied.
    return std::move(options.rest);
}

int Application::Main(int argc, char** argv, const std::string&, const std::string& delegateClassName) {
    // Must come before EnsureCreated, because the options set the folders.
    ApplyPlatformOptions(argc, argv);
    Folders::EnsureCreated();
    Start(delegateClassName);
    RunLoop::Main().Run();
    return 0;
}

void Application::Terminate() {
    RunLoop::Main().Stop();
}

void Application::Shutdown() {
    // An alert still up holds its window, which holds it.
    AlertView::Reset();
    Window::CloseAll();
    auto& instance = Instance();
    if (!instance) return;
    // Taken out first, so that the application is gone and IsRunning is false by the time this
    // reference to the delegate is dropped.
    auto delegate = std::move(instance->delegate_);
    instance.reset();
    delegate.reset();
    // Taking the program down may still serve hand-offs (a worker joined on its way out) that
    // put an alert up: it goes too, or it and its window would keep each other.
    AlertView::Reset();
    Window::CloseAll();
}

bool Application::OpenUrl(const std::string& url) {
    openedUrls_.push_back(url);
    openingUrl_ = url;
    ConsoleWriteLine("open URL: " + url);
    return true;
}

void Application::BecomeActive() {
    // The copy keeps the delegate alive during the call even if delegate_ is released meanwhile.
    auto delegate = delegate_;
    GuardedCall("became active", [&] { delegate->DidBecomeActive(*this); });
}

void Application::ReceiveMemoryWarning() {
    auto delegate = delegate_;
    GuardedCall("memory warning", [&] { delegate->DidReceiveMemoryWarning(*this); });
    for (auto& controller : ViewController::LiveControllers()) {
        GuardedCall("memory warning", [&] { controller->DidReceiveMemoryWarning(); });
    }
}

}  // namespace platform
