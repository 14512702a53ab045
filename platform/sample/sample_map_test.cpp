/*
 * Drives the sample's map and message actions through simulated touches and location fixes, then
 * checks the screen's members, the rendered text and the sample's log. The fixture starts the
 * application on its settings tab, and OpenMap goes on to the map and empties the log, so counts
 * cover what happens after opening. Input is followed by RunUntilIdle where its effects have to
 * settle before they are checked. Device state such as scale, fixes and services is shared, so
 * tests set it before opening the map that should see it.
 */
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
        // Registered before Start, which is given the class by its name.
        SampleAppDelegate::Register();
        harness_.Start("SampleAppDelegate");
        UserSelectTab(*App().tabs, 1);
        harness_.RunUntilIdle();
    }
    // One test raises the scale of the shared main screen; putting it back keeps the next test at
    // 1.
    ~SampleMapTest() override { Screen::Main().SetScale(1); }

    SampleMapScreen& OpenMap() {
        UserTap(*inspect::FindButton("Map"));
        harness_.RunUntilIdle();
        auto* map = dynamic_cast<SampleMapScreen*>(App().settingsStack->TopViewController());
        EXPECT_NE(map, nullptr);
        // Lines logged while the map opened are dropped here. A fix set before OpenMap is
        // therefore not counted, and the next one gives a count of 1.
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
    // One annotation for each row of kPlaces; no fix was given, so no dot is expected among them.
    ASSERT_EQ(map.mapView_->Annotations().size(), 3u);
    UserLongPress(*map.GetView(), {200, 100}, 3.0);
    harness_.RunUntilIdle();
    EXPECT_EQ(Count("Map pin dropped"), 1) << "recognised, then ended: it acts once";
    ASSERT_EQ(map.mapView_->Annotations().size(), 1u) << "the places went";
    EXPECT_EQ(map.mapView_->SelectedAnnotations().front(), map.dropped_) << "its callout opened by itself";

    // Holding the old pin keeps its memory in use, so the new pin cannot get the same address and
    // the comparison below is a real one.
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
    // Set before the map opens, so the whole screen is laid out and captured at this scale.
    Screen::Main().SetScale(2);
    auto& map = OpenMap();
    // pending_ is the nearest place, whose callout opens without a tap.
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
    // The picture is 100 points wide, which is 200 pixels at scale 2.
    EXPECT_EQ(place->Picture()->PixelWidth(), 200);
    EXPECT_EQ(place->Picture()->PixelHeight(), 200);
    EXPECT_FALSE(pin->Callout()->Hidden()) << "the callout is back after the picture";
}

