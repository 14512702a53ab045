#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view_controller.h"
#include "screens/widgets/screen_factory.h"

namespace application::testing {

// A screen of another folder as the factory makes it while a test runs: it keeps what its
// opener handed over.
class StandInScreen : public platform::ViewController {
public:
    explicit StandInScreen(ScreenArguments arguments) : arguments(std::move(arguments)) {}
    ScreenArguments arguments;
};

// Puts stand-ins in the factory under the names for the life of the object, and keeps what it
// made, by name.
class StandIns {
public:
    explicit StandIns(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) {
            ScreenFactory::Register(name, [this, name](const ScreenArguments& arguments) {
                auto screen = std::make_shared<StandInScreen>(arguments);
                made.emplace_back(name, screen);
                return screen;
            });
        }
    }
    ~StandIns() {
        for (const std::string& name : names_) ScreenFactory::Register(name, {});
    }
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    std::vector<std::pair<std::string, std::shared_ptr<StandInScreen>>> made;

private:
    std::vector<std::string> names_;
};

}  // namespace application::testing
