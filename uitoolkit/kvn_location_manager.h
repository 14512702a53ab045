#pragma once

#include <memory>
#include <string>

#include "platform/location/location.h"
#include "platform/map/annotation.h"
#include "platform/ui/view_controller.h"
#include "uitoolkit/kvn_alert_view.h"

namespace kavrin::pova::common {

// The one location manager of the process. Until a fix arrives, and always on the simulator,
// the current location is a fixed default position. While the first fix is awaited it shows a
// waiting alert with a spinner; a screen may leave a screen with it to push on its stack 0.2 s
// after that fix. Main thread only.
class KVNLocationManager : public platform::LocationManager {
public:
    // The manager, made on first use.
    static KVNLocationManager& Instance();
    // Forgets the manager, so that the next Instance makes a new one (tests).
    static void Reset();

    KVNLocationManager();
    ~KVNLocationManager() override;

    // Whether the device's location services are on; starts nothing.
    static bool IsServiceEnabled();

    // StartUpdating with the waiting alert.
    void StartUpdatingLocation() override;
    // Unless a fix has come already or location services are off: the waiting alert (when
    // asked) and the device's updates.
    void StartUpdating(bool showWaiting);
    // Closes the waiting alert, forgets the fix (without the console line) and stops the
    // updates.
    void StopUpdatingLocation() override;

    // The alert saying that location services are off.
    void ShowMessage();
    // Opens the maps route from the current location to the destination at the zoom (the
    // numbers always with '.', whatever the process locale).
    void OpenRoute(const platform::Location& destination, float zoom);
    // The route address OpenRoute opens.
    std::string RouteUrl(const platform::Location& destination, float zoom) const;
    // When a host and a target are both set: pushes the target on the host's stack 0.2 s from
    // now, as they are then (a host released or a field cleared meanwhile pushes nothing), and
    // clears both.
    void PushPending();

    const std::shared_ptr<const platform::Location>& DefaultLocation() const { return defaultLocation_; }
    void SetDefaultLocation(std::shared_ptr<const platform::Location> location) {
        defaultLocation_ = std::move(location);
    }
    const std::shared_ptr<const platform::Location>& CurrentLocation() const { return currentLocation_; }
    void SetCurrentLocation(std::shared_ptr<const platform::Location> location) {
        currentLocation_ = std::move(location);
    }
    // Held weakly: a screen that went away is never touched.
    std::shared_ptr<platform::ViewController> PendingHost() const { return pendingHost_.lock(); }
    void SetPendingHost(const std::shared_ptr<platform::ViewController>& host) { pendingHost_ = host; }
    const std::shared_ptr<platform::ViewController>& PendingTarget() const { return pendingTarget_; }
    void SetPendingTarget(std::shared_ptr<platform::ViewController> target) {
        pendingTarget_ = std::move(target);
    }
    const std::shared_ptr<KVNAlertView>& WaitingAlert() const { return waitingAlert_; }
    void SetWaitingAlert(std::shared_ptr<KVNAlertView> alert) { waitingAlert_ = std::move(alert); }
    bool ShowErrors() const { return showErrors_; }
    void SetShowErrors(bool show) { showErrors_ = show; }
    bool HasFix() const { return hasFix_; }
    // Writes one of two console lines first.
    void SetHasFix(bool hasFix);

    static constexpr double kDefaultLatitude = 23.13;
    static constexpr double kDefaultLongitude = 113.37;
    static constexpr double kPushDelay = 0.2;

private:
    friend class KVNLocationManagerDelegate;
    void Construct();

    std::shared_ptr<const platform::Location> defaultLocation_;
    std::shared_ptr<const platform::Location> currentLocation_;
    std::weak_ptr<platform::ViewController> pendingHost_;
    std::shared_ptr<platform::ViewController> pendingTarget_;
    std::shared_ptr<KVNAlertView> waitingAlert_;
    bool showErrors_ = true;
    bool hasFix_ = false;
};

// The manager's delegate: takes a fix as the current location (not on the simulator), closes
// the waiting alert and, on the first fix of a cycle, runs the pending push; a failure closes
// the alert, stops the updates and tells the user when the manager shows errors.
class KVNLocationManagerDelegate : public platform::LocationManagerDelegate {
public:
    void DidUpdateToLocation(platform::LocationManager& manager,
                             const std::shared_ptr<const platform::Location>& newLocation,
                             const std::shared_ptr<const platform::Location>& oldLocation) override;
    void DidFailWithError(platform::LocationManager& manager, const platform::LocationError& error) override;
};

// A map annotation with a title, a subtitle and a coordinate the program sets; (0, 0) until it
// does.
class KVNLongTouchAnnotation : public platform::Annotation {
public:
    KVNLongTouchAnnotation(std::string title, std::string subtitle)
        : title_(std::move(title)), subtitle_(std::move(subtitle)) {}

    std::string Title() const override { return title_; }
    std::string Subtitle() const override { return subtitle_; }
    platform::LocationCoordinate2D Coordinate() const override { return coordinate_; }
    void SetCoordinate(platform::LocationCoordinate2D coordinate) override { coordinate_ = coordinate; }

private:
    std::string title_;
    std::string subtitle_;
    platform::LocationCoordinate2D coordinate_;
};

}  // namespace kavrin::pova::common
