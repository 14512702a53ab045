/*
 * Drives location managers through the device's static controls on a run loop that the tests step
 * by hand, and checks which fixes and failures the delegates hear. A typical test puts
 * DeviceLocation into a state, starts a manager, runs the loop and reads the vectors a Recorder
 * filled; deliveries wait for the loop, so an assertion placed before the run sees the old state.
 * DeviceLocation is shared by the whole process, so the fixture resets it before and after each
 * test. A second fixture adds a virtual clock for delays, while the geometry test needs neither
 * device nor loop.
 */
#include "platform/location/location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/runloop/run_loop.h"

namespace platform {
namespace {

// Writes what the manager reports, one line each.
class Recorder : public LocationManagerDelegate {
public:
    void DidUpdateToLocation(LocationManager&, const std::shared_ptr<const Location>& now,
                             const std::shared_ptr<const Location>& before) override {
        fixes.push_back(now->Coordinate());
        // {-1, -1} stands for "no location before", which keeps one entry here per fix, so the
        // same index pairs the two vectors. It lies in the ordinary range of degrees, so a test
        // must not use it as a real place.
        previous.push_back(before ? before->Coordinate() : LocationCoordinate2D{-1, -1});
    }
    void DidFailWithError(LocationManager&, const LocationError& error) override {
        failures.push_back(error.code);
    }

    // Fixes and failures are kept apart, so the order between a fix and a failure cannot be read
    // from a recorder.
    std::vector<LocationCoordinate2D> fixes;
    std::vector<LocationCoordinate2D> previous;
    std::vector<LocationErrorCode> failures;
};

class LocationTest : public ::testing::Test {
protected:
    LocationTest() {
        DeviceLocation::Reset();
        manager_->SetDelegate(recorder_);
    }
    // The body runs before the members are destroyed, so the device is reset while the loop and
    // the manager still exist.
    ~LocationTest() override { DeviceLocation::Reset(); }

