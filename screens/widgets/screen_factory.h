#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/navigation.h"
#include "platform/ui/view_controller.h"

namespace application {

// What an opener tells the screen it makes (the keys and values are in screen_names.h).
using ScreenArguments = std::map<std::string, std::string, std::less<>>;

// How the feature folders open each other's screens without linking each other: by registered
// class name. A screen made without arguments comes from the class registry; a screen that
// takes arguments registers a maker here (its folder does, in its registration function).
class ScreenFactory {
public:
    ScreenFactory() = delete;
    using Maker = std::function<std::shared_ptr<platform::ViewController>(const ScreenArguments& arguments)>;

    // An empty maker removes the one registered, the class registry then makes the screen.
    static void Register(std::string className, Maker maker);
    // A new screen of the class. std::invalid_argument for a name that is no registered screen.
    static std::shared_ptr<platform::ViewController> Create(std::string_view className,
                                                            const ScreenArguments& arguments = {});
    // Pushes the screen on the stack, animated; a placeholder of a screen still to come shows the
    // not-supported screen instead. Returns whether the screen itself was pushed.
    static bool Show(platform::NavigationController& navigation,
                     const std::shared_ptr<platform::ViewController>& screen);
    // Create, then Show.
    static bool Open(platform::NavigationController& navigation, std::string_view className,
                     const ScreenArguments& arguments = {});
    // Open for a screen of another folder, which a build may not have: when no screen is
    // registered under the name, the diary says so and the not-supported screen shows.
    static bool OpenOrNotSupported(platform::NavigationController& navigation, std::string_view className,
                                   const ScreenArguments& arguments = {});
};

// The argument's value, or the fallback when it was not given.
std::string ArgumentOr(const ScreenArguments& arguments, std::string_view key, std::string_view fallback);

}  // namespace application
