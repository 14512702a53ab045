#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/map/annotation.h"
#include "platform/runtime/signal.h"

namespace platform {

// Degrees of latitude and longitude a map shows from edge to edge.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    friend bool operator==(const CoordinateSpan&, const CoordinateSpan&) = default;
};

struct CoordinateRegion {
    LocationCoordinate2D center;
    CoordinateSpan span;
    friend bool operator==(const CoordinateRegion&, const CoordinateRegion&) = default;
};

// Values as the program sets them.
enum class MapType : int { Standard = 0, Satellite = 1, Hybrid = 2 };

// A map of a region with pins for its annotations.
//
// The region is kept as set (its span is not fitted to the view's shape); a point of the view
// maps linearly to a coordinate: the left edge is the centre's longitude less half the span,
// the top edge the centre's latitude plus half the span. Every change of the region, by the
// program or by a person dragging the map, raises RegionDidChange on the run loop (a drag once,
// when the finger lifts).
//
// Pin views are made on the run loop after a change (an annotation added, the region moved,
// the map coming into a window): for each annotation inside the visible region that has no
// view yet, the view-for-annotation callback is asked (nullptr from it, or no callback, gives
// the platform's own view: a red pin with a callout, or the user-location dot); views of
// annotations that left the visible region go to the reuse queue of their identifier.
// DidAddAnnotationViews tells of each batch of new views. Pin views are subviews of the map, so
// AnnotationVisibleRect is the map's own bounds.
//
// Selection: one annotation at a time. Selecting shows the callout of its view (at once, or
// when its view is made) and brings the view above the other pins, where it stays while pins
// are added; a person's tap on a pin selects it and a tap on the bare map clears the selection.
// Programmatic selection raises nothing.
class MapView : public View {
public:
    using ViewForAnnotationHandler = std::function<std::shared_ptr<AnnotationView>(
        MapView& map, const std::shared_ptr<Annotation>& annotation)>;

    MapView();
    explicit MapView(Rect frame);
    ~MapView() override;

    MapType GetMapType() const { return mapType_; }
    void SetMapType(MapType type) { mapType_ = type; }
    bool ZoomEnabled() const { return zoomEnabled_; }
    void SetZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
    bool ScrollEnabled() const { return scrollEnabled_; }
    void SetScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool ShowsUserLocation() const { return showsUserLocation_; }
    void SetShowsUserLocation(bool shows);
    const std::shared_ptr<UserLocation>& GetUserLocation() const { return userLocation_; }

    CoordinateRegion Region() const { return region_; }
    // The span is kept above zero and the centre on the earth.
    void SetRegion(const CoordinateRegion& region, bool animated);
    LocationCoordinate2D CenterCoordinate() const { return region_.center; }
    void SetCenterCoordinate(const LocationCoordinate2D& center, bool animated);

    void AddAnnotation(std::shared_ptr<Annotation> annotation);
    void AddAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void RemoveAnnotation(const Annotation* annotation);
    void RemoveAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    // In the order added, the user location last while it is shown and located.
    std::vector<std::shared_ptr<Annotation>> Annotations() const;
    // The view shown for the annotation now (nullptr when it has none).
    AnnotationView* ViewForAnnotation(const Annotation* annotation) const;
    std::shared_ptr<AnnotationView> DequeueReusableAnnotationView(const std::string& identifier);
    std::size_t ReuseQueueSize(const std::string& identifier) const;

