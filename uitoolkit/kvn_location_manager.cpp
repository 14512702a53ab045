/*
 * Runs one shared location manager with a waiting alert, and uses the position it learns for route
 * links and for pushing a screen that waits for a fix. Starting shows the alert and starts the
 * platform's updates. The delegate then receives each position, closes the alert and, on the first
 * fix, sets hasFix_ and schedules the pending push. Stopping or failing clears hasFix_, and only
 * then can updates be started again.
 */
#include "uitoolkit/kvn_location_manager.h"

#include <charconv>

#include "platform/base/console.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation.h"
#include "uitoolkit/device_kind_helper.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

// Handing out the pointer by reference lets Reset empty it, after which the next Instance builds a
// new manager.
std::shared_ptr<KVNLocationManager>& SharedManager() {
    static std::shared_ptr<KVNLocationManager> manager;
    return manager;
}

// The general number text with at most `digits` significant digits, '.' always.
std::string General(double value, int digits) {
    char text[64];
    // to_chars ignores the locale, so the decimal separator cannot turn into a comma inside a
    // link. Trailing zeros are dropped: 15.0 gives "15".
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    if (error != std::errc()) return "0";
    return std::string(text, end);
}

bool OnSimulator() {
    int kind = DeviceKindHelper::DeviceKind();
    return kind == 9 || kind == 10;
}

}  // namespace

KVNLocationManager& KVNLocationManager::Instance() {
    auto& manager = SharedManager();
    if (!manager) {
        manager = std::make_shared<KVNLocationManager>();
        // A separate step after make_shared, because weak_from_this yields nothing while the
        // constructor is still running.
        manager->Construct();
    }
    return *manager;
}

void KVNLocationManager::Reset() {
    auto& manager = SharedManager();
    // The alert may still be on screen, so it is closed before the manager lets go of it.
    if (manager && manager->waitingAlert_) manager->waitingAlert_->Close(false);
    manager.reset();
}

// The current location begins as the default one, so a route asked for before any fix starts from
// there.
KVNLocationManager::KVNLocationManager()
    : defaultLocation_(std::make_shared<platform::Location>(kDefaultLatitude, kDefaultLongitude)),
      currentLocation_(defaultLocation_) {}

KVNLocationManager::~KVNLocationManager() = default;

void KVNLocationManager::Construct() {
    waitingAlert_ = std::make_shared<KVNAlertView>();
    waitingAlert_->SetKind(1);
    waitingAlert_->SetMessage(std::string(texts::kLocatingMessage));
    waitingAlert_->SetCancelButtonIndex(waitingAlert_->AddButton(std::string(texts::kLocatingCancel)));
    // The manager owns the alert and the alert holds this handler, so a shared pointer to either
    // one in the capture would form a cycle and keep both alive.
    std::weak_ptr<platform::Object> weak = weak_from_this();
    KVNAlertView* alert = waitingAlert_.get();
    waitingAlert_->Clicked().Connect([weak, alert](int) {
        alert->Close(true);
        if (auto self = weak.lock()) static_cast<KVNLocationManager&>(*self).StopUpdatingLocation();
    });
    SetDelegate(std::make_shared<KVNLocationManagerDelegate>());
    SetDesiredAccuracy(platform::kLocationAccuracyBest);
    SetDistanceFilter(5.0);
}

bool KVNLocationManager::IsServiceEnabled() {
    return platform::LocationManager::LocationServicesEnabled();
}

void KVNLocationManager::StartUpdatingLocation() {
    StartUpdating(true);
}

void KVNLocationManager::StartUpdating(bool showWaiting) {
    if (hasFix_) return;  // updates are taken as running
    // With the services off nothing starts, and the waiting alert, which no position would ever
    // close, is not shown.
    if (!IsServiceEnabled()) return;
    if (showWaiting && waitingAlert_) waitingAlert_->Show();
    platform::LocationManager::StartUpdatingLocation();
}

void KVNLocationManager::StopUpdatingLocation() {
    if (waitingAlert_) waitingAlert_->Close(true);
    // Set directly and not through SetHasFix, so stopping writes no console line.
    hasFix_ = false;
    platform::LocationManager::StopUpdatingLocation();
}

