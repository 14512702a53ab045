/*
 * Shows annotations over a linear latitude/longitude region and simulates a person's taps and
 * drags on them. Changes to the region, the annotations or the device's position move existing
 * views at once, then post one layout pass to the main run loop. That pass asks the callback for
 * views of annotations that have come into the bounds, and drops views of those that have left
 * into per-identifier reuse queues. The selection is held by the map, apart from the views, so it
 * can be made before a view exists and outlast one. The user-input functions at the end search for
 * a point that hit testing really gives to the target, and throw when there is none.
 */
#include "platform/map/map_view.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "platform/map/reverse_geocoder_delegate.h"
#include "platform/runloop/run_loop.h"
#include "platform/runtime/class_registry.h"
#include "platform/runtime/dispatch.h"
#include "platform/ui/platform_classes.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

// In degrees. It keeps the divisions by the span in ConvertCoordinateToPoint away from zero.
constexpr double kMinimumSpan = 1e-6;
// Views kept for reuse per identifier; more are let go.
constexpr std::size_t kReuseLimit = 32;

// Brings any requested region into range: a centre of latitude 95 becomes 90, spans of 0 and -1
// both become 1e-6. Non-finite values are replaced before clamping, because std::clamp would let a
// NaN through.
CoordinateRegion Sanitised(CoordinateRegion region) {
    auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
    region.span.latitudeDelta = std::clamp(finite(region.span.latitudeDelta, 1), kMinimumSpan, 180.0);
    region.span.longitudeDelta = std::clamp(finite(region.span.longitudeDelta, 1), kMinimumSpan, 360.0);
    region.center.latitude = std::clamp(finite(region.center.latitude, 0), -90.0, 90.0);
    double lon = finite(region.center.longitude, 0);
    // Wraps into -180 to 180, so 190 becomes -170. Values already in range are left exactly as
    // given.
    if (lon > 180 || lon < -180) lon = std::remainder(lon, 360.0);
    region.center.longitude = lon;
    return region;
}

}  // namespace

MapView::MapView() {
    SetBackgroundColor(Color::FromRgb(229, 227, 223));
}
MapView::MapView(Rect frame) : View(frame) {
    SetBackgroundColor(Color::FromRgb(229, 227, 223));
}
// Views can be held elsewhere and outlive the map, so their back pointers are cleared.
MapView::~MapView() {
    for (auto& [annotation, view] : views_) view->map_ = nullptr;
}

// The early return keeps a repeated call from connecting to the location signal again. Switching
// off drops the dot right here, since Annotations() no longer lists it and LayoutAnnotations,
// which walks that list, would never reach its view.
void MapView::SetShowsUserLocation(bool shows) {
    if (shows == showsUserLocation_) return;
    showsUserLocation_ = shows;
    if (shows) {
        locationWatch_ = DeviceLocation::Changed().Connect([this] { UpdateUserLocation(); });
        UpdateUserLocation();
    } else {
        locationWatch_.Disconnect();
        userLocation_->location_.reset();
        if (selected_ == userLocation_) selected_.reset();
        DropView(userLocation_.get());
    }
}

// Runs on each location change while the user location is shown. An existing dot is moved at once
// and stays the same view; making one, or dropping one that has left the bounds, waits for the
// layout pass. Without a position, the selection and the dot go immediately.
void MapView::UpdateUserLocation() {
    userLocation_->location_ = DeviceLocation::Current();
    if (!userLocation_->location_) {
        if (selected_ == userLocation_) selected_.reset();
        DropView(userLocation_.get());
    }
    if (auto it = views_.find(userLocation_.get()); it != views_.end()) Place(*it->second, *userLocation_);
    ScheduleLayout();
}

void MapView::SetRegion(const CoordinateRegion& region, bool animated) {
    ChangeRegion(region, animated, true);
}

void MapView::SetCenterCoordinate(const LocationCoordinate2D& center, bool animated) {
    ChangeRegion({center, region_.span}, animated, true);
}

