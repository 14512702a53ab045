/*
 * Shows a few fixed places on a map, lets a long press drop a pin to search around, and opens a
 * place on its own screen with a picture cut from the display; the settings screen's map and
 * message actions are here too. ShowPlacesAround rebuilds places_ by distance, ViewFor gives each
 * entry a pin whose button carries the entry's index, and OnCalloutButton uses that index to find
 * the place again. places_, pending_ and dropped_ must therefore change together with the map's
 * annotations. Location updates are started in ViewDidAppear and stopped in ViewDidDisappear.
 */
#include <algorithm>
#include <cstdio>

#include "platform/capture/screen_capture.h"
#include "platform/sample/sample_app.h"

namespace sample {

namespace {

// Five decimals are kept even when they are zeros, so 23.12 and 113.36 give "23.12000, 113.36000".
// The region label and the log lines share this form, and the tests compare against it.
std::string Degrees(const LocationCoordinate2D& place) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5f, %.5f", place.latitude, place.longitude);
    return text;
}

struct PlaceData {
    LocationCoordinate2D place;
    const char* name;
    const char* address;
};

// Fictional service points of a fictional town.
const PlaceData kPlaces[] = {
    {{23.1350, 113.3400}, "青桐营业厅", "青桐路100号"},
    {{23.1200, 113.3600}, "白鹭营业厅", "白鹭东路8号"},
    {{23.1480, 113.3550}, "松岭营业厅", "松岭路2号"},
};

// Measured from here the first row of kPlaces is the nearest, at a little over a kilometre, so it
// gets index 0 and its callout opens first.
const LocationCoordinate2D kStart{23.13, 113.35};
// In degrees, used for both latitude and longitude.
constexpr double kSpan = 0.05;

}  // namespace

void SamplePlaceScreen::ViewDidLoad() {
    LoggingScreen::ViewDidLoad();
    auto view = GetView();
    auto label = std::make_shared<Label>(Rect{10, 10, 300, 24});
    label->SetText(name_);
    view->AddSubview(label);
    // The picture may be null, and then the screen shows the name alone.
    if (picture_) {
        auto image = std::make_shared<ImageView>(picture_);
        // The frame is in points, so a 200 pixel picture taken at scale 2 still fills 100 points.
        image->SetFrame({10, 44, 100, 100});
        view->AddSubview(image);
    }
}

void SampleLocationDelegate::DidUpdateToLocation(LocationManager&,
                                                 const std::shared_ptr<const Location>& newLocation,
                                                 const std::shared_ptr<const Location>& oldLocation) {
    if (!newLocation) return;
    Note("Map located " + Degrees(newLocation->Coordinate()));
    // The first position centres the map; later ones only move the dot.
    if (!oldLocation) owner_->mapView_->SetCenterCoordinate(newLocation->Coordinate(), true);
}

// Updates stop after a failure and stay stopped until the map next appears, when ViewDidAppear
// starts them again.
void SampleLocationDelegate::DidFailWithError(LocationManager& manager, const LocationError& error) {
    Note("Map location failed " + std::to_string(static_cast<int>(error.code)));
    manager.StopUpdatingLocation();
    auto alert = std::make_shared<AlertView>("Location", error.message, "OK");
    alert->Show();
}

void SampleMapScreen::Register() {
    // The outlet names tie the two views to their members. Both must be connected before
    // ViewDidLoad runs, since it uses them without a null check.
    ClassRegistry::Shared()
        .Register<SampleMapScreen>("SampleMapScreen", "ViewController")
        .Outlet("mapView", &SampleMapScreen::mapView_)
        .Outlet("regionLabel", &SampleMapScreen::regionLabel_);
}