void KVNLocationManager::SetHasFix(bool hasFix) {
    platform::ConsoleWriteLine(hasFix ? texts::kHasFixLine : texts::kNoFixLine);
    hasFix_ = hasFix;
}

void KVNLocationManager::ShowMessage() {
    MessageHelper::Show(texts::kLocationAlertTitle, texts::kLocationOffMessage, texts::kLocationAlertButton);
}

std::string KVNLocationManager::RouteUrl(const platform::Location& destination, float zoom) const {
    const auto& from = currentLocation_ ? currentLocation_->Coordinate() : defaultLocation_->Coordinate();
    const auto& to = destination.Coordinate();
    std::string url(texts::kRoutePrefix);
    // Fifteen significant digits keep a coordinate as it was written, without the tail of its
    // binary form.
    url += General(from.latitude, 15);
    url += texts::kRouteSeparator;
    url += General(from.longitude, 15);
    url += texts::kRouteDestination;
    url += General(to.latitude, 15);
    url += texts::kRouteSeparator;
    url += General(to.longitude, 15);
    url += texts::kRouteZoom;
    // A float holds about seven digits. With more, a zoom of 12.3 would show its widened value,
    // 12.30000019.
    url += General(zoom, 7);
    return url;
}

void KVNLocationManager::OpenRoute(const platform::Location& destination, float zoom) {
    std::string url = RouteUrl(destination, zoom);
    // Without a running application the link is built and then dropped.
    if (platform::Application::IsRunning()) platform::Application::Shared().OpenUrl(url);
}

void KVNLocationManager::PushPending() {
    if (!PendingHost() || !pendingTarget_) return;
    platform::Timer::ScheduleFor<KVNLocationManager>(*this, kPushDelay, false,
                                                     [](KVNLocationManager& self, platform::Timer&) {
                                                         // Read again when the timer fires, because the host
                                                         // may have gone or the target may have been replaced
                                                         // or cleared during the delay.
                                                         auto host = self.PendingHost();
                                                         auto target = self.pendingTarget_;
                                                         if (!host || !target) return;
                                                         // Both are cleared before the push, so one request
                                                         // leads to one push at most. The local pointers keep
                                                         // the two alive until it is done. A host without a
                                                         // navigation controller uses up the request as well.
                                                         self.pendingHost_.reset();
                                                         self.pendingTarget_.reset();
                                                         if (auto* stack = host->GetNavigationController())
                                                             stack->PushViewController(target, true);
                                                     });
}

void KVNLocationManagerDelegate::DidUpdateToLocation(
    platform::LocationManager& manager, const std::shared_ptr<const platform::Location>& newLocation,
    const std::shared_ptr<const platform::Location>&) {
    // Calls from any other kind of manager are ignored.
    auto* m = dynamic_cast<KVNLocationManager*>(&manager);
    if (!m || !newLocation) return;
    // On the device kinds tested by OnSimulator the reported position is dropped and the current
    // location stays as it was, while the fix still counts.
    if (!OnSimulator()) m->currentLocation_ = newLocation;
    if (m->waitingAlert_) m->waitingAlert_->Close(true);
    // Later positions only update the location; the pending screen is pushed on the change from no
    // fix to a fix.
    if (!m->hasFix_) {
        m->SetHasFix(true);
        m->PushPending();
    }
}

void KVNLocationManagerDelegate::DidFailWithError(platform::LocationManager& manager,
                                                  const platform::LocationError&) {
    auto* m = dynamic_cast<KVNLocationManager*>(&manager);
    if (!m) return;
    // Closed without animation at once; StopUpdatingLocation below would otherwise close it with
    // one.
    if (m->waitingAlert_) m->waitingAlert_->Close(false);
    // Called before stopping so that the loss of the fix is written to the console, which
    // StopUpdatingLocation does not do.
    m->SetHasFix(false);
    m->StopUpdatingLocation();
    if (m->showErrors_)
        MessageHelper::Show(texts::kLocationFailedTitle, texts::kLocationFailedMessage,
                            texts::kLocationAlertButton);
}

}  // namespace kavrin::pova::common
