/*
 * Runs a map screen that shows either the places near a point or one selected place, and asks
 * HasSelectedPlace at each step which it is. ViewDidLoad connects the handlers before Refresh
 * hands a point to ShowPlaces, which adds the pins and leaves one in pendingSelection_ to be
 * selected once the views arrive. In nearby mode a long press swaps the place pins for a search
 * pin, whose callout button calls ShowPlaces around it. A place's callout button pushes the detail
 * screen with a picture cut from the map. Leaving the screen clears the selected place.
 */
#include "screens/widgets/place_map_view.h"

#include <exception>

#include "appdata/app_settings.h"
#include "appdata/hall_catalog.h"
#include "platform/location/location.h"
#include "platform/ui/controls.h"
#include "screens/widgets/place_texts.h"
#include "screens/widgets/swipe_recognizer_delegate.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/image_helper.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace common = kavrin::pova::common;
namespace orlen = kavrin::pova::orlen;
using common::KVNLocationManager;
using common::KVNLongTouchAnnotation;
using orlen::AppSettings;

namespace {

platform::LocationCoordinate2D CurrentCoordinate() {
    const auto& current = KVNLocationManager::Instance().CurrentLocation();
    // With no location known the callers get a value-initialised coordinate and need no null check
    // of their own.
    return current ? current->Coordinate() : platform::LocationCoordinate2D{};
}

// A handler of the screen that does nothing once the screen is gone.
template <class... Args>
std::function<void(Args...)> Weakly(PlaceMapView& screen, void (PlaceMapView::*method)(Args...)) {
    // The screen holds, directly or through its views, the objects that store these handlers, so a
    // strong pointer would form a cycle. The screen must already be owned by a shared pointer: in
    // its constructor the weak pointer would be empty and the handler would never act.
    std::weak_ptr<platform::Object> weak = screen.weak_from_this();
    return [weak, method](Args... args) {
        // The locked pointer keeps the screen alive until the method returns, even if the method
        // causes the last other owner to let go.
        if (auto self = weak.lock()) (static_cast<PlaceMapView&>(*self).*method)(args...);
    };
}

}  // namespace

PlaceMapView::PlaceMapView(std::string nibName, PlaceMapTexts texts)
    : ViewController(std::move(nibName)), texts_(std::move(texts)) {}

void PlaceMapView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(texts_.title);
    GetNavigationItem()->SetBackBarButtonItem(std::make_shared<platform::BarButtonItem>(
        std::string(widgets_texts::kBackText), platform::BarButtonStyle::Bordered));
    const bool nearby = !HasSelectedPlace();

    const bool locating = AppSettings::Instance().LocationMode() == orlen::SettingsEnumB::DeviceLocation;
    // The texts choose the condition: either the app's own setting must be on device location, or
    // the location service must be enabled, whatever the setting says.
    if (texts_.locateOnlyWhileLocating ? locating : KVNLocationManager::IsServiceEnabled())
        AddLocateButton(nearby);

    mapView->SetUserInteractionEnabled(true);
    if (texts_.multipleTouch) mapView->SetMultipleTouchEnabled(true);
    mapView->GetUserLocation()->SetTitle(std::string(place_texts::kUserLocationTitle));
    mapView->GetUserLocation()->SetSubtitle(texts_.userLocationSubtitle);
    mapView->SetZoomEnabled(true);
    mapView->SetScrollEnabled(true);
    mapView->SetShowsUserLocation(true);
    mapView->SetMapType(platform::MapType::Standard);

    // Connected before Refresh adds the first pins, since the selection of a pin depends on this
    // event.
    viewsAdded_ =
        mapView->DidAddAnnotationViews().Connect(Weakly(*this, &PlaceMapView::OnAnnotationViewsAdded));
    regionChanged_ = mapView->RegionDidChange().Connect(Weakly(*this, &PlaceMapView::OnRegionChanged));

    // Without a recognizer, a screen loaded for one selected place cannot drop a search pin.
    // press_ then stays null, which HandleSwipe allows for.
    if (nearby) {
        press_ = std::make_shared<platform::LongPressGestureRecognizer>();
        press_->SetMinimumPressDuration(kPressSeconds);
        press_->SetDelegate(std::make_shared<SwipeRecognizerDelegate>());
        press_->AddTarget(SwipeSelector());
        GetView()->AddGestureRecognizer(press_);
    }

    // The span last saved by OnRegionChanged, used for both directions. This region stays in view
    // when Refresh finds no place nearby; otherwise ShowPlaces sets another.
    const double span = AppSettings::Instance().MapSpan();
    mapView->SetRegion({CurrentCoordinate(), {span, span}}, false);
    Refresh();
}