    void SelectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated);
    void DeselectAnnotation(const Annotation* annotation, bool animated);
    std::vector<std::shared_ptr<Annotation>> SelectedAnnotations() const;

    // A point of `view` (the window's when nullptr) as a coordinate, and back.
    virtual LocationCoordinate2D ConvertPointToCoordinate(Point point, const View* view) const;
    virtual Point ConvertCoordinateToPoint(const LocationCoordinate2D& coordinate, const View* view) const;
    Rect AnnotationVisibleRect() const { return Bounds(); }
    // The part of a view inside the map (in the map's coordinates) that the map shows: a callout
    // stands above its pin, so the map's edge may cut it (empty when nothing of it shows).
    Rect ShownPart(const View& view) const;
    // Whether a touch on the map can reach the view inside it (or a view inside that) at some
    // point: neither cut off by the map's edge nor covered by pins or callouts.
    bool Touchable(View& view);

    void SetViewForAnnotation(ViewForAnnotationHandler handler) { viewForAnnotation_ = std::move(handler); }
    Signal<const std::vector<AnnotationView*>&>& DidAddAnnotationViews() { return didAddViews_; }
    // Gets whether the change was animated.
    Signal<bool>& RegionDidChange() { return regionDidChange_; }

    // Makes and places the pin views now instead of on the run loop.
    void LayoutAnnotations();

    void TouchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    void LayoutSubviews() override;
    bool ClipsSubviews() const override { return true; }
    // Streets on a grid fixed to the coordinates.
    void Draw(cairo_t* context, Rect rect) override;
    // The region, then a line per pin shown (numbered: a tap selects it) with its callout and
    // the callout's buttons under it: "N: pin (red) LAT,LON title | subtitle (selected)", the
    // user's place as "you". A callout the map's edge cuts off whole is left out, and so are
    // its buttons while no part of them can be touched.
    void Describe(ScreenDescription& out) override;

protected:
    void DidMoveToWindow(Window* window) override;

private:
    friend class AnnotationView;
    void ScheduleLayout();
    void ChangeRegion(const CoordinateRegion& region, bool animated, bool tell);
    void TellRegionChanged(bool animated);
    void Place(AnnotationView& view, const Annotation& annotation);
    void DropView(const Annotation* annotation);
    void PersonTapped(AnnotationView& view);
    // The selected pin and its callout stand above every other pin, those made later too.
    void KeepSelectedOnTop();
    void UpdateUserLocation();

    MapType mapType_ = MapType::Standard;
    bool zoomEnabled_ = true;
    bool scrollEnabled_ = true;
    bool showsUserLocation_ = false;
    std::shared_ptr<UserLocation> userLocation_ = std::make_shared<UserLocation>();
    ScopedConnection locationWatch_;
    CoordinateRegion region_{{0, 0}, {1, 1}};
    std::vector<std::shared_ptr<Annotation>> annotations_;
    std::map<const Annotation*, std::shared_ptr<AnnotationView>> views_;
    std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reuse_;
    std::shared_ptr<Annotation> selected_;
    ViewForAnnotationHandler viewForAnnotation_;
    Signal<const std::vector<AnnotationView*>&> didAddViews_;
    Signal<bool> regionDidChange_;
    bool layoutPending_ = false;
    // A drag in progress: where it began and the region then.
    bool tracking_ = false;
    bool dragged_ = false;
    Point dragStart_;
    CoordinateRegion dragRegion_;
};

// Registers MapView, the annotation classes, the reverse-geocoder delegate and the location
// classes under their names ("MapView", "Annotation", "AnnotationView", "PinAnnotationView",
// "ReverseGeocoderDelegate", ...) with the properties
// nibs use (mapType, zoomEnabled, scrollEnabled, showsUserLocation). Runs once.
void RegisterMapClasses();

// A person's tap on a pin, at a part of it no other pin covers. Throws UserInputError when
// the pin is not on the screen or is covered whole.
void UserTapPin(AnnotationView& pin);
// A person's tap on the bare map (where no pin or callout is), which closes the callout that
// is up. Throws UserInputError when the map is not on the screen or pins cover all of it.
void UserTapMap(MapView& map);
// A person's tap on a view of a pin's callout (its button) at a part of it the map shows and
// no other view covers. Throws UserInputError, telling why, when there is none: the map's edge
// cut the view off (the map was dragged) or other views cover it.
void UserTapInCallout(View& view);
// Whether the view is, or is inside, a pin's callout.
bool IsInCallout(const View& view);
// A person drags the map by the points given (the content follows the finger).
void UserPanMap(MapView& map, double dx, double dy);

}  // namespace platform
