#include "platform/map/map_view.h"

#include <gtest/gtest.h>

#include "platform/runloop/run_loop.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

class Place : public Annotation {
public:
    Place(LocationCoordinate2D place, std::string title, std::string subtitle = {})
        : place_(place), title_(std::move(title)), subtitle_(std::move(subtitle)) {}
    LocationCoordinate2D Coordinate() const override { return place_; }
    void SetCoordinate(LocationCoordinate2D place) override { place_ = place; }
    std::string Title() const override { return title_; }
    std::string Subtitle() const override { return subtitle_; }

private:
    LocationCoordinate2D place_;
    std::string title_;
    std::string subtitle_;
};

// A 320 x 400 map 20 points down a visible window, showing 0.04 degrees of latitude and 0.08 of
// longitude around (23.13, 113.37): 100 points of height or 4000 of width per degree.
class MapTest : public ::testing::Test {
protected:
    MapTest() {
        RegisterMapClasses();
        DeviceLocation::Reset();
        window_ = std::make_shared<Window>();
        map_ = std::make_shared<MapView>(Rect{0, 20, 320, 400});
        window_->AddSubview(map_);
        window_->MakeKeyAndVisible();
        map_->SetRegion(kRegion, false);
        loop_.Loop().RunUntilIdle();
    }
    ~MapTest() override {
        // The tests' handlers hold their locals: none may run after them.
        map_->SetViewForAnnotation({});
        map_->RegionDidChange().DisconnectAll();
        map_->DidAddAnnotationViews().DisconnectAll();
        Window::CloseAll();
        loop_.Loop().RunUntilIdle();
        DeviceLocation::Reset();
    }

    static constexpr CoordinateRegion kRegion{{23.13, 113.37}, {0.04, 0.08}};
    ScopedMainRunLoop loop_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<MapView> map_;
};

TEST_F(MapTest, PointsAndCoordinatesConvertLinearlyOverTheRegion) {
    struct Case {
        Point local;
        LocationCoordinate2D place;
    };
    const Case cases[] = {
        {{0, 0}, {23.15, 113.33}},      // the top left corner: north-west
        {{160, 200}, {23.13, 113.37}},  // the centre
        {{320, 400}, {23.11, 113.41}},  // the bottom right corner: south-east
        {{80, 300}, {23.12, 113.35}},
    };
    for (const auto& c : cases) {
        auto place = map_->ConvertPointToCoordinate(c.local, map_.get());
        EXPECT_NEAR(place.latitude, c.place.latitude, 1e-9) << c.local;
        EXPECT_NEAR(place.longitude, c.place.longitude, 1e-9) << c.local;
        Point back = map_->ConvertCoordinateToPoint(c.place, map_.get());
        EXPECT_NEAR(back.x, c.local.x, 1e-6);
        EXPECT_NEAR(back.y, c.local.y, 1e-6);
    }
    // Points of another view (the window here) go through the screen.
    auto place = map_->ConvertPointToCoordinate({160, 220}, window_.get());
    EXPECT_NEAR(place.latitude, 23.13, 1e-9);
    EXPECT_EQ(map_->AnnotationVisibleRect(), (Rect{0, 0, 320, 400}));
}