void PlaceMapView::AddLocateButton(bool nearby) {
    if (nearby) {
        auto picture = platform::Image::Named(std::string(place_texts::kLocateImage));
        // Without the image there is no button at all and locateButton_ stays null, hence the
        // checks in OnLocateClicked.
        if (!picture) return;
        locateButton_ =
            std::make_shared<platform::BarButtonItem>(picture, platform::BarButtonStyle::Bordered);
    } else {
        locateButton_ = std::make_shared<platform::BarButtonItem>(std::string(place_texts::kRouteButton),
                                                                  platform::BarButtonStyle::Bordered);
    }
    locateButton_->Clicked().Connect(Weakly(*this, &PlaceMapView::OnLocateClicked));
    GetNavigationItem()->SetRightBarButtonItem(locateButton_);
}

void PlaceMapView::ViewDidAppear(bool animated) {
    // Runs at every appearance, so coming back from a detail screen centres the map on the user
    // again. A selected place keeps the centre ShowPlaces gave it.
    if (!HasSelectedPlace()) mapView->SetCenterCoordinate(CurrentCoordinate(), true);
    ViewController::ViewDidAppear(animated);
}

// Back in nearby mode from here on: the handlers and the re-centring of a screen shown again
// act as in nearby mode.
void PlaceMapView::ViewDidDisappear(bool animated) {
    ViewController::ViewDidDisappear(animated);
    ClearSelectedPlace();
    KVNLocationManager::Instance().StopUpdatingLocation();
}

std::function<void(platform::Object*)> PlaceMapView::SwipeSelector() {
    return Weakly(*this, &PlaceMapView::HandleSwipe);
}

void PlaceMapView::Refresh() {
    ShowPlaces(HasSelectedPlace() ? SelectedCoordinate() : CurrentCoordinate());
}

// Shows the places around the point, or the selected place at it. It only adds pins; HandleSwipe
// is what removes the earlier place pins.
void PlaceMapView::ShowPlaces(platform::LocationCoordinate2D point) {
    try {
        // Cleared first, so that an empty result or an exception does not leave a pin of an
        // earlier run to be selected.
        pendingSelection_.reset();
        if (!HasSelectedPlace()) {
            const int count = BuildNearby(point);
            if (count == 0) {
                common::MessageHelper::ShowText(place_texts::kNoneNearbyTitle, texts_.noneNearbyMessage);
            } else {
                for (int i = 0; i < count; ++i) {
                    auto pin = MakeNearbyAnnotation(i);
                    // Must come before AddAnnotation, because GetViewForAnnotation copies the
                    // index into the callout button's tag, and that tag later tells which place to
                    // open.
                    pin->SetIndex(i);
                    // The first place of the list is the one whose callout opens.
                    if (i == 0) pendingSelection_ = pin;
                    mapView->AddAnnotation(pin);
                }
                // The span comes from the last place alone, so it fits the other pins only if
                // BuildNearby orders the places by growing distance. With five places the distance
                // of place 4 decides.
                const double span = orlen::GeoHelper::SpanForDistance(NearbyDistance(count - 1));
                mapView->SetRegion({CurrentCoordinate(), {span, span}}, false);
                // Moves from the user's position to the searched point, with animation only while
                // there is no search pin.
                mapView->SetCenterCoordinate(point, longTouchPin_ == nullptr);
            }
        } else {
            auto pin = MakeSelectedAnnotation();
            mapView->AddAnnotation(pin);
            const double span = AppSettings::Instance().NearbyMapSpan();
            mapView->SetRegion({point, {span, span}}, false);
            pendingSelection_ = pin;
            mapView->SetCenterCoordinate(point, true);
        }
    } catch (const std::exception& error) {
        common::MessageHelper::ShowText(place_texts::kMapErrorTitle, error.what());
    }
    // Stands after the try block, so the callback is installed even when making the pins failed
    // part way.
    std::weak_ptr<platform::Object> weak = weak_from_this();
    mapView->SetViewForAnnotation(
        [weak](platform::MapView& map, const std::shared_ptr<platform::Annotation>& annotation)
            -> std::shared_ptr<platform::AnnotationView> {
            auto self = weak.lock();
            if (!self) return nullptr;
            return static_cast<PlaceMapView&>(*self).GetViewForAnnotation(map, annotation);
        });
}

