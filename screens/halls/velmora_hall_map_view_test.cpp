// The hall map: how the menu opens it in each location mode, the nearby pins, the search
// around a dropped pin, the hall's screen from a pin's callout and the single-hall mode.
#include "screens/halls/velmora_hall_map_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/location/location.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "screens/halls/halls_test_support.h"
#include "screens/halls/my_hall_annotation.h"
#include "screens/halls/velmora_hall_menu_view.h"
#include "screens/halls/velmora_hall_queue_view.h"
#include "uitoolkit/kvn_location_manager.h"

namespace application {
namespace {

namespace orlen = kavrin::pova::orlen;
using kavrin::pova::common::KVNLocationManager;
using kavrin::pova::common::KVNLongTouchAnnotation;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Shared steps of the tests: reaching the map by way of the menu, picking the hall pins out of the
// map's annotations and finding the button in a pin's callout.
class HallMapTest : public testing::HallScreenTest {
protected:
    // The cast leaves out annotations of other kinds, such as the search pin. The map's own order
    // is kept, which the tests rely on when they take the front pin for the nearest hall.
    std::vector<std::shared_ptr<MyHallAnnotation>> HallPins(VelmoraHallMapView& map) {
        std::vector<std::shared_ptr<MyHallAnnotation>> pins;
        for (const auto& annotation : map.mapView->Annotations())
            if (auto pin = std::dynamic_pointer_cast<MyHallAnnotation>(annotation)) pins.push_back(pin);
        return pins;
    }
    std::shared_ptr<VelmoraHallMenuView> OpenMenu() { return Push(std::make_shared<VelmoraHallMenuView>()); }
    // Suits the cases in which the map comes at once. While a first fix is awaited the menu is
    // still the top screen, so those tests look at the stack names instead.
    VelmoraHallMapView* OpenMapFromMenu() {
        OpenMenu();
        Tap("附近营业厅");
        return TopAs<VelmoraHallMapView>();
    }
    // A callout that is not up ends the test with an exception rather than a null dereference, so
    // the pin must be selected before this is called. The reference cast throws too if the
    // accessory is something other than a button.
    static platform::Button& CalloutButton(platform::MapView& map, const platform::Annotation& annotation) {
        auto* view = map.ViewForAnnotation(&annotation);
        if (!view || !view->Callout()) throw std::logic_error("no callout up");
        return dynamic_cast<platform::Button&>(*view->Callout()->RightAccessory());
    }
};

// Stored position: the map comes at once around it, without the location service.
TEST_F(HallMapTest, StoredPositionOpensTheMapAtOnceWithTheNearestHalls) {
    Start();
    UseStoredPosition(23.13, 113.37);
    auto* map = OpenMapFromMenu();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(KVNLocationManager::Instance().IsUpdating());
    auto pins = HallPins(*map);
    // Five by default, nearest first; the span follows the fifth (2.8 km: below the 5 km step).
    ASSERT_EQ(pins.size(), 5u);
    EXPECT_EQ(pins[0]->Hall()->Code(), "H2001");
    EXPECT_EQ(pins[4]->Hall()->Code(), "H2004");
    // Indexes count from 0, so the fifth pin has 4.
    EXPECT_EQ(pins[4]->Index(), 4);
    EXPECT_DOUBLE_EQ(map->mapView->Region().span.latitudeDelta, 0.09);
    EXPECT_DOUBLE_EQ(map->mapView->Region().center.latitude, 23.13);
    // The nearest hall's callout opens by itself.
    ASSERT_EQ(map->mapView->SelectedAnnotations().size(), 1u);
    EXPECT_EQ(map->mapView->SelectedAnnotations()[0], pins[0]);
    EXPECT_THAT(Screen(), HasSubstr("东城中心营业厅"));
    // No locate button without the location service.
    EXPECT_EQ(map->LocateButton(), nullptr);
    EXPECT_NE(map->PressRecognizer(), nullptr);
}

TEST_F(HallMapTest, NearbyCountAndSpanTableDecideThePins) {
    Start();
    UseStoredPosition(23.13, 113.37);
    // Set before the map is opened, because the count is read at the moment the nearby list is
    // built.
    orlen::AppSettings::Instance().SetNearbyCount(3);
    auto* map = OpenMapFromMenu();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(HallPins(*map).size(), 3u);
    // The third is 0.9 km away: the first step (below 1 km).
    EXPECT_DOUBLE_EQ(map->mapView->Region().span.latitudeDelta, 0.02);
}

TEST_F(HallMapTest, NoHallWithin20KmIsTold) {
    Start();
    // This is 1.87 degrees of latitude north of the position the other tests use, roughly 200 km,
    // so the halls found there are far out of range. The map still opens, only without hall pins.
    UseStoredPosition(25.0, 113.37);
    auto* map = OpenMapFromMenu();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(HallPins(*map).empty());
    EXPECT_THAT(Screen(), HasSubstr("您附近20公里内没有营业厅"));
}

// Located by the device: the map waits for the first fix and comes 0.2 s after it.
TEST_F(HallMapTest, LocatingPushesTheMapShortlyAfterTheFirstFix) {
    Start();
    OpenMenu();
    Tap("附近营业厅");
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallMenuView");
    EXPECT_TRUE(KVNLocationManager::Instance().IsUpdating());
    platform::DeviceLocation::Fix({23.125, 113.357});
    RunUntilIdle();
    // After 0.1 s the delay of 0.2 s is still running, so the menu must be on top. The next 0.15 s
    // bring the total to 0.25 s and the map is due.
    Advance(0.1);
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallMenuView");
    Advance(0.15);
    ASSERT_EQ(SelectedStackNames().back(), "VelmoraHallMapView");
    auto* map = TopAs<VelmoraHallMapView>();
    // H2003 lies less than 100 m from this fix, whereas the stored position of the other tests has
    // H2001 in front. The order therefore shows that the fix was used.
    EXPECT_EQ(HallPins(*map).front()->Hall()->Code(), "H2003");
    // Located: the locate button, with its picture.
    ASSERT_NE(map->LocateButton(), nullptr);
    EXPECT_NE(map->LocateButton()->GetImage(), nullptr);
}

TEST_F(HallMapTest, LocatingWithAFixKnownOpensTheMapAtOnce) {
    Start();
    auto menu = OpenMenu();
    auto& location = KVNLocationManager::Instance();
    // With a fix already known there is nothing to wait for: the map is expected right after the
    // tap, with no time advanced.
    location.SetHasFix(true);
    Tap("附近营业厅");
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallMapView");
    // The map was opened directly, so no screen may be left waiting for a fix.
    EXPECT_EQ(location.PendingTarget(), nullptr);
}

TEST_F(HallMapTest, LocatingFailureOrServicesOffOpenNothing) {
    Start();
    OpenMenu();
    Tap("附近营业厅");
    platform::DeviceLocation::Fail();
    RunUntilIdle();
    // A full second is well past the 0.2 s delay, so a map still on its way would have come up by
    // now.
    Advance(1.0);
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallMenuView");
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    // The alert is dismissed before the next tap, so the one found afterwards must belong to the
    // second try.
    PressAlertButton(0);
    // The device goes on failing: the next try is told so too, rather than waiting on.
    Tap("附近营业厅");
    Advance(1.0);
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(platform::inspect::VisibleAlert()->Title(), "定位失败");
    PressAlertButton(0);

    platform::DeviceLocation::SetServicesEnabled(false);
    RunUntilIdle();
    Tap("附近营业厅");
    const auto& alerts = platform::inspect::AlertsShown();
    ASSERT_FALSE(alerts.empty());
    EXPECT_THAT(alerts.back().message, HasSubstr("定位"));
    PressAlertButton(0);
    // Dismissing the alert must not open the map either, so time is given once more before the
    // stack is checked.
    Advance(1.0);
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallMenuView");
}

// A press held for a second drops one pin (whatever the press reports meanwhile) and takes the
// hall pins away; its callout button shows the halls nearest to it.
TEST_F(HallMapTest, LongPressDropsASearchPinAndSearchesAroundIt) {
    Start();
    UseStoredPosition(23.13, 113.37);
    auto* map = OpenMapFromMenu();
    ASSERT_NE(map, nullptr);
    // Held for three seconds, well beyond the one needed, so that later reports of the same press
    // would show up as extra pins.
    platform::UserLongPress(*map->mapView, {160, 100}, 3.0);
    RunUntilIdle();
    ASSERT_NE(map->LongTouchPin(), nullptr);
    EXPECT_TRUE(HallPins(*map).empty());
    EXPECT_EQ(map->GestureToggle(), 0);
    // Counted over all annotations, because LongTouchPin() returns a single pin and would not
    // reveal a second one left on the map.
    int searchPins = 0;
    for (const auto& annotation : map->mapView->Annotations())
        searchPins += std::dynamic_pointer_cast<KVNLongTouchAnnotation>(annotation) != nullptr;
    EXPECT_EQ(searchPins, 1);
    const auto dropped = map->LongTouchPin()->Coordinate();
    // The press at x = 160 is in the middle of the map's width, so the longitude stays that of the
    // centre.
    EXPECT_NEAR(dropped.longitude, 113.37, 1e-9);
    // The top edge lies half the span of 0.09 above the centre, at 23.13 + 0.045 = 23.175. A press
    // 100 points down a map 367 points high takes off 100 / 367 * 0.09, about 0.0245, which leaves
    // about 23.1505.
    EXPECT_NEAR(dropped.latitude, 23.13 + 0.045 - 100.0 / 367 * 0.09, 1e-9);
    EXPECT_THAT(Screen(), HasSubstr("搜索附近的营业厅"));

    platform::UserTap(CalloutButton(*map->mapView, *map->LongTouchPin()));
    RunUntilIdle();
    auto pins = HallPins(*map);
    ASSERT_EQ(pins.size(), 5u);
    const auto first = pins[0]->Hall();
    // Each pin is measured from the dropped point and must be no nearer than the first one. The
    // order among the remaining pins is not checked here.
    for (const auto& pin : pins) {
        const auto& hall = *pin->Hall();
        EXPECT_LE(orlen::GeoHelper::DistanceKm(dropped.latitude, dropped.longitude, first->Latitude(),
                                               first->Longitude()),
                  orlen::GeoHelper::DistanceKm(dropped.latitude, dropped.longitude, hall.Latitude(),
                                               hall.Longitude()));
    }
    // The search also moves the map, which is now centred on the dropped pin.
    EXPECT_DOUBLE_EQ(map->mapView->CenterCoordinate().latitude, dropped.latitude);

    // A second press takes the first search pin and the hall pins away.
    platform::UserLongPress(*map->mapView, {100, 250}, 1.5);
    RunUntilIdle();
    EXPECT_TRUE(HallPins(*map).empty());
    // The pin is fetched from the map again because the second press replaced it, while the local
    // value is a copy that still holds the first position. The second press is lower on the
    // screen, so the latitudes must differ.
    EXPECT_NE(map->LongTouchPin()->Coordinate().latitude, dropped.latitude);
}

TEST_F(HallMapTest, CalloutButtonOpensTheHallWithAPictureOfTheMap) {
    Start();
    UseStoredPosition(23.13, 113.37);
    auto* map = OpenMapFromMenu();
    ASSERT_NE(map, nullptr);
    auto nearest = HallPins(*map).front();
    platform::UserTap(CalloutButton(*map->mapView, *nearest));
    RunUntilIdle();
    auto* hall = TopAs<VelmoraHallQueueView>();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->Hall()->Code(), "H2001");
    ASSERT_NE(hall->Picture(), nullptr);
    // Pixels divided by the scale give points, so the expected side of 65 does not depend on the
    // density of the screen.
    EXPECT_DOUBLE_EQ(hall->Picture()->PixelWidth() / hall->Picture()->Scale(), 65);
    EXPECT_DOUBLE_EQ(hall->Picture()->PixelHeight() / hall->Picture()->Scale(), 65);
    // Compares pointers: the hall's screen must show the very image it was handed, not another one
    // of the same size.
    EXPECT_EQ(hall->imageHall->GetImage(), hall->Picture());
    // The other pins and the bubble are back.
    for (const auto& pin : HallPins(*map))
        if (auto view = pin->PinView()) {
            EXPECT_FALSE(view->Hidden());
        }
}

TEST_F(HallMapTest, PictureOfAPinAtTheScreensEdgeIsCutToTheScreen) {
    Start();
    UseStoredPosition(23.13, 113.37);
    auto* map = OpenMapFromMenu();
    ASSERT_NE(map, nullptr);
    auto nearest = HallPins(*map).front();
    // The pin at the map's left edge: half the square lies off the screen.
    map->mapView->SetCenterCoordinate(
        {nearest->Coordinate().latitude,
         nearest->Coordinate().longitude + map->mapView->Region().span.longitudeDelta / 2},
        false);
    // The callout has to be up again after the move, since CalloutButton throws without one.
    map->mapView->SelectAnnotation(nearest, false);
    RunUntilIdle();
    platform::UserTap(CalloutButton(*map->mapView, *nearest));
    RunUntilIdle();
    auto* hall = TopAs<VelmoraHallQueueView>();
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(hall->Picture(), nullptr);
    // The pin sits on the left edge, so the cut shows in the width. Only a width below the full 65
    // points is required, not an exact figure.
    EXPECT_LT(hall->Picture()->PixelWidth() / hall->Picture()->Scale(), 65);
}

TEST_F(HallMapTest, SingleHallModeShowsOnePinAndOpensTheRoute) {
    Start();
    orlen::AppSettings::Instance().SetLocationMode(orlen::SettingsEnumB::DeviceLocation);
    auto map = std::make_shared<VelmoraHallMapView>();
    // The button setting and the hall are both given before the push, so the map has them when it
    // comes up.
    map->SetShowCalloutButton(false);
    map->SetSelectedHall(HallByCode("H2003"));
    Push(map);
    auto pins = HallPins(*map);
    ASSERT_EQ(pins.size(), 1u);
    // There is no search around a dropped pin in this mode, hence no recognizer for the long
    // press.
    EXPECT_EQ(map->PressRecognizer(), nullptr);
    // With one hall there is no list of distances to fit, so the span comes from the settings and
    // not from the distance steps.
    EXPECT_DOUBLE_EQ(map->mapView->Region().span.latitudeDelta,
                     orlen::AppSettings::Instance().NearbyMapSpan());
    auto* view = map->mapView->ViewForAnnotation(pins[0].get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->RightCalloutAccessoryView(), nullptr);
    ASSERT_NE(map->LocateButton(), nullptr);
    // The button that locates the user among nearby halls carries the route caption here.
    EXPECT_EQ(map->LocateButton()->Title(), "路线导航");

    Tap("路线导航");
    ASSERT_EQ(platform::inspect::UrlsOpened().size(), 1u);
    const std::string url = platform::inspect::UrlsOpened()[0];
    // The expected URL comes from the manager itself, so this checks the values passed to it, the
    // hall's coordinates and 17, rather than the format of the URL.
    EXPECT_EQ(url, KVNLocationManager::Instance().RouteUrl(platform::Location(23.125070, 113.356455), 17.0f));
    EXPECT_THAT(url, HasSubstr("17"));
    // The button must still be enabled afterwards, so that the route can be opened again.
    EXPECT_TRUE(map->LocateButton()->Enabled());
}

TEST_F(HallMapTest, EveryRegionChangeIsStoredInTheSettingsFile) {
    Start();
    UseStoredPosition(23.13, 113.37);
    auto* map = OpenMapFromMenu();
    ASSERT_NE(map, nullptr);
    platform::UserPanMap(*map->mapView, 0, 100);
    RunUntilIdle();
    // Read after the pan has settled, since the settings are compared with the final region and
    // not with one passed on the way.
    const auto centre = map->mapView->CenterCoordinate();
    auto& settings = orlen::AppSettings::Instance();
    EXPECT_DOUBLE_EQ(settings.DefaultLatitude(), centre.latitude);
    EXPECT_DOUBLE_EQ(settings.DefaultLongitude(), centre.longitude);
    EXPECT_DOUBLE_EQ(settings.MapSpan(), map->mapView->Region().span.latitudeDelta);
    // In the file: a fresh load reads it back.
    orlen::AppSettings::Reset();
    // A tolerance is used here, unlike in the exact comparisons above, because this value has been
    // written to the file and read back.
    EXPECT_NEAR(orlen::AppSettings::Instance().DefaultLatitude(), centre.latitude, 1e-9);
}

TEST_F(HallMapTest, LeavingTheMapStopsTheLocationService) {
    Start();
    OpenMenu();
    // Pretends a fix is known so that the map opens without waiting.
    KVNLocationManager::Instance().SetHasFix(true);
    Tap("附近营业厅");
    ASSERT_EQ(SelectedStackNames().back(), "VelmoraHallMapView");
    GoBack();
    EXPECT_FALSE(KVNLocationManager::Instance().IsUpdating());
    // The fix goes together with the service, so the next opening has to wait for a new one, as in
    // the first-fix test above.
    EXPECT_FALSE(KVNLocationManager::Instance().HasFix());
}

}  // namespace
}  // namespace application