TEST_F(MapTest, PinViewsAreMadeOnTheRunLoopForAnnotationsInViewAndReused) {
    auto inside = std::make_shared<Place>(LocationCoordinate2D{23.14, 113.36}, "North");
    auto alsoInside = std::make_shared<Place>(LocationCoordinate2D{23.12, 113.39}, "South");
    auto outside = std::make_shared<Place>(LocationCoordinate2D{23.13, 113.44}, "Far east");
    std::vector<std::string> asked;
    map_->SetViewForAnnotation([&](MapView& map, const std::shared_ptr<Annotation>& annotation) {
        asked.push_back(annotation->Title());
        auto view = map.DequeueReusableAnnotationView("Pin");
        if (!view) view = std::make_shared<PinAnnotationView>(annotation, "Pin");
        return view;
    });
    std::vector<std::size_t> batches;
    map_->DidAddAnnotationViews().Connect(
        [&](const std::vector<AnnotationView*>& views) { batches.push_back(views.size()); });

    map_->AddAnnotations({inside, alsoInside, outside});
    EXPECT_EQ(map_->ViewForAnnotation(inside.get()), nullptr) << "views come on the run loop";
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(asked, (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(batches, std::vector<std::size_t>{2});
    auto* north = map_->ViewForAnnotation(inside.get());
    ASSERT_NE(north, nullptr);
    // The pin's foot stands on its coordinate: 40 points left of and 100 points above the centre.
    EXPECT_NEAR(north->Frame().X(), 120 - 16, 1e-6);
    EXPECT_NEAR(north->Frame().Y(), 100 - 39, 1e-6);
    EXPECT_EQ(north->Frame().size, (Size{32, 39}));
    EXPECT_EQ(north->Superview(), map_.get());
    EXPECT_EQ(map_->ViewForAnnotation(outside.get()), nullptr);

    // Moving east by 0.04 degrees: North leaves the view, Far east comes in on North's view.
    AnnotationView* northView = north;
    map_->SetCenterCoordinate({23.13, 113.41}, true);
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(map_->ViewForAnnotation(inside.get()), nullptr);
    EXPECT_EQ(map_->ViewForAnnotation(outside.get()), northView) << "taken back from the reuse queue";
    EXPECT_EQ(northView->GetAnnotation(), outside);
    EXPECT_EQ(batches, (std::vector<std::size_t>{2, 1}));

    map_->RemoveAnnotation(outside.get());
    EXPECT_EQ(map_->ReuseQueueSize("Pin"), 1u);
    EXPECT_EQ(map_->Annotations().size(), 2u);
}

TEST_F(MapTest, TheCalloutIsThePinsFirstSubviewWithItsButtonTwoLevelsDown) {
    auto place = std::make_shared<Place>(LocationCoordinate2D{23.13, 113.37}, "天河营业厅", "天河路1号");
    auto untitled = std::make_shared<Place>(LocationCoordinate2D{23.12, 113.35}, "");
    int opened = 0;
    std::shared_ptr<Button> button;
    map_->SetViewForAnnotation([&](MapView&, const std::shared_ptr<Annotation>& annotation) {
        auto pin = std::make_shared<PinAnnotationView>(annotation, "Hall");
        pin->SetCanShowCallout(true);
        if (annotation == place) {
            button = Button::Create(ButtonKind::DetailDisclosure);
            button->AddTarget(ControlEvent::TouchUpInside, [&](Object*) { ++opened; });
            pin->SetRightCalloutAccessoryView(button);
        }
        return pin;
    });
    map_->AddAnnotations({place, untitled});
    map_->SelectAnnotation(place, true);  // before its view exists
    EXPECT_EQ(map_->SelectedAnnotations(), std::vector<std::shared_ptr<Annotation>>{place});
    loop_.Loop().RunUntilIdle();

    auto* pin = map_->ViewForAnnotation(place.get());
    ASSERT_NE(pin, nullptr);
    auto callout = pin->Callout();
    ASSERT_NE(callout, nullptr) << "the selection waited for the view";
    EXPECT_EQ(pin->Subviews().front(), callout);
    EXPECT_EQ(button->Superview()->Superview(), callout.get());
    EXPECT_EQ(callout->TitleLabel()->Text(), "天河营业厅");
    EXPECT_LT(callout->Frame().MaxY(), 0) << "above the pin";
    UserTap(*button);
    EXPECT_EQ(opened, 1) << "the callout's button takes touches outside the pin's bounds";

    // A person's tap on the other pin selects it; it has no title, so no callout.
    UserTapPin(*map_->ViewForAnnotation(untitled.get()));
    EXPECT_EQ(map_->SelectedAnnotations(), std::vector<std::shared_ptr<Annotation>>{untitled});
    EXPECT_EQ(pin->Callout(), nullptr);
    EXPECT_EQ(map_->ViewForAnnotation(untitled.get())->Callout(), nullptr);
    // A tap on the bare map clears the selection.
    UserTapAt({300, 400});
    EXPECT_TRUE(map_->SelectedAnnotations().empty());
}

// Pins added after the selection, and pins that come into view when the map moves, stand below
// the selected pin: its callout is not covered.
TEST_F(MapTest, TheSelectedPinAndItsCalloutStayAbovePinsAddedLater) {
    auto chosen = std::make_shared<Place>(LocationCoordinate2D{23.13, 113.37}, "选定位置", "搜索附近的热点");
    map_->AddAnnotation(chosen);
    map_->SelectAnnotation(chosen, false);
    loop_.Loop().RunUntilIdle();
    auto* pin = map_->ViewForAnnotation(chosen.get());
    ASSERT_NE(pin, nullptr);
    auto callout = pin->Callout();
    ASSERT_NE(callout, nullptr);

    // Points over the callout, in the map's coordinates; a pin's head just over each of them.
    std::vector<Point> over;
    const Rect bubble{map_->ConvertFromWindow(callout->ConvertToWindow({0, 0})), callout->Frame().size};
    for (double x : {0.2, 0.5, 0.8}) {
        for (double y : {0.3, 0.7})
            over.push_back({bubble.X() + bubble.Width() * x, bubble.Y() + bubble.Height() * y});
    }
    std::vector<std::shared_ptr<Annotation>> later;
    for (const auto& p : over)
        later.push_back(
            std::make_shared<Place>(map_->ConvertPointToCoordinate({p.x, p.y + 10}, map_.get()), "热点"));
    for (std::size_t i = 0; i < over.size() / 2; ++i) map_->AddAnnotation(later[i]);
    loop_.Loop().RunUntilIdle();
    // The rest are added while the map shows another region, and come into view with the
    // selected pin when it moves back.
    map_->SetRegion({{23.13, 113.37 + 0.08}, kRegion.span}, false);
    loop_.Loop().RunUntilIdle();
    for (std::size_t i = over.size() / 2; i < over.size(); ++i) map_->AddAnnotation(later[i]);
    map_->SetRegion(kRegion, false);
    loop_.Loop().RunUntilIdle();

    // Back in view, the selected pin has a view made anew, in the same batch as the others.
    pin = map_->ViewForAnnotation(chosen.get());
    ASSERT_NE(pin, nullptr);
    callout = pin->Callout();
    ASSERT_NE(callout, nullptr);
    ASSERT_EQ(map_->Subviews().size(), 1 + over.size());
    EXPECT_EQ(map_->Subviews().back().get(), pin);
    for (const auto& p : over) {
        auto hit = map_->HitTest(p, nullptr);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->IsDescendantOf(callout.get())) << "the callout is covered at " << p;
    }
}

TEST_F(MapTest, WithoutACallbackPinsAreRedWithACallout) {
    auto place = std::make_shared<Place>(LocationCoordinate2D{23.13, 113.37}, "Hall");
    map_->AddAnnotation(place);
    loop_.Loop().RunUntilIdle();
    auto* pin = dynamic_cast<PinAnnotationView*>(map_->ViewForAnnotation(place.get()));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->PinColor(), PinAnnotationColor::Red);
    EXPECT_TRUE(pin->CanShowCallout());
}