void PlaceMapView::OnAnnotationViewsAdded(const std::vector<platform::AnnotationView*>&) {
    // The search pin goes first. It stays set during a search, so its callout is selected again
    // when the result pins arrive, and not that of the first result.
    if (longTouchPin_) {
        mapView->SelectAnnotation(longTouchPin_, true);
    } else if (pendingSelection_) {
        mapView->SelectAnnotation(pendingSelection_, true);
    }
}

std::shared_ptr<platform::AnnotationView> PlaceMapView::GetViewForAnnotation(
    platform::MapView& map, const std::shared_ptr<platform::Annotation>& annotation) {
    // The user's own position gets no view from here, so it is not dressed as a place pin.
    if (annotation == map.GetUserLocation()) return nullptr;
    if (std::dynamic_pointer_cast<KVNLongTouchAnnotation>(annotation)) {
        const std::string id(place_texts::kSearchPinReuseId);
        // A reused view keeps its old button, which still works for the new pin because
        // OnSearchHereClicked reads longTouchPin_ at the moment of the tap.
        if (auto reused = map.DequeueReusableAnnotationView(id)) {
            reused->SetAnnotation(annotation);
            return reused;
        }
        auto pin = std::make_shared<platform::PinAnnotationView>(annotation, id);
        pin->SetAnimatesDrop(true);
        pin->SetPinColor(platform::PinAnnotationColor::Green);
        pin->SetCanShowCallout(true);
        auto search = platform::Button::Create(platform::ButtonKind::DetailDisclosure);
        search->AddTarget(platform::ControlEvent::TouchUpInside,
                          Weakly(*this, &PlaceMapView::OnSearchHereClicked));
        pin->SetRightCalloutAccessoryView(search);
        return pin;
    }
    // Place pins are built anew each time, since the button's tag belongs to one place.
    auto pin =
        std::make_shared<platform::PinAnnotationView>(annotation, std::string(place_texts::kPlacePinReuseId));
    pin->SetAnimatesDrop(true);
    pin->SetPinColor(platform::PinAnnotationColor::Red);
    pin->SetCanShowCallout(true);
    auto place = std::dynamic_pointer_cast<PlaceAnnotation>(annotation);
    if (showCalloutButton_) {
        auto open = platform::Button::Create(platform::ButtonKind::DetailDisclosure);
        open->AddTarget(platform::ControlEvent::TouchUpInside,
                        Weakly(*this, &PlaceMapView::OnCalloutClicked));
        // The tag is the place's position in the nearby list. With a selected place it is left
        // unset, as OnCalloutClicked passes -1 in that mode.
        if (!HasSelectedPlace() && place) open->SetTag(place->Index());
        pin->SetRightCalloutAccessoryView(open);
    }
    if (place) {
        // The place holds both views weakly. OnCalloutClicked reads the callout owner for the
        // chosen place and the pin view for the others it hides.
        place->SetPinView(pin);
        place->SetCalloutOwner(pin);
    }
    return pin;
}

void PlaceMapView::HandleSwipe(platform::Object*) {
    // Acts on every other call: from 0 the first call sets 1 and drops a pin, and the second sets
    // 0 and returns. A press that reports both its start and its end thus drops one pin, not two.
    if (gestureToggle_ > 0) {
        gestureToggle_ = 0;
        return;
    }
    gestureToggle_ = 1;
    if (longTouchPin_) mapView->RemoveAnnotation(longTouchPin_.get());
    for (const auto& annotation : mapView->Annotations()) {
        if (std::dynamic_pointer_cast<PlaceAnnotation>(annotation))
            mapView->RemoveAnnotation(annotation.get());
    }
    if (longTouchPin_) mapView->RemoveAnnotation(longTouchPin_.get());

    const auto root = GetView();
    // The point is measured in the root view and must be converted from that same view below, or
    // the pin would land beside the finger.
    const auto where = press_ ? press_->LocationInView(root.get()) : platform::Point{};
    auto pin = std::make_shared<KVNLongTouchAnnotation>(std::string(place_texts::kSearchPinTitle),
                                                        texts_.searchPinSubtitle);
    pin->SetCoordinate(mapView->ConvertPointToCoordinate(where, root.get()));
    // Set before the pin is added, so that OnAnnotationViewsAdded selects this pin and not the one
    // it replaces.
    longTouchPin_ = pin;
    mapView->AddAnnotation(pin);
}

void PlaceMapView::OnSearchHereClicked(platform::Object*) {
    if (longTouchPin_) ShowPlaces(longTouchPin_->Coordinate());
}

