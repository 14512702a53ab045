#pragma once

#include <memory>

#include "platform/ui/controls.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The small rounded overlay a screen shows while it waits for the service: a spinner under a
// one-line message, 150 x 80 points, centred between the navigation bar and the tab bar. The
// screens send their requests on the main thread and block it, so Start puts the overlay on the
// screen at once: it shows it and flushes the display before returning. Main thread only.
class BusyView : public platform::View {
public:
    static constexpr double kWidth = 150;
    static constexpr double kHeight = 80;

    // Loads the overlay from its nib (the parent as the nib's owner), adds it to the parent's
    // view and lays it out; the overlay is hidden.
    static std::shared_ptr<BusyView> Create(platform::ViewController& parent);

    // A flush that fails leaves the overlay hidden, as before Start, and passes the error on.
    void Start();
    void Stop();

    // Outlets.
    std::shared_ptr<platform::ActivityIndicatorView> activityIndicator;
    std::shared_ptr<platform::Label> lblMsg;
};

}  // namespace application
