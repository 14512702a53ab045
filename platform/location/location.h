#pragma once

#include <memory>
#include <string>

#include "platform/base/clock.h"
#include "platform/runtime/object.h"
#include "platform/runtime/signal.h"

namespace platform {

// A place on the earth in degrees: latitude first, as the program writes them.
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const LocationCoordinate2D&, const LocationCoordinate2D&) = default;
};
// Latitude within ±90 and longitude within ±180.
bool IsValidCoordinate(const LocationCoordinate2D& coordinate);
// Great-circle distance in metres (a sphere of the earth's mean radius).
double DistanceInMeters(const LocationCoordinate2D& from, const LocationCoordinate2D& to);

// Accuracy and filter values as the program sets them.
constexpr double kLocationAccuracyBest = -1.0;
constexpr double kDistanceFilterNone = -1.0;

// One position fix: where, how exact (metres; negative when unknown) and when.
class Location : public Object {
public:
    explicit Location(LocationCoordinate2D coordinate, double horizontalAccuracy = 0,
                      Clock::WallTime timestamp = Now());
    Location(double latitude, double longitude) : Location(LocationCoordinate2D{latitude, longitude}) {}

    const LocationCoordinate2D& Coordinate() const { return coordinate_; }
    double HorizontalAccuracy() const { return accuracy_; }
    Clock::WallTime Timestamp() const { return timestamp_; }
    double DistanceFromLocation(const Location& other) const {
        return DistanceInMeters(coordinate_, other.coordinate_);
    }

private:
    LocationCoordinate2D coordinate_;
    double accuracy_;
    Clock::WallTime timestamp_;
};

// Why no position came: values as the program reads them.
enum class LocationErrorCode : int { LocationUnknown = 0, Denied = 1, Network = 2 };
struct LocationError {
    LocationErrorCode code = LocationErrorCode::LocationUnknown;
    std::string message;
};

class LocationManager;

class LocationManagerDelegate : public Object {
public:
    // A new fix; `oldLocation` is the one this manager reported before (nullptr the first time).
    virtual void DidUpdateToLocation(LocationManager& manager,
                                     const std::shared_ptr<const Location>& newLocation,
                                     const std::shared_ptr<const Location>& oldLocation);
    virtual void DidFailWithError(LocationManager& manager, const LocationError& error);
};

// Position updates for the program. Between Start and Stop it reports every fix of the device
// (DeviceLocation) that lies farther than the distance filter from the last one it reported
// since the start (the first fix after a start is always reported), and every failure, to its
// delegate on the main run loop. Starting while location services are off reports Denied;
// starting while the device fails to find its position reports that failure; starting while
// the device knows its position reports that position first. The manager keeps its delegate
// alive (it must hold the manager by a raw or weak pointer). Main thread only.
class LocationManager : public Object {
public:
    LocationManager();
    ~LocationManager() override;

    // Whether the device's location services are on (DeviceLocation).
    static bool LocationServicesEnabled();

    void SetDelegate(std::shared_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    LocationManagerDelegate* Delegate() const { return delegate_.get(); }
    // Metres; kLocationAccuracyBest asks for the best the device has. The simulated fixes come
    // with the accuracy they were given, so the value is kept only.
    double DesiredAccuracy() const { return desiredAccuracy_; }
    void SetDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    // Metres a fix must lie from the last reported one to be reported; kDistanceFilterNone
    // reports every fix.
    double DistanceFilter() const { return distanceFilter_; }
    void SetDistanceFilter(double metres) { distanceFilter_ = metres; }

    virtual void StartUpdatingLocation();
    virtual void StopUpdatingLocation();
    bool IsUpdating() const { return updating_; }
    // The last fix this manager reported (nullptr before the first).
    const std::shared_ptr<const Location>& GetLocation() const { return location_; }

private:
    friend class DeviceLocation;
    void Report(const std::shared_ptr<const Location>& fix);
    void ReportFailure(const LocationError& error);

    std::shared_ptr<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = kLocationAccuracyBest;
    double distanceFilter_ = kDistanceFilterNone;
    bool updating_ = false;
    std::shared_ptr<const Location> location_;
    // What the distance filter measures from; forgotten at every stop.
    std::shared_ptr<const Location> filterReference_;
};

// Registers LocationManager and LocationManagerDelegate under those names (once), for the
// program's subclasses.
void RegisterLocationClasses();

// The device's position as tests and the terminal set it ("gps LAT LON", "gps fail", "gps off"):
// the one source of the managers' fixes and of the maps' user location. Main thread only;
// the managers hear of a change on the main run loop.
class DeviceLocation {
public:
    // Location services on or off (either ends a failure). Off: the updating managers are told
    // Denied, and the position is forgotten.
    static void SetServicesEnabled(bool enabled);
    static bool ServicesEnabled();
    // A new fix (ignored, with a console line, while services are off or when the coordinate is
    // not valid); it ends a failure.
    static void Fix(LocationCoordinate2D coordinate, double horizontalAccuracy = 10);
    // The receiver fails to find the position, and goes on failing until the next fix or until
    // services are switched (off, or on again): the updating managers are told now, and every
    // manager that starts meanwhile is told at its start.
    static void Fail(LocationErrorCode code = LocationErrorCode::LocationUnknown);
    // Has the device find its position on its own, as a phone with location services on does:
    // `seconds` after a manager starts updating (or services come on, or a failure ends, while
    // one updates) with no position known and no failure, it takes the last place Fix was given,
    // else `fallback`. Unless asked, a position comes only through Fix.
    static void FindPositionOnItsOwn(double seconds, LocationCoordinate2D fallback);
    // The position the device knows (nullptr when none).
    static std::shared_ptr<const Location> Current();
    // Raised on the main run loop after every fix (and when services go off, with no position).
    static Signal<>& Changed();
    // Services on, no position, no failure, no updating managers, no position of its own (tests).
    static void Reset();
};

}  // namespace platform