// The one way the region changes, for the program and for dragging alike. `tell` is false during a
// drag, whose single notice is sent when the touch ends. `animated` is only handed on to the
// handlers; the views jump to their new places.
void MapView::ChangeRegion(const CoordinateRegion& wanted, bool animated, bool tell) {
    CoordinateRegion region = Sanitised(wanted);
    // Compared after sanitising, so a request that comes out the same after clamping neither lays
    // out nor tells.
    if (region == region_) return;
    region_ = region;
    for (auto& [annotation, view] : views_) Place(*view, *view->GetAnnotation());
    ScheduleLayout();
    if (tell) TellRegionChanged(animated);
}

// Posted rather than emitted directly, so handlers run after the caller has finished changing the
// map. The weak pointer lets a map destroyed in the meantime go without a notice.
void MapView::TellRegionChanged(bool animated) {
    std::weak_ptr<Object> weak = weak_from_this();
    RunLoop::Main().Post([weak, animated] {
        if (auto self = weak.lock()) static_cast<MapView*>(self.get())->regionDidChange_.Emit(animated);
    });
}

// Null throws and a duplicate is ignored. The view is not there on return: it is made by the
// posted layout pass.
void MapView::AddAnnotation(std::shared_ptr<Annotation> annotation) {
    if (!annotation) throw std::invalid_argument("AddAnnotation: no annotation");
    if (std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end()) return;
    annotations_.push_back(std::move(annotation));
    ScheduleLayout();
}

// A null in the list throws midway, leaving the annotations before it added.
void MapView::AddAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& annotation : annotations) AddAnnotation(annotation);
}

// The pointer serves as identity; one the map does not hold is ignored. The user location cannot
// be removed here, only through SetShowsUserLocation. The view is dropped before returning, not on
// the run loop.
void MapView::RemoveAnnotation(const Annotation* annotation) {
    if (!annotation || annotation == userLocation_.get()) return;
    auto it = std::find_if(annotations_.begin(), annotations_.end(),
                           [&](const auto& a) { return a.get() == annotation; });
    if (it == annotations_.end()) return;
    auto keep = *it;  // alive until its view is gone
    if (selected_.get() == annotation) selected_.reset();
    DropView(annotation);
    annotations_.erase(it);
}

void MapView::RemoveAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& annotation : annotations) RemoveAnnotation(annotation.get());
}

// Returns a copy with the user location last, listed only while it is shown and located.
std::vector<std::shared_ptr<Annotation>> MapView::Annotations() const {
    auto all = annotations_;
    if (showsUserLocation_ && userLocation_->IsLocated()) all.push_back(userLocation_);
    return all;
}

AnnotationView* MapView::ViewForAnnotation(const Annotation* annotation) const {
    auto it = views_.find(annotation);
    return it == views_.end() ? nullptr : it->second.get();
}

// Hands out the view queued last, or null when the caller must make a new one. The view leaves the
// queue, so the same one is not given out twice.
std::shared_ptr<AnnotationView> MapView::DequeueReusableAnnotationView(const std::string& identifier) {
    auto it = reuse_.find(identifier);
    if (it == reuse_.end() || it->second.empty()) return nullptr;
    auto view = std::move(it->second.back());
    it->second.pop_back();
    view->PrepareForReuse();
    return view;
}

std::size_t MapView::ReuseQueueSize(const std::string& identifier) const {
    auto it = reuse_.find(identifier);
    return it == reuse_.end() ? 0 : it->second.size();
}

// Replaces any earlier selection; null and annotations the map does not list are ignored. If the
// view does not exist yet, only `selected_` is recorded and LayoutAnnotations selects the view
// once it is made.
void MapView::SelectAnnotation(const std::shared_ptr<Annotation>& annotation, bool) {
    if (!annotation) return;
    auto all = Annotations();
    if (std::find(all.begin(), all.end(), annotation) == all.end()) return;
    if (selected_ != annotation) {
        if (selected_) {
            if (auto* old = ViewForAnnotation(selected_.get())) old->SetSelected(false);
        }
        selected_ = annotation;
    }
    if (auto* view = ViewForAnnotation(annotation.get()); view && !view->Selected()) view->SetSelected(true);
    KeepSelectedOnTop();
}

// AddSubview puts later pins above earlier ones, so this must run after each batch of additions or
// the selected pin's callout could be covered.
void MapView::KeepSelectedOnTop() {
    if (auto* view = selected_ ? ViewForAnnotation(selected_.get()) : nullptr) BringSubviewToFront(view);
}

