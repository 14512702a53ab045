#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/map/map_view.h"
#include "platform/runtime/signal.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/navigation.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/kvn_map_view.h"
#include "screens/widgets/place_annotation.h"
#include "uitoolkit/kvn_location_manager.h"

namespace application {

// What tells the hall map from the WLAN map.
struct PlaceMapTexts {
    std::string title;
    std::string userLocationSubtitle;
    std::string noneNearbyMessage;
    std::string searchPinSubtitle;
    // The hall map takes several fingers; the WLAN map does not ask for them.
    bool multipleTouch = true;
    // The hall map offers the locate button only while it locates the device (location mode
    // 1); the WLAN map whenever location services are on.
    bool locateOnlyWhileLocating = true;
};

// Places as pins on a map, in one of two modes fixed when the view loads:
// - nearby (no place selected): the places nearest to the current location; a one-second press
//   drops a pin whose callout button shows the places nearest to it; a place pin's callout
//   button opens the place's screen with a picture of the map around the pin;
// - one place (selected by the opener): its pin alone; the bar button opens the route to it in
//   the maps application.
// Every region change is stored in the settings as the maps' start position. Main thread.
class PlaceMapView : public platform::ViewController {
public:
    static constexpr double kPressSeconds = 1.0;
    // The picture of the map around a pin: its size (points) and how far above the pin's foot
    // its top edge lies.
    static constexpr double kPictureSize = 65;
    static constexpr double kPictureAboveFoot = 52;

    PlaceMapView(std::string nibName, PlaceMapTexts texts);

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    bool ShowCalloutButton() const { return showCalloutButton_; }
    void SetShowCalloutButton(bool shows) { showCalloutButton_ = shows; }

    // The long press's action: acts on every second call (a press recognised and then lifted
    // drops one pin).
    void HandleSwipe(platform::Object* recognizer);
    // HandleSwipe of this screen as a recogniser's action (a screen gone away is not called).
    std::function<void(platform::Object*)> SwipeSelector();

    void Refresh();
    void ShowPlaces(platform::LocationCoordinate2D point);
    void OnLocateClicked(platform::Object* sender);
    void OnRegionChanged(bool animated);
    void OnAnnotationViewsAdded(const std::vector<platform::AnnotationView*>& views);
    void OnSearchHereClicked(platform::Object* sender);
    void OnCalloutClicked(platform::Object* sender);
    std::shared_ptr<platform::AnnotationView> GetViewForAnnotation(
        platform::MapView& map, const std::shared_ptr<platform::Annotation>& annotation);

    const std::shared_ptr<platform::LongPressGestureRecognizer>& PressRecognizer() const { return press_; }
    const std::shared_ptr<PlaceAnnotation>& PendingSelection() const { return pendingSelection_; }
    const std::shared_ptr<kavrin::pova::common::KVNLongTouchAnnotation>& LongTouchPin() const {
        return longTouchPin_;
    }
    int GestureToggle() const { return gestureToggle_; }
    const std::shared_ptr<platform::BarButtonItem>& LocateButton() const { return locateButton_; }
    const PlaceMapTexts& Texts() const { return texts_; }

    // Outlets.
    std::shared_ptr<KVNMapView> mapView;

protected:
    // The place the opener selected, and forgetting it.
    virtual bool HasSelectedPlace() const = 0;
    virtual void ClearSelectedPlace() = 0;
    virtual platform::LocationCoordinate2D SelectedCoordinate() const = 0;
    virtual std::shared_ptr<PlaceAnnotation> MakeSelectedAnnotation() const = 0;
    // Replaces the list of nearby places with those around the point; returns how many.
    virtual int BuildNearby(platform::LocationCoordinate2D point) = 0;
    virtual std::shared_ptr<PlaceAnnotation> MakeNearbyAnnotation(int index) const = 0;
    virtual double NearbyDistance(int index) const = 0;
    // The place's screen with the picture: for the nearby entry at the index, or for the
    // selected place when the index is negative; null when there is no such place.
    virtual std::shared_ptr<platform::ViewController> MakeDetail(
        int index, std::shared_ptr<platform::Image> picture) = 0;

private:
    void AddLocateButton(bool nearby);
    std::shared_ptr<platform::Image> CapturePicture(platform::View* pin) const;

    PlaceMapTexts texts_;
    std::shared_ptr<platform::LongPressGestureRecognizer> press_;
    std::shared_ptr<PlaceAnnotation> pendingSelection_;
    std::shared_ptr<kavrin::pova::common::KVNLongTouchAnnotation> longTouchPin_;
    std::shared_ptr<platform::BarButtonItem> locateButton_;
    bool showCalloutButton_ = true;
    int gestureToggle_ = 0;
    platform::ScopedConnection viewsAdded_;
    platform::ScopedConnection regionChanged_;
};

}  // namespace application
