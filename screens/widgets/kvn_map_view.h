#pragma once

#include <memory>

#include "platform/map/map_view.h"
#include "platform/runloop/run_loop.h"
#include "platform/runtime/signal.h"

namespace application {

// A map view that tells of a touch held still for three seconds (Touches, with the touches and
// the event of that touch). A touch that moves or ends earlier tells nothing.
class KVNMapView : public platform::MapView {
public:
    static constexpr double kLongTouchSeconds = 3.0;

    ~KVNMapView() override;

    platform::Signal<const platform::TouchSet&, const platform::TouchEvent&>& Touches() { return touches_; }
    bool TouchHeld() const { return touchHeld_; }
    const std::shared_ptr<platform::Timer>& LongTouchTimer() const { return longTouchTimer_; }

    void TouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void TouchesMoved(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void TouchesEnded(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void TouchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent& event) override;

private:
    void ForgetTimer();

    std::shared_ptr<platform::Timer> longTouchTimer_;
    platform::Signal<const platform::TouchSet&, const platform::TouchEvent&> touches_;
    bool touchHeld_ = false;
};

}  // namespace application
