// The WLAN menu, search, detail and map: where they differ from their hall twins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "appdata/hall_catalog.h"
#include "platform/location/location.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"
#include "screens/wlan/my_hot_annotation.h"
#include "screens/wlan/velmora_wlan_detail_view.h"
#include "screens/wlan/velmora_wlan_menu_view.h"
#include "screens/wlan/velmora_wlan_search_view.h"
#include "screens/wlan/velmora_wlan_view.h"
#include "uitoolkit/kvn_location_manager.h"

namespace application {
namespace {

namespace orlen = kavrin::pova::orlen;
using kavrin::pova::common::KVNLocationManager;
using ::testing::HasSubstr;

// Shared set-up for the WLAN screen tests. A test calls Start first; Start and Push both end by
// running the app until idle, so that the checks look at settled screens.
class WlanScreensTest : public testing::ScreenTest {
protected:
    void Start() {
        Launch();
        // Cleared between the launch and the first idle run, so that work done in that run already
        // sees the flag off.
        orlen::AppSettings::Instance().SetNewVersionAvailable(false);
        RunUntilIdle();
    }
    // Hands the screen back with its own type, so that a test can reach its members after the
    // push.
    template <class T>
    std::shared_ptr<T> Push(std::shared_ptr<T> screen) {
        SelectedStack().PushViewController(screen, false);
        RunUntilIdle();
        return screen;
    }
    // Takes the position from the settings instead of the device, so that the nearby hotspots do
    // not depend on where the test runs. Call it before a map opens.
    static void UseStoredPosition(double latitude, double longitude) {
        auto& settings = orlen::AppSettings::Instance();
        settings.SetLocationMode(orlen::SettingsEnumB::DefaultPosition);
        settings.SetDefaultLatitude(latitude);
        settings.SetDefaultLongitude(longitude);
    }
    static std::vector<std::shared_ptr<MyHotAnnotation>> Pins(VelmoraWlanView& map) {
        std::vector<std::shared_ptr<MyHotAnnotation>> pins;
        // The map also holds other annotations, such as the long-touch pin. The cast gives null
        // for those, which leaves only hotspot pins.
        for (const auto& annotation : map.mapView->Annotations())
            if (auto pin = std::dynamic_pointer_cast<MyHotAnnotation>(annotation)) pins.push_back(pin);
        return pins;
    }
    static std::shared_ptr<orlen::HotspotRecord> FirstHotspot() {
        return orlen::HotspotCatalog::Instance()->GetItem(0);
    }
};

// The customer-care and operations menus open the WLAN screens by name.
TEST_F(WlanScreensTest, FactoryOpensTheWlanScreensByName) {
    Start();
    // Needed for the map, the last of the three screens; the menu and the search are opened with
    // the same settings.
    UseStoredPosition(23.13, 113.37);
    for (const auto name : {screen_names::kVelmoraWLanMenuView, screen_names::kVelmoraWLanSearchView,
                            screen_names::kVelmoraWlanView}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ScreenFactory::Open(SelectedStack(), name));
        RunUntilIdle();
        EXPECT_EQ(SelectedStackNames().back(), name);
        // Leaves the opened screen, so that the next name does not start on top of it.
        GoBack();
    }
}

TEST_F(WlanScreensTest, MenuOpensTheSearchAndLaterRowsDoNothing) {
    Start();
    auto menu = Push(std::make_shared<VelmoraWLanMenuView>());
    EXPECT_THAT(Screen(), HasSubstr("附近热点 | 在地图上查看离您最近的热点"));
    Tap("热点查询");
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraWLanSearchView");
    GoBack();
    // The menu handles rows 0 and 1 only, so row 2 is passed to the handler directly and the menu
    // must stay on top.
    menu->RowSelected(2);
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraWLanMenuView");
}

TEST_F(WlanScreensTest, SearchFindsByTheLandmarkAndOpensTheDetail) {
    Start();
    auto search = Push(std::make_shared<VelmoraWLanSearchView>());
    const auto& all = *orlen::HotspotCatalog::Instance();
    // Nothing has been typed yet, so the result must be the whole catalog.
    EXPECT_EQ(search->ResultCount(), all.Count());
    const auto hotspot = all.GetItem(3);
    // An empty landmark would make the search text empty and prove nothing. The text typed next is
    // cut by bytes: six are two whole characters where each takes three in UTF-8, as common
    // Chinese ones do.
    ASSERT_FALSE(hotspot->Info4().empty());
    // Part of the landmark, the last field searched.
    platform::UserType(*search->searchBar, hotspot->Info4().substr(0, 6));
    RunUntilIdle();
    ASSERT_GE(search->ResultCount(), 1);
    bool found = false;
    // Other hotspots may match the same text, so the wanted one is accepted in any row. Records
    // are compared by pointer.
    for (int i = 0; i < search->ResultCount(); ++i) found = found || search->Results()->GetItem(i) == hotspot;
    EXPECT_TRUE(found);

    platform::UserType(*search->searchBar, hotspot->Name());
    RunUntilIdle();
    EXPECT_THAT(Screen(), HasSubstr("地址：" + hotspot->Address()));
    // Row 0 is tapped next, so it has to be this hotspot for the detail check to mean anything.
    ASSERT_EQ(search->Results()->GetItem(0), hotspot);
    platform::UserTapRow(*search->tableView, {0, 0});
    RunUntilIdle();
    auto* detail = TopAs<VelmoraWLanDetailView>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Hotspot(), hotspot);
    // A detail opened from the search gets no picture, unlike one opened from a map callout.
    EXPECT_EQ(detail->Picture(), nullptr);
}

