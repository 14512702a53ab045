/*
 * Turns class names into screens and pushes them on a navigation stack. Create asks the shared
 * table of makers first and the class registry second; Show then decides whether the screen or the
 * not-supported one appears. Open and OpenOrNotSupported join the two and differ on an unknown
 * name: Open lets the exception out, the other logs it and returns false.
 */
#include "screens/widgets/screen_factory.h"

#include <mutex>
#include <stdexcept>

#include "platform/runtime/class_registry.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/placeholder_screen.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/texts.h"

namespace application {

namespace {

struct Makers {
    std::mutex mutex;
    std::map<std::string, ScreenFactory::Maker, std::less<>> byName;
};

// Built on first use, so a registration during static initialisation finds it ready whatever the
// order of the files.
Makers& Table() {
    static Makers makers;
    return makers;
}

}  // namespace

void ScreenFactory::Register(std::string className, Maker maker) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    // A second maker under a name replaces the first; an empty one keeps its entry, but Create
    // passes over it.
    table.byName[std::move(className)] = std::move(maker);
}

std::shared_ptr<platform::ViewController> ScreenFactory::Create(std::string_view className,
                                                                const ScreenArguments& arguments) {
    // The maker is copied under the lock and called after its release, so it may itself call
    // Create or Register without a deadlock.
    Maker maker;
    {
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        if (auto found = table.byName.find(className); found != table.byName.end()) maker = found->second;
    }
    if (maker) return maker(arguments);
    std::shared_ptr<platform::ViewController> screen;
    try {
        // An object that is no screen becomes null in the cast and ends in the same exception as
        // an unknown name.
        screen = std::dynamic_pointer_cast<platform::ViewController>(
            platform::ClassRegistry::Shared().Create(className));
    } catch (const platform::RegistryError&) {
        // Not a class that can be made by name: told below as an unknown screen.
    }
    if (!screen)
        throw std::invalid_argument(std::string(widgets_texts::kUnknownScreen) + std::string(className));
    return screen;
}

bool ScreenFactory::Show(platform::NavigationController& navigation,
                         const std::shared_ptr<platform::ViewController>& screen) {
    if (std::dynamic_pointer_cast<PlaceholderScreen>(screen)) {
        ShowFunctionNotSupported(navigation);
        return false;
    }
    navigation.PushViewController(screen, true);
    return true;
}

bool ScreenFactory::Open(platform::NavigationController& navigation, std::string_view className,
                         const ScreenArguments& arguments) {
    return Show(navigation, Create(className, arguments));
}

bool ScreenFactory::OpenOrNotSupported(platform::NavigationController& navigation, std::string_view className,
                                       const ScreenArguments& arguments) {
    std::shared_ptr<platform::ViewController> screen;
    try {
        screen = Create(className, arguments);
    } catch (const std::invalid_argument& error) {
        screen_log::Error(error.what());
        ShowFunctionNotSupported(navigation);
        return false;
    }
    return Show(navigation, screen);
}

std::string ArgumentOr(const ScreenArguments& arguments, std::string_view key, std::string_view fallback) {
    auto found = arguments.find(key);
    // A key given with an empty value returns that empty value, not the fallback.
    return found == arguments.end() ? std::string(fallback) : found->second;
}

}  // namespace application