void MapView::DeselectAnnotation(const Annotation* annotation, bool) {
    if (!annotation || selected_.get() != annotation) return;
    if (auto* view = ViewForAnnotation(annotation)) view->SetSelected(false);
    selected_.reset();
}

std::vector<std::shared_ptr<Annotation>> MapView::SelectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

// A null view means the point is already in window coordinates. Latitude falls as y grows: on a
// 320 x 400 map spanning 0.04 by 0.08 degrees around (23.13, 113.37), the local point (80, 300)
// gives 23.15 - 0.03 = 23.12 and 113.33 + 0.02 = 113.35. A map without area answers its centre
// instead of dividing by zero.
LocationCoordinate2D MapView::ConvertPointToCoordinate(Point point, const View* view) const {
    Point local = ConvertFromWindow(view ? view->ConvertToWindow(point) : point);
    double width = Bounds().Width();
    double height = Bounds().Height();
    if (width <= 0 || height <= 0) return region_.center;
    return {region_.center.latitude + region_.span.latitudeDelta / 2 -
                local.y / height * region_.span.latitudeDelta,
            region_.center.longitude - region_.span.longitudeDelta / 2 +
                local.x / width * region_.span.longitudeDelta};
}

// The inverse of ConvertPointToCoordinate, with a null view again meaning window coordinates.
// Coordinates outside the region are not clamped; they give points outside the bounds, which
// LayoutAnnotations relies on.
Point MapView::ConvertCoordinateToPoint(const LocationCoordinate2D& coordinate, const View* view) const {
    double width = Bounds().Width();
    double height = Bounds().Height();
    Point local{(coordinate.longitude - (region_.center.longitude - region_.span.longitudeDelta / 2)) /
                    region_.span.longitudeDelta * width,
                ((region_.center.latitude + region_.span.latitudeDelta / 2) - coordinate.latitude) /
                    region_.span.latitudeDelta * height};
    Point inWindow = ConvertToWindow(local);
    return view ? view->ConvertFromWindow(inWindow) : inWindow;
}

// Puts the view's anchor on the coordinate and keeps its size. A 32 x 39 pin anchored at (16, 39)
// for the point (120, 100) gets its origin at (104, 61).
void MapView::Place(AnnotationView& view, const Annotation& annotation) {
    Point p = ConvertCoordinateToPoint(annotation.Coordinate(), this);
    Point anchor = view.Anchor();
    view.SetFrame({{p.x - anchor.x, p.y - anchor.y}, view.Frame().size});
}

// Does not touch `selected_`: a selected pin that merely scrolls out of view is selected again
// when its view is remade. Callers that remove the annotation for good clear the selection
// themselves.
void MapView::DropView(const Annotation* annotation) {
    auto it = views_.find(annotation);
    if (it == views_.end()) return;
    // A second owner, needed because erasing the entry could otherwise destroy the view before the
    // steps below.
    auto view = it->second;
    views_.erase(it);
    view->SetSelected(false);
    view->RemoveFromSuperview();
    view->map_ = nullptr;
    if (!view->ReuseIdentifier().empty()) {
        auto& queue = reuse_[view->ReuseIdentifier()];
        if (queue.size() < kReuseLimit) queue.push_back(std::move(view));
    }
}

// Merges any number of changes in one turn into a single pass. The flag is cleared before the pass
// runs, so a change made by a callback during it posts another. A map without a window skips the
// pass, and DidMoveToWindow asks again.
void MapView::ScheduleLayout() {
    if (layoutPending_) return;
    layoutPending_ = true;
    std::weak_ptr<Object> weak = weak_from_this();
    RunLoop::Main().Post([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto* map = static_cast<MapView*>(self.get());
        map->layoutPending_ = false;
        if (map->GetWindow()) map->LayoutAnnotations();
    });
}

