#include <gtest/gtest.h>

#include "platform/sample/sample_app.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"

namespace sample {
namespace {

using Lines = std::vector<std::string>;

// The sample's map screen opened from the settings tab, under the harness.
class SampleMapTest : public ::testing::Test {
protected:
    SampleMapTest() : harness_(std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata") {
        SampleAppDelegate::Register();
        harness_.Start("SampleAppDelegate");
        UserSelectTab(*App().tabs, 1);
        harness_.RunUntilIdle();
    }
    ~SampleMapTest() override { Screen::Main().SetScale(1); }

    SampleMapScreen& OpenMap() {
        UserTap(*inspect::FindButton("Map"));
        harness_.RunUntilIdle();
        auto* map = dynamic_cast<SampleMapScreen*>(App().settingsStack->TopViewController());
        EXPECT_NE(map, nullptr);
        SampleLog().clear();
        return *map;
    }
    static int Count(const std::string& prefix) {
        return static_cast<int>(
            std::count_if(SampleLog().begin(), SampleLog().end(),
                          [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }

    AppHarness harness_;
};

TEST_F(SampleMapTest, AFingerHeldStillDropsOnePinAndAnotherPressReplacesIt) {
    auto& map = OpenMap();
    ASSERT_EQ(map.mapView_->Annotations().size(), 3u);
    UserLongPress(*map.GetView(), {200, 100}, 3.0);
    harness_.RunUntilIdle();
    EXPECT_EQ(Count("Map pin dropped"), 1) << "recognised, then ended: it acts once";
    ASSERT_EQ(map.mapView_->Annotations().size(), 1u) << "the places went";
    EXPECT_EQ(map.mapView_->SelectedAnnotations().front(), map.dropped_) << "its callout opened by itself";

    auto first = map.dropped_;
    UserLongPress(*map.GetView(), {60, 250}, 1.2);
    harness_.RunUntilIdle();
    EXPECT_EQ(Count("Map pin dropped"), 2);
    ASSERT_EQ(map.mapView_->Annotations().size(), 1u);
    EXPECT_NE(map.mapView_->Annotations().front(), first);
    // Shorter than the recogniser's second: a tap, no pin.
    UserLongPress(*map.GetView(), {60, 250}, 0.5);
    EXPECT_EQ(Count("Map pin dropped"), 2);
}

TEST_F(SampleMapTest, ThePlaceOpensWithAPictureCutFromTheScreenAtItsScale) {
    Screen::Main().SetScale(2);
    auto& map = OpenMap();
    auto* pin = map.mapView_->ViewForAnnotation(map.pending_.get());
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(pin->Callout(), nullptr);
    auto button = std::dynamic_pointer_cast<Button>(pin->Callout()->RightAccessory());
    ASSERT_NE(button, nullptr);
    UserTap(*button);
    harness_.RunUntilIdle();
    auto* place = dynamic_cast<SamplePlaceScreen*>(App().settingsStack->TopViewController());
    ASSERT_NE(place, nullptr);
    ASSERT_NE(place->Picture(), nullptr);
    EXPECT_EQ(place->Picture()->PixelWidth(), 200);
    EXPECT_EQ(place->Picture()->PixelHeight(), 200);
    EXPECT_FALSE(pin->Callout()->Hidden()) << "the callout is back after the picture";
}

TEST_F(SampleMapTest, TheFirstFixCentresTheMapAndServicesOffAreTold) {
    DeviceLocation::Fix({23.12, 113.36});
    auto& map = OpenMap();
    EXPECT_EQ(map.mapView_->CenterCoordinate(), (LocationCoordinate2D{23.12, 113.36}));
    EXPECT_EQ(map.regionLabel_->Text(), "23.12000, 113.36000") << "told by region-did-change";
    DeviceLocation::Fix({23.125, 113.36});  // later fixes only move the dot
    harness_.RunUntilIdle();
    EXPECT_EQ(map.mapView_->CenterCoordinate(), (LocationCoordinate2D{23.12, 113.36}));
    EXPECT_EQ(Count("Map located"), 1) << "the second fix was told too";

    auto manager = map.location_;
    UserGoBack(*App().settingsStack);
    harness_.RunUntilIdle();
    EXPECT_FALSE(manager->IsUpdating()) << "stopped when the map went";
    DeviceLocation::SetServicesEnabled(false);
    OpenMap();
    ASSERT_NE(inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(inspect::VisibleAlert()->Message(), "Location services are off");
}

TEST_F(SampleMapTest, ADeviceThatCannotSendTextsOpensNoComposer) {
    MessageComposeViewController::SetCanSendText(false);
    UserTap(*inspect::FindButton("Message"));
    harness_.RunUntilIdle();
    EXPECT_EQ(inspect::VisibleComposer(), nullptr);
    EXPECT_TRUE(inspect::SmsComposed().empty());
    ASSERT_NE(inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(inspect::VisibleAlert()->Message(), "This device cannot send texts");
}

}  // namespace
}  // namespace sample
