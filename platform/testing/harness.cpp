/*
 * Sets up and takes down what a test runs in: clock, run loop, folders and simulated device. The
 * device and animation records are static and outlive a harness, so they are cleared at both ends.
 */
#include "platform/testing/harness.h"

#include "platform/location/location.h"
#include "platform/reachability/network_reachability.h"
#include "platform/runloop/thread.h"
#include "platform/sms/message_compose.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform {

Clock::WallTime AppHarness::StartTime() {
    using namespace std::chrono;
    return sys_days{year{2026} / 12 / 15} + hours(8);
}

AppHarness::AppHarness(std::filesystem::path bundle)
    : clock_(std::make_shared<VirtualClock>(StartTime())),
      scopedClock_(clock_),
      folders_(home_.Path(), std::move(bundle)) {
    // The loop shares clock_ with scopedClock_, so timers and time readings agree.
    loop_.Loop().UseVirtualClock(clock_);
    View::ClearRecordedAnimations();
    ResetDevice();
}

void AppHarness::ResetDevice() {
    DeviceLocation::Reset();
    MessageComposeViewController::Reset();
    NetworkReachability::ResetAll();
}

AppHarness::~AppHarness() {
    // Threads are joined first, so that what they left queued on the main loop is still run by
    // RunUntilIdle below.
    Thread::JoinAll();
    AlertView::Reset();
    Application::Shutdown();
    // The did-callbacks and releases still queued run now, while everything is alive.
    loop_.Loop().RunUntilIdle();
    View::ClearRecordedAnimations();
    ResetDevice();
}

Application& AppHarness::Start(const std::string& delegateClassName) {
    auto& application = Application::Start(delegateClassName);
    RunUntilIdle();
    return application;
}

}  // namespace platform