// The coverage may take ten lines; the row follows the measured text; the header is new at
// every request and the other rows are 30 high.
TEST_F(WlanScreensTest, DetailRowsAndHeader) {
    Start();
    // A copy, so that the long coverage set below stays out of the catalog's shared record.
    auto record = std::make_shared<orlen::HotspotRecord>(*FirstHotspot());
    std::string coverage;
    // Each pass adds thirteen characters, and the expected height counts one line of 18 for each
    // pass: 12 * 18 = 216.
    for (int i = 0; i < 12; ++i) coverage += "一二三四五六七八九十一二三";
    record->SetInfo5(coverage);
    auto detail = std::make_shared<VelmoraWLanDetailView>();
    detail->SetHotspot(record);
    Push(detail);
    auto& table = *detail->tableView;
    EXPECT_DOUBLE_EQ(detail->Text8Size().height, 12 * 18.0);
    // The row is the measured text plus 10, here 216 + 10 = 226, although the label itself is held
    // to ten lines.
    EXPECT_DOUBLE_EQ(table.RectForRowAtIndexPath({0, 1}).Height(), 12 * 18.0 + 10);
    auto cell = table.CellForRowAtIndexPath({0, 1});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->DetailTextLabel()->NumberOfLines(), 10);
    EXPECT_EQ(cell->TextLabel()->Text(), "覆盖范围");
    EXPECT_EQ(table.NumberOfRowsInSection(0), 2);
    EXPECT_DOUBLE_EQ(table.RectForFooterInSection(0).Height(), 0);

    auto* source = table.Source();
    auto first = source->ViewForHeaderInSection(table, 0);
    auto second = source->ViewForHeaderInSection(table, 0);
    EXPECT_NE(first, second);
    EXPECT_DOUBLE_EQ(first->SubviewAt(0)->Frame().origin.x, 15);
    // Asks the source for a path other than the coverage row's, so the fixed height applies
    // instead of a measured one.
    EXPECT_DOUBLE_EQ(source->HeightForRowAtIndexPath(table, {1, 0}), 30);
}

// The WLAN map offers the locate button whenever location services are on; the hall map only
// while it locates the device.
TEST_F(WlanScreensTest, LocateButtonFollowsTheLocationServices) {
    Start();
    UseStoredPosition(23.13, 113.37);
    auto map = Push(std::make_shared<VelmoraWlanView>());
    EXPECT_NE(map->LocateButton(), nullptr);
    EXPECT_FALSE(map->mapView->MultipleTouchEnabled());

    // The first map is left before the services go off, so that the second one is built entirely
    // under the new state.
    GoBack();
    platform::DeviceLocation::SetServicesEnabled(false);
    RunUntilIdle();
    orlen::AppSettings::Instance().SetLocationMode(orlen::SettingsEnumB::DeviceLocation);
    auto off = Push(std::make_shared<VelmoraWlanView>());
    // Device mode with the services off: the button must be missing.
    EXPECT_EQ(off->LocateButton(), nullptr);
}

