#pragma once

#include <string>

#include "platform/ui/view_controller.h"

namespace application {

// A screen that is registered and titled but not built yet: an empty white page. Opened from a
// menu through the ScreenFactory it shows the not-supported screen instead. The screen's own
// class replaces the base when it is built; its name, file and registration stay.
class PlaceholderScreen : public platform::ViewController {
public:
    explicit PlaceholderScreen(std::string title);
    void ViewDidLoad() override;
};

}  // namespace application