void SampleMapScreen::ViewDidLoad() {
    LoggingScreen::ViewDidLoad();
    auto locate = std::make_shared<BarButtonItem>("Locate");
    locate->Clicked().Connect([this](Object*) {
        // Without a position yet there is nothing to centre on, so the button does nothing.
        if (mapView_->GetUserLocation()->IsLocated())
            mapView_->SetCenterCoordinate(mapView_->GetUserLocation()->Coordinate(), true);
    });
    GetNavigationItem()->SetRightBarButtonItem(locate);

    mapView_->SetMultipleTouchEnabled(true);
    mapView_->SetZoomEnabled(true);
    mapView_->SetScrollEnabled(true);
    mapView_->GetUserLocation()->SetTitle("我的位置");
    mapView_->RegionDidChange().Connect([this](bool) {
        regionLabel_->SetText(Degrees(mapView_->CenterCoordinate()));
        Note("Map region " + Degrees(mapView_->CenterCoordinate()));
    });
    // Selecting waits for this signal because a callout hangs on an annotation's view, not on the
    // annotation. dropped_ is tested first: after a search from the dropped pin both pointers are
    // set, and the dropped pin wins.
    mapView_->DidAddAnnotationViews().Connect([this](const std::vector<AnnotationView*>&) {
        // The pin just dropped, else the nearest place, opens its callout.
        if (dropped_) {
            mapView_->SelectAnnotation(dropped_, true);
        } else if (pending_) {
            mapView_->SelectAnnotation(pending_, true);
        }
    });

    press_ = std::make_shared<LongPressGestureRecognizer>();
    // Seconds. A press of 0.5 drops no pin, one of 1.2 does.
    press_->SetMinimumPressDuration(1.0);
    press_->AddTarget([this](Object* sender) { OnLongPress(sender); });
    GetView()->AddGestureRecognizer(press_);

    location_ = std::make_shared<LocationManager>();
    location_->SetDelegate(std::make_shared<SampleLocationDelegate>(this));
    location_->SetDistanceFilter(5);

    mapView_->SetRegion({kStart, {kSpan, kSpan}}, false);
    // Set directly, so the label is right from the start without relying on the region handler.
    regionLabel_->SetText(Degrees(kStart));
    ShowPlacesAround(kStart);
    mapView_->SetViewForAnnotation([this](MapView& map, const std::shared_ptr<Annotation>& annotation) {
        return ViewFor(map, annotation);
    });
}

void SampleMapScreen::ViewDidAppear(bool animated) {
    LoggingScreen::ViewDidAppear(animated);
    // Checked at each appearance, so a change of the setting is noticed when the person comes back
    // to the map.
    if (LocationManager::LocationServicesEnabled()) {
        location_->StartUpdatingLocation();
    } else {
        auto alert = std::make_shared<AlertView>("Location", "Location services are off", "OK");
        alert->Show();
    }
}

void SampleMapScreen::ViewDidDisappear(bool animated) {
    LoggingScreen::ViewDidDisappear(animated);
    location_->StopUpdatingLocation();
}

// Replaces the places on the map with a fresh set ordered from the given centre. The dropped pin
// is not in places_ and so stays where it is.
void SampleMapScreen::ShowPlacesAround(LocationCoordinate2D centre) {
    // The map has to let go of the old annotations while places_ still lists them; after the clear
    // there would be no pointers left to remove them by.
    for (const auto& place : places_) mapView_->RemoveAnnotation(place.get());
    places_.clear();
    for (const auto& data : kPlaces)
        places_.push_back(std::make_shared<SamplePlace>(data.place, data.name, data.address));
    // Nearest first. The stable sort leaves places at equal distance in the order of kPlaces.
    std::stable_sort(places_.begin(), places_.end(), [&](const auto& a, const auto& b) {
        return DistanceInMeters(centre, a->Coordinate()) < DistanceInMeters(centre, b->Coordinate());
    });
    for (std::size_t i = 0; i < places_.size(); ++i) {
        // Set before the annotation is added, because ViewFor copies the index into the button's
        // tag when it builds the pin.
        places_[i]->index = static_cast<int>(i);
        mapView_->AddAnnotation(places_[i]);
    }
    // The nearest place. front() is valid because kPlaces has rows.
    pending_ = places_.front();
    Note("Map places around " + Degrees(centre));
}

void SampleMapScreen::OnLongPress(Object*) {
    // The press reports when it is recognised, moves and ends: a press held still acts once.
    if (pressToggle_ > 0) {
        pressToggle_ = 0;
        return;
    }
    pressToggle_ = 1;
    if (dropped_) mapView_->RemoveAnnotation(dropped_.get());
    for (const auto& place : places_) mapView_->RemoveAnnotation(place.get());
    places_.clear();
    pending_.reset();
    // The recogniser sits on the screen's own view, so the point is read in that view's
    // coordinates and the map is told to convert from the same view.
    auto point = press_->LocationInView(GetView().get());
    auto place = mapView_->ConvertPointToCoordinate(point, GetView().get());
    // Assigned before AddAnnotation, since ViewFor recognises the green pin by comparing with
    // dropped_.
    dropped_ = std::make_shared<SamplePlace>(place, "这里", "在此查找");
    mapView_->AddAnnotation(dropped_);
    Note("Map pin dropped " + Degrees(place));
}