// The picture is a square of the map around the chosen pin, taken from the screen while the
// callout bubble and the other pins are hidden; its top edge stands above the pin's head. A
// square reaching past the screen is cut to it, and one wholly outside gives no picture.
std::shared_ptr<platform::Image> PlaceMapView::CapturePicture(platform::View* pin) const {
    auto screen = common::ImageHelper::CaptureScreen();
    if (!screen || !pin) return nullptr;
    const auto* annotationView = dynamic_cast<const platform::AnnotationView*>(pin);
    // The foot is the annotation view's anchor in window coordinates, to match the screen capture.
    // A view of another kind is placed by its own origin.
    const platform::Point foot =
        pin->ConvertToWindow(annotationView ? annotationView->Anchor() : platform::Point{});
    const double scale = screen->Scale();
    // The square is worked out in points and scaled to the capture's pixels. At scale 2 a foot at
    // x = 160 puts the left edge at 320 - kPictureSize, and the square is twice kPictureSize wide.
    const platform::Rect square{(foot.x - kPictureSize / 2) * scale, (foot.y - kPictureAboveFoot) * scale,
                                kPictureSize * scale, kPictureSize * scale};
    return common::ImageHelper::Crop(*screen, square);
}

void PlaceMapView::OnCalloutClicked(platform::Object* sender) {
    auto* button = dynamic_cast<platform::View*>(sender);
    // The cast to Button relies on this handler being attached only to buttons, as
    // GetViewForAnnotation does.
    const int tag = button ? static_cast<platform::Button*>(button)->Tag() : -1;

    // Holds the views strongly, so each one hidden here is still there to be shown again at the
    // end.
    std::vector<std::shared_ptr<platform::View>> hidden;
    std::shared_ptr<platform::AnnotationView> chosen;
    const auto selected = mapView->SelectedAnnotations();
    if (auto place =
            selected.empty() ? nullptr : std::dynamic_pointer_cast<PlaceAnnotation>(selected.front())) {
        chosen = place->CalloutOwner();
        if (chosen && chosen->SubviewCount() > 0) hidden.push_back(chosen->SubviewAt(0));
        for (const auto& annotation : mapView->Annotations()) {
            auto other = std::dynamic_pointer_cast<PlaceAnnotation>(annotation);
            // The chosen pin itself stays visible, since it is the subject of the picture.
            if (!other || other == place) continue;
            if (auto view = other->PinView()) hidden.push_back(view);
        }
    }
    for (const auto& view : hidden) view->SetHidden(true);
    platform::View* pin = chosen.get();
    // With no selected place annotation the pin is sought three levels above the button. If that
    // chain is too short, pin stays null and the detail opens without a picture.
    if (!pin && button && button->Superview() && button->Superview()->Superview())
        pin = button->Superview()->Superview()->Superview();
    auto picture = CapturePicture(pin);

    // Made before the push, because ViewDidDisappear clears the selected place when this screen
    // goes.
    auto detail = MakeDetail(HasSelectedPlace() ? -1 : tag, std::move(picture));
    if (detail && GetNavigationController()) GetNavigationController()->PushViewController(detail, true);
    for (const auto& view : hidden) view->SetHidden(false);
}

void PlaceMapView::OnLocateClicked(platform::Object*) {
    if (locateButton_) locateButton_->SetEnabled(false);
    if (!HasSelectedPlace()) {
        mapView->SetCenterCoordinate(CurrentCoordinate(), true);
    } else {
        const auto place = SelectedCoordinate();
        // With a selected place the button opens the route to it and does not move the map.
        KVNLocationManager::Instance().OpenRoute(platform::Location(place.latitude, place.longitude),
                                                 place_texts::kRouteZoom);
    }
    if (locateButton_) locateButton_->SetEnabled(true);
}

void PlaceMapView::OnRegionChanged(bool) {
    const auto region = mapView->Region();
    auto& settings = AppSettings::Instance();
    settings.SetDefaultLatitude(region.center.latitude);
    settings.SetDefaultLongitude(region.center.longitude);
    // Only the latitude span is kept, and ViewDidLoad uses it for both directions. A region 0.02
    // high and 0.03 wide is therefore asked for again as 0.02 by 0.02.
    settings.SetMapSpan(region.span.latitudeDelta);
    try {
        settings.Save();
    } catch (const std::exception& error) {
        // The position stays in memory for this run; the next region change saves it again.
        common::MessageHelper::ShowText(place_texts::kMapErrorTitle, error.what());
    }
}

}  // namespace application