TEST_F(WlanScreensTest, MapMenuHandOffAndCalloutOpenTheDetailWithPicture) {
    Start();
    UseStoredPosition(23.13, 113.37);
    Push(std::make_shared<VelmoraWLanMenuView>());
    Tap("附近热点");
    auto* map = TopAs<VelmoraWlanView>();
    ASSERT_NE(map, nullptr);
    auto pins = Pins(*map);
    ASSERT_FALSE(pins.empty());
    ASSERT_FALSE(map->mapView->SelectedAnnotations().empty());
    // The first pin is already selected when the map opens, so its callout can be used below
    // without tapping the pin.
    EXPECT_EQ(map->mapView->SelectedAnnotations().front(), pins.front());
    auto* view = map->mapView->ViewForAnnotation(pins.front().get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Callout(), nullptr);
    platform::UserTap(*view->Callout()->RightAccessory());
    RunUntilIdle();
    auto* detail = TopAs<VelmoraWLanDetailView>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Hotspot(), pins.front()->Hotspot());
    // The callout passes its picture on to the detail.
    EXPECT_NE(detail->Picture(), nullptr);

    // The detail's map: the hotspot alone, its route at zoom 17.
    Tap("查看地图");
    auto* single = TopAs<VelmoraWlanView>();
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(Pins(*single).size(), 1u);
    // The map of a lone hotspot has no press recogniser, while the nearby map answers a long press
    // with a search pin.
    EXPECT_EQ(single->PressRecognizer(), nullptr);
    Tap("路线导航");
    // Must be exactly one, which also makes index 0 below valid.
    ASSERT_EQ(platform::inspect::UrlsOpened().size(), 1u);
    const auto& hotspot = *detail->Hotspot();
    // The expected address comes from the same RouteUrl function, so this checks the position and
    // zoom handed to it, not the form of the address.
    EXPECT_EQ(platform::inspect::UrlsOpened()[0],
              KVNLocationManager::Instance().RouteUrl(
                  platform::Location(hotspot.Latitude(), hotspot.Longitude()), 17.0f));
}

// Both maps store one position: moving the WLAN map moves the start of a map opened later
// from the stored position.
TEST_F(WlanScreensTest, MovingTheMapStoresTheSharedStartPosition) {
    Start();
    UseStoredPosition(23.13, 113.37);
    Push(std::make_shared<VelmoraWLanMenuView>());
    Tap("附近热点");
    auto* map = TopAs<VelmoraWlanView>();
    ASSERT_NE(map, nullptr);
    // A sideways move, which is why the checks below compare the longitude.
    platform::UserPanMap(*map->mapView, 80, 0);
    RunUntilIdle();
    // Read before the map is left, then used twice: against the stored setting at once, and
    // against the current location after the map is opened again.
    const auto moved = map->mapView->CenterCoordinate();
    EXPECT_DOUBLE_EQ(orlen::AppSettings::Instance().DefaultLongitude(), moved.longitude);
    GoBack();
    Tap("附近热点");
    ASSERT_NE(TopAs<VelmoraWlanView>(), nullptr);
    EXPECT_DOUBLE_EQ(KVNLocationManager::Instance().CurrentLocation()->Coordinate().longitude,
                     moved.longitude);
}

TEST_F(WlanScreensTest, LongPressOnTheMapSearchesHotspotsAroundThePin) {
    Start();
    UseStoredPosition(23.13, 113.37);
    auto map = Push(std::make_shared<VelmoraWlanView>());
    platform::UserLongPress(*map->mapView, {200, 150}, 1.2);
    RunUntilIdle();
    ASSERT_NE(map->LongTouchPin(), nullptr);
    // The press places its own pin but no hotspots; those come only after the button in that pin's
    // callout is tapped, as the last check shows.
    EXPECT_TRUE(Pins(*map).empty());
    EXPECT_THAT(Screen(), HasSubstr("点击按钮搜索附近的热点"));
    auto* view = map->mapView->ViewForAnnotation(map->LongTouchPin().get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Callout(), nullptr);
    platform::UserTap(*view->Callout()->RightAccessory());
    RunUntilIdle();
    EXPECT_FALSE(Pins(*map).empty());
}

}  // namespace
}  // namespace application