std::shared_ptr<AnnotationView> SampleMapScreen::ViewFor(MapView& map,
                                                         const std::shared_ptr<Annotation>& annotation) {
    // A null view leaves the drawing of the device's own dot to the map.
    if (annotation == map.GetUserLocation()) return nullptr;
    if (annotation == dropped_) {
        auto view = map.DequeueReusableAnnotationView("Here");
        if (!view) {
            auto pin = std::make_shared<PinAnnotationView>(annotation, "Here");
            pin->SetPinColor(PinAnnotationColor::Green);
            pin->SetAnimatesDrop(true);
            pin->SetCanShowCallout(true);
            auto search = Button::Create(ButtonKind::DetailDisclosure);
            // The handler reads dropped_ when tapped rather than keeping an annotation, so a
            // reused view searches around the pin that is there now.
            search->AddTarget(ControlEvent::TouchUpInside, [this](Object*) {
                if (dropped_) ShowPlacesAround(dropped_->Coordinate());
            });
            pin->SetRightCalloutAccessoryView(search);
            view = pin;
        }
        return view;
    }
    auto* place = dynamic_cast<SamplePlace*>(annotation.get());
    auto pin = std::make_shared<PinAnnotationView>(annotation, "Place");
    pin->SetPinColor(PinAnnotationColor::Red);
    pin->SetAnimatesDrop(true);
    pin->SetCanShowCallout(true);
    auto open = Button::Create(ButtonKind::DetailDisclosure);
    // The tag is the way back from button to place. An annotation of another type gets -1, which
    // OnCalloutButton turns away.
    open->SetTag(place ? place->index : -1);
    open->AddTarget(ControlEvent::TouchUpInside, [this](Object* sender) { OnCalloutButton(sender); });
    pin->SetRightCalloutAccessoryView(open);
    return pin;
}

void SampleMapScreen::OnCalloutButton(Object* sender) {
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    int index = button->Tag();
    // The tag is checked against the current places_, which may have been emptied by a long press
    // since the pin was built.
    if (index < 0 || index >= static_cast<int>(places_.size())) return;
    auto place = places_[index];
    // The callout is the button's holder's superview, the pin the callout's.
    View* callout = button->Superview() ? button->Superview()->Superview() : nullptr;
    View* pin = callout ? callout->Superview() : nullptr;
    // Hidden just for the capture, so that the bubble does not cover the map in the picture, and
    // shown again straight after.
    if (callout) callout->SetHidden(true);
    auto screen = CaptureScreen();
    if (callout) callout->SetHidden(false);
    std::shared_ptr<Image> picture;
    if (pin) {
        auto* annotationView = dynamic_cast<AnnotationView*>(pin);
        // The pin's anchor in window coordinates becomes the middle of the picture.
        Point foot = pin->ConvertToWindow(annotationView ? annotationView->Anchor() : Point{0, 0});
        // Window coordinates are points, the captured image is pixels. With the foot at (160, 200)
        // and scale 2 the cut starts at (220, 300) and is 200 by 200.
        double scale = screen->Scale();
        picture =
            CropImage(*screen, {(foot.x - 50) * scale, (foot.y - 50) * scale, 100 * scale, 100 * scale});
    }
    lastPicture_ = picture;
    Note("Map open " + place->Title());
    GetNavigationController()->PushViewController(
        std::make_shared<SamplePlaceScreen>(place->Title(), picture), true);
}

void SettingsScreen::OpenMap() {
    Note("Settings open map");
    GetNavigationController()->PushViewController(std::make_shared<SampleMapScreen>(), true);
}

void SettingsScreen::SendMessage() {
    // Where texts cannot be sent, the person gets an alert and no composer is made.
    if (!MessageComposeViewController::CanSendText()) {
        cannotSend_ = std::make_shared<AlertView>("Message", "This device cannot send texts", "OK");
        cannotSend_->Show();
        return;
    }
    auto composer = std::make_shared<MessageComposeViewController>();
    composer->SetRecipients({"106900001"});
    composer->SetBody("你好，这是一条示例短信。");
    // Kept in a member, so the delegate outlives this call and is there when the composer
    // finishes.
    composeDelegate_ = std::make_shared<SampleComposeDelegate>();
    composer->SetMessageComposeDelegate(composeDelegate_);
    GetNavigationController()->PresentModalViewController(composer, true);
    Note("Settings message composer");
}

void SampleComposeDelegate::MessageComposeViewControllerDidFinishWithResult(
    MessageComposeViewController& controller, int result) {
    // The composer can still be used after this, because UserFinish holds a reference to it for
    // the length of the call.
    controller.DismissModalViewController(true);
    Note("Message finished " + std::to_string(result));
    // Any result other than Sent or Cancelled is told as a failure.
    const char* text = result == static_cast<int>(MessageComposeResult::Sent)        ? "Message sent"
                       : result == static_cast<int>(MessageComposeResult::Cancelled) ? "Message cancelled"
                                                                                     : "Message failed";
    alert = std::make_shared<AlertView>("Message", text, "OK");
    alert->Show();
}

}  // namespace sample