    // Declared first, so the loop is built before the manager and destroyed after it.
    ScopedMainRunLoop loop_;
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
    std::shared_ptr<LocationManager> manager_ = std::make_shared<LocationManager>();
};

TEST_F(LocationTest, FixesReachUpdatingManagersOnTheRunLoopPastTheDistanceFilter) {
    const LocationCoordinate2D home{23.13, 113.37};
    DeviceLocation::Fix(home);
    loop_.Loop().RunUntilIdle();
    EXPECT_TRUE(recorder_->fixes.empty()) << "a manager that is not updating hears nothing";

    manager_->SetDistanceFilter(5);
    manager_->StartUpdatingLocation();
    EXPECT_TRUE(recorder_->fixes.empty()) << "callbacks come on the run loop";
    loop_.Loop().RunUntilIdle();
    ASSERT_EQ(recorder_->fixes.size(), 1u) << "a new listener hears the known position at once";
    EXPECT_EQ(recorder_->fixes[0], home);
    EXPECT_EQ(recorder_->previous[0], (LocationCoordinate2D{-1, -1}));

    // A degree of latitude is about 111195 m, so 0.00002 degrees is 2.2 m, under the filter's 5,
    // and 0.001 degrees is 111 m. Both fixes are given before the loop runs, so one run must drop
    // the first and deliver the second.
    DeviceLocation::Fix({23.13002, 113.37});  // about 2 m north: inside the filter
    DeviceLocation::Fix({23.131, 113.37});    // about 110 m north
    loop_.Loop().RunUntilIdle();
    ASSERT_EQ(recorder_->fixes.size(), 2u);
    EXPECT_EQ(recorder_->fixes[1], (LocationCoordinate2D{23.131, 113.37}));
    EXPECT_EQ(recorder_->previous[1], home)
        << "the old location is the last one reported, not the filtered one";
    EXPECT_EQ(manager_->GetLocation()->Coordinate(), (LocationCoordinate2D{23.131, 113.37}));

    manager_->StopUpdatingLocation();
    // The device still takes this fix while nobody is updating: Current moves on though the count
    // of reports stays at two.
    DeviceLocation::Fix({24, 114});
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(recorder_->fixes.size(), 2u);
    EXPECT_EQ(DeviceLocation::Current()->Coordinate(), (LocationCoordinate2D{24, 114}));
}

TEST_F(LocationTest, AStartAfterAStopReportsThePositionEvenWhenTheDeviceHasNotMoved) {
    const LocationCoordinate2D home{23.13, 113.37};
    manager_->SetDistanceFilter(100);
    DeviceLocation::Fix(home);
    manager_->StartUpdatingLocation();
    loop_.Loop().RunUntilIdle();
    manager_->StopUpdatingLocation();

    // The position is unchanged, so a filter still measuring its 100 m from the earlier report
    // would swallow this one; stopping and starting has to clear that starting point.
    manager_->StartUpdatingLocation();
    loop_.Loop().RunUntilIdle();
    // The count stays at two only if the filter measures again from the second report: 2.2 m is
    // under 100.
    DeviceLocation::Fix({23.13002, 113.37});  // about 2 m: inside the filter from the new first fix
    loop_.Loop().RunUntilIdle();
    ASSERT_EQ(recorder_->fixes.size(), 2u) << "the first fix after a new start is delivered";
    EXPECT_EQ(recorder_->fixes[1], home);
    EXPECT_EQ(recorder_->previous[1], home) << "the old location is still the last one reported";
}

TEST_F(LocationTest, FailuresAndServicesSwitchedOffAreReported) {
    manager_->StartUpdatingLocation();
    DeviceLocation::Fail();
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(recorder_->failures, std::vector<LocationErrorCode>{LocationErrorCode::LocationUnknown});

    // Both calls come before the loop runs, so the fix is still waiting when the services go off.
    // It is delivered all the same, although the device itself has already forgotten the position.
    DeviceLocation::Fix({23.13, 113.37});
    DeviceLocation::SetServicesEnabled(false);
    EXPECT_FALSE(LocationManager::LocationServicesEnabled());
    EXPECT_EQ(DeviceLocation::Current(), nullptr) << "the position goes with the services";
    DeviceLocation::Fix({23.2, 113.4});  // ignored while off
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(recorder_->failures.back(), LocationErrorCode::Denied);
    ASSERT_EQ(recorder_->fixes.size(), 1u) << "only the fix made before the services went off";

    // Starting while off is refused the same way.
    auto other = std::make_shared<LocationManager>();
    // A recorder of its own, so that its vectors hold only what this manager hears and the whole
    // list can be compared.
    auto otherRecorder = std::make_shared<Recorder>();
    other->SetDelegate(otherRecorder);
    other->StartUpdatingLocation();
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(otherRecorder->failures, std::vector<LocationErrorCode>{LocationErrorCode::Denied});
    EXPECT_TRUE(otherRecorder->fixes.empty());
}

// A receiver that cannot place the device keeps failing: each start meanwhile hears of it, not of
// the position the device knew before, until a fix comes or the services are switched off or on
// again.
TEST_F(LocationTest, AFailureIsToldToEveryStartUntilAFixOrTheServicesAreSwitched) {
    // One way to end a failure, with what a start made afterwards must hear.
    struct Case {
        const char* name;
        std::function<void()> end;
        std::vector<LocationErrorCode> failures;  // heard by the start after the end
        std::size_t fixes;
    };
    // The last row switches the services on without switching them off first. That alone must end
    // the failure, and the one fix expected then can only be the position given before it, as the
    // row gives no other.
    const Case cases[] = {
        {"a fix",
         [] {
             DeviceLocation::Fix({23.14, 113.38});
         },
         {},
         1},
        {"services off", [] { DeviceLocation::SetServicesEnabled(false); }, {LocationErrorCode::Denied}, 0},
        {"services on again", [] { DeviceLocation::SetServicesEnabled(true); }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceLocation::Reset();
        DeviceLocation::Fix({23.13, 113.37});
        DeviceLocation::Fail(LocationErrorCode::Network);
        loop_.Loop().RunUntilIdle();
        // Two starts, because the first must not use the failure up: the second has to hear it
        // again.
        for (int start = 0; start < 2; ++start) {
            auto recorder = std::make_shared<Recorder>();
            manager_->SetDelegate(recorder);
            manager_->StartUpdatingLocation();
            loop_.Loop().RunUntilIdle();
            EXPECT_EQ(recorder->failures, std::vector<LocationErrorCode>{LocationErrorCode::Network})
                << start;
            EXPECT_TRUE(recorder->fixes.empty()) << "the known position is not told while failing";
            manager_->StopUpdatingLocation();
        }
        // Runs while the manager is stopped, so what the start below hears comes from the state
        // the device was left in and not from this change being announced.
        c.end();
        loop_.Loop().RunUntilIdle();
        auto recorder = std::make_shared<Recorder>();
        manager_->SetDelegate(recorder);
        manager_->StartUpdatingLocation();
        loop_.Loop().RunUntilIdle();
        EXPECT_EQ(recorder->failures, c.failures);
        EXPECT_EQ(recorder->fixes.size(), c.fixes);
        manager_->StopUpdatingLocation();
    }
}

TEST_F(LocationTest, AManagerGoneBeforeItsCallbackIsNotCalled) {
    DeviceLocation::Fix({23.13, 113.37});
    manager_->StartUpdatingLocation();
    // The recorder outlives the manager, so its empty list shows that the delivery was dropped,
    // not that the delegate had gone.
    manager_.reset();  // the delivery is already on the run loop
    loop_.Loop().RunUntilIdle();
    EXPECT_TRUE(recorder_->fixes.empty());
}

// A device left to find its position, as a phone with location services on does.
class OwnPositionTest : public LocationTest {
protected:
    // Put on the loop before a test body runs, so the delays below pass in virtual seconds through
    // Advance and cost no real waiting.
    OwnPositionTest() { loop_.Loop().UseVirtualClock(clock_); }
    // Starts the manager afresh, once what was told before has been heard, and lets `seconds`
    // pass: what it heard meanwhile.
    std::shared_ptr<Recorder> StartFor(double seconds) {
        // Must come before the delegate changes: a delivery still waiting would otherwise land in
        // the new recorder.
        loop_.Loop().RunUntilIdle();
        manager_->StopUpdatingLocation();
        auto recorder = std::make_shared<Recorder>();
        manager_->SetDelegate(recorder);
        manager_->StartUpdatingLocation();
        loop_.Loop().Advance(seconds);
        // The manager is left updating, so a caller can advance the clock further and see more
        // arrive in the same recorder.
        return recorder;
    }

    static constexpr double kDelay = 1.0;
    static constexpr LocationCoordinate2D kFallback{23.13, 113.37};
    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>(Clock::WallTime{});
    // Declared after clock_ because it is built from it, and members are built in the order of
    // their declaration.
    ScopedClock scopedClock_{clock_};
};

TEST_F(OwnPositionTest, AStartWithNoPositionFindsTheLastOneGivenOrTheFallbackAfterTheDelay) {
    EXPECT_TRUE(StartFor(5)->fixes.empty()) << "unless asked, only a given fix places the device";

    DeviceLocation::FindPositionOnItsOwn(kDelay, kFallback);
    // The two steps stand on either side of the delay: 0.9 s falls short of 1.0, and 0.2 s more
    // makes 1.1.
    auto recorder = StartFor(kDelay - 0.1);
    EXPECT_TRUE(recorder->fixes.empty()) << "not before the delay";
    loop_.Loop().Advance(0.2);
    EXPECT_EQ(recorder->fixes, std::vector<LocationCoordinate2D>{kFallback});
    ASSERT_NE(DeviceLocation::Current(), nullptr) << "the device knows it now, as the maps show it";

    const LocationCoordinate2D given{23.2, 113.4};
    DeviceLocation::Fix(given);
    DeviceLocation::SetServicesEnabled(false);  // forgets the position, not the place given
    DeviceLocation::SetServicesEnabled(true);
    // The fix given above went to the earlier recorder when StartFor ran the loop, so the one
    // heard here is the device finding the place again, and it must not be the fallback.
    EXPECT_EQ(StartFor(kDelay + 0.1)->fixes, std::vector<LocationCoordinate2D>{given});

    manager_->StopUpdatingLocation();
    DeviceLocation::SetServicesEnabled(false);
    DeviceLocation::SetServicesEnabled(true);
    // Stopped at 0.5 s, halfway through the search. The further 1.0 s passes the moment the
    // position would have been found, so a null Current shows that the search ended with its
    // listener.
    recorder = StartFor(0.5);
    manager_->StopUpdatingLocation();
    loop_.Loop().Advance(kDelay);
    EXPECT_TRUE(recorder->fixes.empty()) << "nobody listens any more";
    EXPECT_EQ(DeviceLocation::Current(), nullptr);
}

// After a failure the device finds nothing on its own, however long it is asked, until a fix is
// given or the services come on again.
TEST_F(OwnPositionTest, AFailureHoldsUntilAFixOrTheServicesComeOn) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a fix",
         [] {
             DeviceLocation::Fix({24, 114});
         }},
        {"services on", [] { DeviceLocation::SetServicesEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceLocation::Reset();
        DeviceLocation::FindPositionOnItsOwn(kDelay, kFallback);
        // Half the delay leaves the search under way with nothing found when the failure comes.
        // Ten more delays then show that the search does not finish behind it.
        auto recorder = StartFor(kDelay / 2);
        DeviceLocation::Fail();  // while the device looks
        loop_.Loop().Advance(10 * kDelay);
        EXPECT_EQ(recorder->failures, std::vector<LocationErrorCode>{LocationErrorCode::LocationUnknown});
        EXPECT_TRUE(recorder->fixes.empty());
        // A new start hears the failure once, not once per delay, though ten delays pass.
        recorder = StartFor(10 * kDelay);
        EXPECT_EQ(recorder->failures, std::vector<LocationErrorCode>{LocationErrorCode::LocationUnknown});
        EXPECT_TRUE(recorder->fixes.empty());
        // Still listening while the failure ends.
        c.end();
        // The recorder is the same and the manager is not started again. A given fix arrives at
        // once; with the services on, the device must look again by itself, and 1.1 s covers its
        // 1.0 s delay.
        loop_.Loop().Advance(kDelay + 0.1);
        EXPECT_EQ(recorder->fixes.size(), 1u);
        EXPECT_NE(DeviceLocation::Current(), nullptr);
    }
}

// Checks the distance and validity functions on plain values. The distances are those of a sphere
// with a radius of 6371 km, where one degree is 2 * pi * 6371000 / 360, about 111195 m; at
// latitude 60 a degree of longitude shrinks by cos 60 = 0.5. The date line row has longitudes 359
// apart that must count as one degree. The limits 90 and -180 are themselves valid, and NaN, which
// fails every ordered comparison, must come out invalid.
TEST(LocationGeometryTest, DistancesAndValidCoordinates) {
    struct Case {
        LocationCoordinate2D from, to;
        double metres;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0},
        {{0, 0}, {0, 1}, 111195},           // a degree along the equator
        {{0, 0}, {1, 0}, 111195},           // a degree of latitude
        {{60, 0}, {60, 1}, 55597},          // shorter where the meridians meet
        {{0, 179.5}, {0, -179.5}, 111195},  // across the date line
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DistanceInMeters(c.from, c.to), c.metres, 1)
            << c.from.latitude << "," << c.from.longitude;
    }
    EXPECT_TRUE(IsValidCoordinate({90, -180}));
    EXPECT_FALSE(IsValidCoordinate({90.0001, 0}));
    EXPECT_FALSE(IsValidCoordinate({0, 180.5}));
    EXPECT_FALSE(IsValidCoordinate({std::nan(""), 0}));
}

}  // namespace
}  // namespace platform