// Brings the views in line with the annotations, in the order Annotations() lists them. It walks a
// copy, so a callback that adds annotations does not disturb the loop.
void MapView::LayoutAnnotations() {
    // The callback or a handler may release the last outside reference to the map.
    auto keep = shared_from_this();
    std::vector<AnnotationView*> added;
    Rect bounds = Bounds();
    for (const auto& annotation : Annotations()) {
        Point p = ConvertCoordinateToPoint(annotation->Coordinate(), this);
        // Tests the coordinate's point, edges included, not the view's frame: a pin whose foot is
        // just outside goes even if its head would still show.
        bool inside = p.x >= bounds.X() && p.x <= bounds.MaxX() && p.y >= bounds.Y() && p.y <= bounds.MaxY();
        auto it = views_.find(annotation.get());
        if (!inside) {
            if (it != views_.end()) DropView(annotation.get());
            continue;
        }
        if (it == views_.end()) {
            std::shared_ptr<AnnotationView> view;
            if (viewForAnnotation_) GuardedCall("map", [&] { view = viewForAnnotation_(*this, annotation); });
            if (!view) {
                if (annotation == userLocation_) {
                    view = std::make_shared<UserLocationView>(annotation);
                } else {
                    auto pin = std::make_shared<PinAnnotationView>(annotation, "");
                    pin->SetCanShowCallout(true);
                    view = pin;
                }
            }
            // A view still in use by another map is taken out of that one first, so it is not
            // listed by both.
            if (view->map_ && view->map_ != this) view->map_->DropView(view->GetAnnotation().get());
            // A dequeued view still carries the annotation it served before.
            view->SetAnnotation(annotation);
            view->map_ = this;
            it = views_.emplace(annotation.get(), view).first;
            AddSubview(view);
            added.push_back(view.get());
        }
        Place(*it->second, *annotation);
        // Catches up with a selection made before the view existed, or kept while the annotation
        // was out of view.
        if (selected_ == annotation && !it->second->Selected()) it->second->SetSelected(true);
    }
    KeepSelectedOnTop();
    // One notice for the whole batch, after every view is placed and the selected one is on top.
    if (!added.empty()) GuardedCall("map", [&] { didAddViews_.Emit(added); });
}

// Positions depend on the bounds, so a resize moves every view and may bring others in or out.
void MapView::LayoutSubviews() {
    for (auto& [annotation, view] : views_) Place(*view, *view->GetAnnotation());
    // With no shared owner, as during construction, the posted task could not lock the map and
    // would never clear `layoutPending_`, blocking all later passes.
    if (!weak_from_this().expired()) ScheduleLayout();
}

void MapView::DidMoveToWindow(Window* window) {
    if (window) ScheduleLayout();
}

void MapView::PersonTapped(AnnotationView& view) {
    if (view.GetAnnotation()) SelectAnnotation(view.GetAnnotation(), true);
}

// Remembers the finger and the region at the start. Each move is worked out from these rather than
// from the last step, so errors do not add up and returning the finger returns the region.
void MapView::TouchesBegan(const TouchSet& touches, const TouchEvent&) {
    if (touches.empty()) return;
    tracking_ = true;
    dragged_ = false;
    dragStart_ = touches.front().windowLocation;
    dragRegion_ = region_;
}

void MapView::TouchesMoved(const TouchSet& touches, const TouchEvent&) {
    if (!tracking_ || touches.empty() || !scrollEnabled_) return;
    Point p = touches.front().windowLocation;
    double dx = p.x - dragStart_.x;
    double dy = p.y - dragStart_.y;
    if (dx == 0 && dy == 0) return;
    double width = Bounds().Width();
    double height = Bounds().Height();
    if (width <= 0 || height <= 0) return;
    dragged_ = true;
    // The content follows the finger: dragging right shows what lies to the west.
    CoordinateRegion moved = dragRegion_;
    // On a 320-point width spanning 0.08 degrees, 80 points to the right move the centre 0.02
    // degrees west.
    moved.center.longitude -= dx / width * dragRegion_.span.longitudeDelta;
    moved.center.latitude += dy / height * dragRegion_.span.latitudeDelta;
    ChangeRegion(moved, false, false);
}

// A drag tells its one region change here; a touch that never dragged counts as a tap on the bare
// map and clears the selection.
void MapView::TouchesEnded(const TouchSet&, const TouchEvent&) {
    if (!tracking_) return;
    tracking_ = false;
    if (dragged_) {
        TellRegionChanged(false);
    } else if (selected_) {
        DeselectAnnotation(selected_.get(), true);
    }
}