TEST_F(MapTest, DraggingMovesTheRegionAndTellsOnceWhenTheFingerLifts) {
    std::vector<bool> told;
    map_->RegionDidChange().Connect([&](bool animated) { told.push_back(animated); });
    UserPanMap(*map_, 80, -40);
    // The content follows the finger: dragged right and up, the map shows more west and south.
    EXPECT_NEAR(map_->CenterCoordinate().longitude, 113.37 - 80.0 / 320 * 0.08, 1e-9);
    EXPECT_NEAR(map_->CenterCoordinate().latitude, 23.13 - 40.0 / 400 * 0.04, 1e-9);
    EXPECT_TRUE(told.empty()) << "on the run loop";
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(told, std::vector<bool>{false});

    map_->SetScrollEnabled(false);
    auto before = map_->Region();
    UserPanMap(*map_, 50, 50);
    EXPECT_EQ(map_->Region(), before);

    // The program's changes tell too, once each; the same region again tells nothing.
    map_->SetRegion({{23.2, 113.5}, {0.02, 0.02}}, true);
    map_->SetRegion({{23.2, 113.5}, {0.02, 0.02}}, true);
    loop_.Loop().RunUntilIdle();
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    // A span of nothing is kept above zero, a latitude on the earth.
    map_->SetRegion({{95, 113.5}, {0, -1}}, false);
    EXPECT_GT(map_->Region().span.latitudeDelta, 0);
    EXPECT_GT(map_->Region().span.longitudeDelta, 0);
    EXPECT_DOUBLE_EQ(map_->Region().center.latitude, 90);
}

TEST_F(MapTest, TheUserLocationFollowsTheDevicePosition) {
    map_->SetShowsUserLocation(true);
    loop_.Loop().RunUntilIdle();
    EXPECT_TRUE(map_->Annotations().empty()) << "not located yet";

    std::vector<std::string> asked;
    map_->SetViewForAnnotation(
        [&](MapView& map, const std::shared_ptr<Annotation>& annotation) -> std::shared_ptr<AnnotationView> {
            asked.push_back(annotation == map.GetUserLocation() ? "user" : "other");
            return nullptr;  // the platform's own
        });
    DeviceLocation::Fix({23.13, 113.37});
    loop_.Loop().RunUntilIdle();
    ASSERT_EQ(map_->Annotations().size(), 1u);
    EXPECT_EQ(map_->Annotations()[0], map_->GetUserLocation());
    EXPECT_EQ(asked, std::vector<std::string>{"user"});
    auto* dot = dynamic_cast<UserLocationView*>(map_->ViewForAnnotation(map_->GetUserLocation().get()));
    ASSERT_NE(dot, nullptr);
    EXPECT_NEAR(dot->Frame().Center().x, 160, 1e-6);
    EXPECT_NEAR(dot->Frame().Center().y, 200, 1e-6);

    DeviceLocation::Fix({23.14, 113.37});
    loop_.Loop().RunUntilIdle();
    EXPECT_NEAR(dot->Frame().Center().y, 100, 1e-6) << "the same dot, moved";

    DeviceLocation::SetServicesEnabled(false);
    loop_.Loop().RunUntilIdle();
    EXPECT_TRUE(map_->Annotations().empty());
    EXPECT_EQ(map_->ViewForAnnotation(map_->GetUserLocation().get()), nullptr);
}

}  // namespace
}  // namespace platform
