#pragma once

#include "platform/ui/view_controller.h"

namespace kavrin::pova::orlen {

// A plain screen kept in the data library; nothing in the system opens it.
class WaitingView : public platform::ViewController {
public:
    static constexpr char kClassName[] = "WaitingView";

    // Loads the interface file named like the class.
    WaitingView();
    void ViewDidLoad() override;

    // Registers the class with its outlet "view" and its exported selectors (start-up).
    static void Register();
};

}  // namespace kavrin::pova::orlen