// The region stays where the drag left it, so handlers are still told, but the selection is kept.
void MapView::TouchesCancelled(const TouchSet&, const TouchEvent&) {
    if (!tracking_) return;
    tracking_ = false;
    if (dragged_) TellRegionChanged(false);
}

// May be called repeatedly, as each test's fixture does; only the first call registers.
void RegisterMapClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterPlatformClasses();
        RegisterLocationClasses();
        auto& r = ClassRegistry::Shared();
        using nib_values::ParseBool;
        using nib_values::ParseInt;
        r.Register<MapView>("MapView", "View")
            .Property("mapType",
                      [](MapView& v, std::string_view t) { v.SetMapType(static_cast<MapType>(ParseInt(t))); })
            .Property("zoomEnabled", [](MapView& v, std::string_view t) { v.SetZoomEnabled(ParseBool(t)); })
            .Property("scrollEnabled",
                      [](MapView& v, std::string_view t) { v.SetScrollEnabled(ParseBool(t)); })
            .Property("showsUserLocation",
                      [](MapView& v, std::string_view t) { v.SetShowsUserLocation(ParseBool(t)); })
            .Selectors({"convertPoint:toCoordinateFromView:", "convertCoordinate:toPointToView:",
                        "addGestureRecognizer:"});
        r.Register<Annotation>("Annotation").Selectors({"coordinate", "setCoordinate:", "title", "subtitle"});
        r.Register<UserLocation>("UserLocation", "Annotation");
        r.Register<AnnotationView>("AnnotationView", "View");
        r.Register<PinAnnotationView>("PinAnnotationView", "AnnotationView");
        r.Register<UserLocationView>("UserLocationView", "AnnotationView");
        r.Register<CalloutView>("CalloutView", "View");
        r.Register<ReverseGeocoderDelegate>("ReverseGeocoderDelegate")
            .Selectors({"reverseGeocoder:didFindPlacemark:", "reverseGeocoder:didFailWithError:"});
    });
}

// The result is in the map's coordinates and empty when nothing shows. A view 40 wide starting at
// x = 300 on a 320-wide map shows a strip 20 wide.
Rect MapView::ShownPart(const View& view) const {
    Point origin = ConvertFromWindow(view.ConvertToWindow(view.Bounds().origin));
    Rect map = Bounds();
    double left = std::max(origin.x, map.X());
    double top = std::max(origin.y, map.Y());
    double right = std::min(origin.x + view.Bounds().Width(), map.MaxX());
    double bottom = std::min(origin.y + view.Bounds().Height(), map.MaxY());
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

namespace {

// The centres of an n x n grid over the rectangle, row by row from the top left.
std::vector<Point> GridPoints(const Rect& b, int n) {
    std::vector<Point> points;
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            // The half step aims at cell centres, not edges: five columns over a width of 100 give
            // 10, 30, 50, 70 and 90.
            points.push_back({b.X() + b.Width() * (col + 0.5) / n, b.Y() + b.Height() * (row + 0.5) / n});
        }
    }
    return points;
}

// Where a finger may aim at a view (its own coordinates): its centre, then a 5 x 5 grid over it.
std::vector<Point> AimPoints(const View& view) {
    Rect b = view.Bounds();
    std::vector<Point> points{{b.X() + b.Width() / 2, b.Y() + b.Height() / 2}};
    const auto grid = GridPoints(b, 5);
    points.insert(points.end(), grid.begin(), grid.end());
    return points;
}

// The first point a finger may aim at in the view (its own coordinates) where `hitAt` (of such a
// point) finds the view or a view inside it.
template <typename HitAtPoint>
std::optional<Point> FirstReachingPoint(View& view, const HitAtPoint& hitAt) {
    for (const auto& local : AimPoints(view)) {
        auto hit = hitAt(local);
        if (hit && hit->IsDescendantOf(&view)) return local;
    }
    return std::nullopt;
}

}  // namespace