TEST_F(SampleMapTest, TheFirstFixCentresTheMapAndServicesOffAreTold) {
    // Given before the map exists, so the map gets it as its first position, the one that centres
    // it.
    DeviceLocation::Fix({23.12, 113.36});
    auto& map = OpenMap();
    EXPECT_EQ(map.mapView_->CenterCoordinate(), (LocationCoordinate2D{23.12, 113.36}));
    EXPECT_EQ(map.regionLabel_->Text(), "23.12000, 113.36000") << "told by region-did-change";
    DeviceLocation::Fix({23.125, 113.36});  // later fixes only move the dot
    harness_.RunUntilIdle();
    EXPECT_EQ(map.mapView_->CenterCoordinate(), (LocationCoordinate2D{23.12, 113.36}));
    EXPECT_EQ(Count("Map located"), 1) << "the second fix was told too";

    // A reference of its own, so the manager can still be asked after the screen has been popped.
    auto manager = map.location_;
    UserGoBack(*App().settingsStack);
    harness_.RunUntilIdle();
    EXPECT_FALSE(manager->IsUpdating()) << "stopped when the map went";
    // The setting is read when the map appears, hence the second OpenMap.
    DeviceLocation::SetServicesEnabled(false);
    OpenMap();
    ASSERT_NE(inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(inspect::VisibleAlert()->Message(), "Location services are off");
}

// Finds a pin by its title, passing over annotations that have no view. It throws instead of
// returning null, so a missing pin ends the test with its title in the message.
AnnotationView& PinTitled(SampleMapScreen& map, const std::string& title) {
    for (const auto& annotation : map.mapView_->Annotations()) {
        if (annotation->Title() != title) continue;
        if (auto* pin = map.mapView_->ViewForAnnotation(annotation.get())) return *pin;
    }
    throw std::runtime_error("no pin " + title);
}

bool Shows(const std::string& text) {
    return inspect::RenderScreen().text.find(text) != std::string::npos;
}

// Found where the first fix centres the map, the device's dot stands right under 青桐营业厅, and
// the dot's callout covers that pin whole.
constexpr LocationCoordinate2D kUnderQingtong{23.1329, 113.34};

TEST_F(SampleMapTest, ATapOnTheBareMapClosesTheCalloutThatCoversOtherPins) {
    DeviceLocation::Fix(kUnderQingtong);
    auto& map = OpenMap();
    auto& dot = PinTitled(map, "我的位置");
    // The first fix became the map's centre, so the dot must stand there. The overlap this test
    // needs depends on it.
    ASSERT_NEAR(dot.Frame().Center().x, map.mapView_->Bounds().Center().x, 1e-6) << "the map's centre";
    ASSERT_NEAR(dot.Frame().Center().y, map.mapView_->Bounds().Center().y, 1e-6);
    UserTapPin(dot);
    harness_.RunUntilIdle();
    ASSERT_TRUE(Shows("callout: 我的位置"));
    // Taps go to what is on top, and here that is the dot's callout, so the pin beneath refuses.
    EXPECT_THROW(UserTapPin(PinTitled(map, "青桐营业厅")), UserInputError) << "covered";

    UserTapMap(*map.mapView_);
    harness_.RunUntilIdle();
    EXPECT_TRUE(map.mapView_->SelectedAnnotations().empty());
    EXPECT_FALSE(Shows("callout:")) << inspect::RenderScreen().text;
    // The same tap that was refused above now has to work, which shows that closing the callout
    // was what freed the pin.
    UserTapPin(PinTitled(map, "青桐营业厅"));
    harness_.RunUntilIdle();
    EXPECT_TRUE(Shows("青桐营业厅 | 青桐路100号 (selected)")) << "free again";
}

// 青桐营业厅's callout (open by itself) stands 50 to 94 points down the map, its button 56 to 87.
TEST_F(SampleMapTest, ACalloutADragCutsOffIsListedAsFarAsItShowsAndATapFindsWhatShowsOfIt) {
    // The drags add up, and each step moves the edge across the callout. After -100 the bubble
    // spans -50 to -6 and is gone. After 10 back it spans -40 to 4, with its button at -34 to -3,
    // still hidden. After 10 more the button spans -24 to 7, so 7 points of it show while its
    // centre, at about -8, does not.
    auto& map = OpenMap();
    auto* pin = map.mapView_->ViewForAnnotation(map.pending_.get());
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(pin->Callout(), nullptr);
    auto& button = *pin->Callout()->RightAccessory();
    const std::string selected = "青桐营业厅 | 青桐路100号 (selected)\n";
    const std::string callout = "    callout: 青桐营业厅 | 青桐路100号\n";
    // Joined into one string, so the callout must come directly below its pin's line.
    ASSERT_TRUE(Shows(selected + callout)) << inspect::RenderScreen().text;
    ASSERT_TRUE(Shows(": [>]"));

    // Dragged up by 100, past the map's top edge: the pin shows, its callout does not.
    UserPanMap(*map.mapView_, 0, -100);
    harness_.RunUntilIdle();
    EXPECT_TRUE(Shows(selected)) << inspect::RenderScreen().text;
    EXPECT_FALSE(Shows("callout:")) << inspect::RenderScreen().text;

    // 10 back, the bubble's foot shows, not its button: a tap on that is refused, saying why.
    UserPanMap(*map.mapView_, 0, 10);
    harness_.RunUntilIdle();
    EXPECT_TRUE(Shows(selected + callout));
    EXPECT_FALSE(Shows("[>]")) << inspect::RenderScreen().text;
    try {
        UserTapInCallout(button);
        // Reached only when the tap throws nothing, which is the failure here.
        ADD_FAILURE() << "a button out of sight took a tap";
    } catch (const UserInputError& error) {
        // The reason is checked too, so a refusal for some other cause does not pass.
        EXPECT_NE(std::string(error.what()).find("past the edge of the map"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(Count("Map open"), 0);

    // 10 more, its lowest 7 points show: listed again, and a tap lands there, not on its
    // centre, which the map's edge still hides.
    UserPanMap(*map.mapView_, 0, 10);
    harness_.RunUntilIdle();
    // The six spaces are the indent of the line below the callout, where its button is listed
    // again.
    EXPECT_TRUE(Shows(selected + callout + "      ")) << inspect::RenderScreen().text;
    EXPECT_TRUE(Shows(": [>]"));
    UserTapInCallout(button);
    harness_.RunUntilIdle();
    EXPECT_EQ(Count("Map open 青桐营业厅"), 1);
}

TEST_F(SampleMapTest, ADeviceThatCannotSendTextsOpensNoComposer) {
    // The fixture already stands on the settings tab, so the button can be tapped without opening
    // the map.
    MessageComposeViewController::SetCanSendText(false);
    UserTap(*inspect::FindButton("Message"));
    harness_.RunUntilIdle();
    EXPECT_EQ(inspect::VisibleComposer(), nullptr);
    // A message is recorded when a composer appears, so an empty list confirms that none did.
    EXPECT_TRUE(inspect::SmsComposed().empty());
    ASSERT_NE(inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(inspect::VisibleAlert()->Message(), "This device cannot send texts");
}

}  // namespace
}  // namespace sample
