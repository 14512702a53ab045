/*
 * Simulates a device's positioning and hands its fixes and failures to the location managers. One
 * shared DeviceState holds the switch, the current position, the failure and a list of existing
 * managers. DeviceLocation changes that state at once, then posts a block to the main run loop,
 * where Broadcast tells the managers that are updating. A manager that starts later gets the state
 * of that moment in a posted block of its own. No lock guards the state, so it all belongs on the
 * main thread.
 */
#include "platform/location/location.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/console.h"
#include "platform/runloop/run_loop.h"
#include "platform/runtime/class_registry.h"
#include "platform/runtime/dispatch.h"

namespace platform {

bool IsValidCoordinate(const LocationCoordinate2D& c) {
    // The limits themselves are accepted, so a pole (latitude 90) and longitude 180 are valid; NaN
    // and infinities are not.
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::abs(c.latitude) <= 90 &&
           std::abs(c.longitude) <= 180;
}

double DistanceInMeters(const LocationCoordinate2D& from, const LocationCoordinate2D& to) {
    constexpr double kEarthRadius = 6371000.0;
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    double lat1 = from.latitude * kRadians;
    double lat2 = to.latitude * kRadians;
    double dLat = lat2 - lat1;
    double dLon = (to.longitude - from.longitude) * kRadians;
    // The haversine formula. From (0, 0) to (0, 1), a is about 0.0000762 and the result about
    // 111,195 m. Longitudes may lie on both sides of 180: 179.5 and -179.5 differ by 359 degrees
    // here, but the squared sine makes that equal to 1 degree.
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // For nearly opposite points rounding can push a slightly above 1; the max keeps the square
    // root from yielding NaN.
    return 2 * kEarthRadius * std::atan2(std::sqrt(a), std::sqrt(std::max(0.0, 1 - a)));
}

Location::Location(LocationCoordinate2D coordinate, double horizontalAccuracy, Clock::WallTime timestamp)
    : coordinate_(coordinate), accuracy_(horizontalAccuracy), timestamp_(timestamp) {}

void LocationManagerDelegate::DidUpdateToLocation(LocationManager&, const std::shared_ptr<const Location>&,
                                                  const std::shared_ptr<const Location>&) {}
void LocationManagerDelegate::DidFailWithError(LocationManager&, const LocationError&) {}

namespace {

struct DeviceState {
    bool enabled = true;
    std::shared_ptr<const Location> current;
    // Whether a failure exists is told by the optional being set, not by the code, since
    // LocationUnknown has the value 0.
    std::optional<LocationErrorCode> failure;
    // Non-owning: the manager's constructor adds it and its destructor takes it out.
    std::vector<LocationManager*> live;
    Signal<> changed;
    // The device's own position (FindPositionOnItsOwn): after how long, and where.
    std::optional<double> ownDelay;
    LocationCoordinate2D ownFallback;
    // Unlike current, this survives switching services off, so the device can find its old place
    // again.
    std::optional<LocationCoordinate2D> lastGiven;
    // Held weakly, so that a timer still alive can be noticed and no second one is scheduled
    // beside it.
    std::weak_ptr<Timer> ownTimer;
};

DeviceState& Device() {
    static DeviceState state;
    return state;
}

bool IsLive(const LocationManager* manager) {
    // Compares addresses only, so it may be asked about a manager that has already been destroyed.
    const auto& live = Device().live;
    return std::find(live.begin(), live.end(), manager) != live.end();
}

std::string ErrorText(LocationErrorCode code) {
    switch (code) {
        case LocationErrorCode::Denied:
            return "location services are off";
        case LocationErrorCode::Network:
            return "the network could not place the device";
        case LocationErrorCode::LocationUnknown:
            break;
    }
    return "the position is not known";
}

bool AnyUpdating() {
    const auto& live = Device().live;
    return std::any_of(live.begin(), live.end(), [](const LocationManager* m) { return m->IsUpdating(); });
}

// A device left to find its position does so once its delay has passed, if by then it still
// knows none, does not fail and someone still listens.
void FindOwnPositionLater() {
    DeviceState& device = Device();
    if (!device.ownDelay || !device.ownTimer.expired()) return;
    device.ownTimer = Timer::Schedule(*device.ownDelay, false, [](Timer&) {
        DeviceState& now = Device();
        // Everything is checked again because it may have changed during the delay. With a delay
        // of 5 seconds and a Fix after 3, the timer finds a current position and leaves it alone.
        if (!now.ownDelay || !now.enabled || now.failure || now.current || !AnyUpdating()) return;
        DeviceLocation::Fix(now.lastGiven.value_or(now.ownFallback));
    });
}

}  // namespace

LocationManager::LocationManager() {
    Device().live.push_back(this);
}

LocationManager::~LocationManager() {
    auto& live = Device().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool LocationManager::LocationServicesEnabled() {
    return DeviceLocation::ServicesEnabled();
}

void LocationManager::StartUpdatingLocation() {
    bool wasUpdating = updating_;
    updating_ = true;
    // A repeated start posts nothing, so a manager already updating is not told the same position
    // or failure again.
    if (wasUpdating) return;
    LocationManager* self = this;
    const DeviceState& device = Device();
    // Services that are off, or a receiver that cannot place the device, fail again for every new
    // listener.
    if (const auto failure = device.enabled ? device.failure : LocationErrorCode::Denied) {
        // Posted rather than called, so the delegate does not hear back from inside
        // StartUpdatingLocation. By the time the block runs the manager may be destroyed or
        // stopped, hence both checks, with IsLive first because updating_ must not be read from a
        // dead object.
        RunLoop::Main().Post([self, code = *failure] {
            if (IsLive(self) && self->updating_) self->ReportFailure({code, ErrorText(code)});
        });
    } else if (auto current = device.current) {
        // A device that knows where it is tells a new listener at once.
        RunLoop::Main().Post([self, current] {
            if (IsLive(self) && self->updating_) self->Report(current);
        });
    } else {
        FindOwnPositionLater();
    }
}

void LocationManager::StopUpdatingLocation() {
    updating_ = false;
    filterReference_.reset();
}

void LocationManager::Report(const std::shared_ptr<const Location>& fix) {
    // Measured from the last reported fix, not the last received, so small steps add up. With a
    // filter of 100 m and fixes at 0, 60 and 120 m along a line, the first and third are reported;
    // the second changes nothing, not even location_.
    if (distanceFilter_ > 0 && filterReference_ &&
        fix->DistanceFromLocation(*filterReference_) < distanceFilter_)
        return;
    auto old = location_;
    // Stored before the delegate is called, so GetLocation() already returns the new fix inside
    // the callback.
    location_ = fix;
    filterReference_ = fix;
    // The local copy keeps the delegate alive even if the callback replaces it through
    // SetDelegate.
    auto delegate = delegate_;
    if (delegate) GuardedCall("location", [&] { delegate->DidUpdateToLocation(*this, fix, old); });
}

void LocationManager::ReportFailure(const LocationError& error) {
    auto delegate = delegate_;
    if (delegate) GuardedCall("location", [&] { delegate->DidFailWithError(*this, error); });
}

namespace {

// Runs on the main run loop: every manager updating then hears of it.
void Broadcast(const std::function<void(LocationManager&)>& tell, bool positionChanged) {
    // Iterates over a copy, as a delegate may create or destroy managers while being told. IsLive
    // skips those destroyed on the way, and those created on the way are not in this round.
    for (auto* manager : std::vector<LocationManager*>(Device().live)) {
        if (IsLive(manager) && manager->IsUpdating()) tell(*manager);
    }
    if (positionChanged) Device().changed.Emit();
}

}  // namespace

void RegisterLocationClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = ClassRegistry::Shared();
        registry.Register<LocationManager>("LocationManager")
            .Selectors({"startUpdatingLocation", "stopUpdatingLocation"});
        registry.Register<LocationManagerDelegate>("LocationManagerDelegate")
            .Selectors(
                {"locationManager:didUpdateToLocation:fromLocation:", "locationManager:didFailWithError:"});
    });
}