// Hit tests only within the map, so another pin or callout can block the view, but something lying
// over the map from outside does not count. ReachablePoint is the test that includes those.
bool MapView::Touchable(View& view) {
    // The map's edge needs no test of its own: the map's hit test takes no point outside its
    // bounds, and the points aimed at lie within the view's.
    if (!view.IsDescendantOf(this)) return false;
    auto hitAt = [&](Point local) {
        return HitTest(ConvertFromWindow(view.ConvertToWindow(local)), nullptr);
    };
    return FirstReachingPoint(view, hitAt).has_value();
}

namespace {

// Goes through the windows from the last to the first and takes the first hit, so a later window
// hides the ones before it.
std::shared_ptr<View> HitAt(Point screenPoint) {
    auto windows = Window::VisibleWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (auto hit = (*it)->HitTest((*it)->ConvertFromWindow(screenPoint), nullptr)) return hit;
    }
    return nullptr;
}

// A point of the view (its own coordinates) where a touch reaches it or a view inside it.
std::optional<Point> ReachablePoint(View& view) {
    return FirstReachingPoint(view, [&](Point local) { return HitAt(view.ConvertToWindow(local)); });
}

// A point of the map (its own coordinates) where a touch reaches the map itself, no pin or
// callout: the first of a 7 x 7 grid, from the top left.
std::optional<Point> BarePoint(MapView& map) {
    for (const auto& local : GridPoints(map.Bounds(), 7)) {
        if (HitAt(map.ConvertToWindow(local)).get() == &map) return local;
    }
    return std::nullopt;
}

// The nearest map around the view, or null if it is in none; the view itself is not considered.
MapView* MapShowing(const View& view) {
    for (View* around = view.Superview(); around; around = around->Superview()) {
        if (auto* map = dynamic_cast<MapView*>(around)) return map;
    }
    return nullptr;
}

}  // namespace

void UserTapPin(AnnotationView& pin) {
    if (!pin.IsVisibleOnScreen()) throw UserInputError("the pin is not on the screen");
    AdmitUserInput(pin);
    // Not the callout: a touch on the pin itself.
    auto callout = pin.Callout();
    // The callout is a view inside the pin, so ReachablePoint would accept a hit on it. It is
    // hidden just for the search and shown again before the throw or the tap; one that was already
    // hidden stays so.
    bool calloutShown = callout && !callout->Hidden();
    if (calloutShown) callout->SetHidden(true);
    auto point = ReachablePoint(pin);
    if (calloutShown) callout->SetHidden(false);
    if (!point) throw UserInputError("the pin is covered by other views");
    UserTapAt(pin.ConvertToWindow(*point));
}

// Throws when pins and callouts take every grid point, even if a bare gap remains between those
// points.
void UserTapMap(MapView& map) {
    if (!map.IsVisibleOnScreen()) throw UserInputError("the map is not on the screen");
    AdmitUserInput(map);
    auto point = BarePoint(map);
    if (!point) throw UserInputError("no bare part of the map to tap");
    UserTapAt(map.ConvertToWindow(*point));
}

// True for the callout itself as well as for anything inside it.
bool IsInCallout(const View& view) {
    for (const View* around = &view; around; around = around->Superview()) {
        if (dynamic_cast<const CalloutView*>(around)) return true;
    }
    return false;
}

void UserTapInCallout(View& view) {
    if (!view.IsVisibleOnScreen()) throw UserInputError("the callout's view is not on the screen");
    AdmitUserInput(view);
    auto* map = MapShowing(view);
    // Checked before the search for a point, so a view past the map's edge is reported as out of
    // sight rather than as covered. A view outside any map skips this check.
    if (map && map->ShownPart(view).IsEmpty())
        throw UserInputError("the callout's view is past the edge of the map, out of sight");
    auto point = ReachablePoint(view);
    if (!point) throw UserInputError("the callout's view is covered by other views");
    UserTapAt(view.ConvertToWindow(*point));
}

// The offsets are in points, positive to the right and down: (80, -40) drags right and up, showing
// more of the west and south.
void UserPanMap(MapView& map, double dx, double dy) {
    if (!map.IsVisibleOnScreen()) throw UserInputError("the map is not on the screen");
    AdmitUserInput(map);
    // A part of the bare map, so the finger does not land on a pin.
    auto start = BarePoint(map);
    if (!start) throw UserInputError("no bare part of the map to drag");
    UserDrag(map, *start, {start->x + dx, start->y + dy});
}

}  // namespace platform