void DeviceLocation::SetServicesEnabled(bool enabled) {
    auto& device = Device();
    device.failure.reset();
    // Runs before the new switch value is stored; that works because the timer's callback reads
    // enabled only when it fires.
    if (enabled && !device.current && AnyUpdating()) FindOwnPositionLater();
    // Setting the same value again still ends a failure, but Denied is not broadcast a second
    // time.
    if (device.enabled == enabled) return;
    device.enabled = enabled;
    if (enabled) return;
    device.current.reset();
    RunLoop::Main().Post([] {
        Broadcast(
            [](LocationManager& m) {
                m.ReportFailure({LocationErrorCode::Denied, ErrorText(LocationErrorCode::Denied)});
            },
            true);
    });
}

bool DeviceLocation::ServicesEnabled() {
    return Device().enabled;
}

void DeviceLocation::Fix(LocationCoordinate2D coordinate, double horizontalAccuracy) {
    auto& device = Device();
    if (!device.enabled) {
        ConsoleWriteLine("location: a fix while location services are off is ignored");
        return;
    }
    if (!IsValidCoordinate(coordinate)) {
        ConsoleWriteLine("location: not a place on the earth: " + std::to_string(coordinate.latitude) + ", " +
                         std::to_string(coordinate.longitude));
        return;
    }
    auto fix = std::make_shared<const Location>(coordinate, horizontalAccuracy);
    device.current = fix;
    device.lastGiven = coordinate;
    device.failure.reset();
    // The block carries its own fix, so two fixes in quick succession are each broadcast with
    // their own position even though current already holds the second.
    RunLoop::Main().Post([fix] { Broadcast([&](LocationManager& m) { m.Report(fix); }, true); });
}

void DeviceLocation::Fail(LocationErrorCode code) {
    Device().failure = code;
    RunLoop::Main().Post([code] {
        // The known position stays and Changed is not raised. While the failure lasts, a manager
        // that starts hears of it rather than of that position.
        Broadcast([&](LocationManager& m) { m.ReportFailure({code, ErrorText(code)}); }, false);
    });
}

void DeviceLocation::FindPositionOnItsOwn(double seconds, LocationCoordinate2D fallback) {
    // Only stores the values. The timer is started by StartUpdatingLocation or SetServicesEnabled,
    // which do nothing of the kind while ownDelay is empty.
    Device().ownDelay = seconds;
    Device().ownFallback = fallback;
}

std::shared_ptr<const Location> DeviceLocation::Current() {
    return Device().current;
}

Signal<>& DeviceLocation::Changed() {
    return Device().changed;
}

void DeviceLocation::Reset() {
    auto& device = Device();
    device.enabled = true;
    device.current.reset();
    device.failure.reset();
    device.ownDelay.reset();
    device.lastGiven.reset();
    if (auto timer = device.ownTimer.lock()) timer->Invalidate();
    // Sets the fields directly instead of calling the virtual StopUpdatingLocation, so no subclass
    // code runs. The managers stay registered and keep their delegate and last location.
    for (auto* manager : device.live) {
        manager->updating_ = false;
        manager->filterReference_.reset();
    }
}

}  // namespace platform
