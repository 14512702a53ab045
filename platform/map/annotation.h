#pragma once

#include <memory>
#include <string>

#include "platform/location/location.h"
#include "platform/ui/controls.h"

namespace platform {

class MapView;

// What a map shows a pin for: a place with a title and a subtitle. The program's annotation
// classes derive from it; the map asks for the coordinate whenever it places the pin, so a
// changed coordinate moves the pin at the map's next layout.
class Annotation : public Object {
public:
    virtual LocationCoordinate2D Coordinate() const = 0;
    virtual std::string Title() const { return {}; }
    virtual std::string Subtitle() const { return {}; }
    // Annotations that can move override it; the base ignores it.
    virtual void SetCoordinate(LocationCoordinate2D coordinate) { (void)coordinate; }
};

// The device's own place on a map that shows the user's location: the device's latest fix
// (DeviceLocation); not located while there is none. The program may set its texts.
class UserLocation : public Annotation {
public:
    LocationCoordinate2D Coordinate() const override;
    std::string Title() const override { return title_; }
    std::string Subtitle() const override { return subtitle_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    void SetSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    const std::shared_ptr<const Location>& GetLocation() const { return location_; }
    bool IsLocated() const { return location_ != nullptr; }

private:
    friend class MapView;
    std::string title_ = "当前位置";
    std::string subtitle_;
    std::shared_ptr<const Location> location_;
};

// The bubble over a selected pin: title, subtitle and the pin's right accessory view, which
// sits in a holder view of its own (so the accessory's superview's superview is the callout).
class CalloutView : public View {
public:
    static constexpr double kHeight = 44;
    CalloutView(std::string title, std::string subtitle, std::shared_ptr<View> rightAccessory);
    void Draw(cairo_t* context, Rect rect) override;

    const std::shared_ptr<Label>& TitleLabel() const { return title_; }
    const std::shared_ptr<Label>& SubtitleLabel() const { return subtitle_; }
    // The holder of the right accessory view (nullptr without one).
    const std::shared_ptr<View>& AccessoryHolder() const { return holder_; }
    const std::shared_ptr<View>& RightAccessory() const { return accessory_; }

private:
    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> subtitle_;
    std::shared_ptr<View> holder_;
    std::shared_ptr<View> accessory_;
};

// The view a map shows for an annotation. While it is selected and shows a callout, the
// callout is its first subview, above the view. A person's tap selects its annotation.
class AnnotationView : public View {
public:
    AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);
    ~AnnotationView() override;

    const std::shared_ptr<Annotation>& GetAnnotation() const { return annotation_; }
    void SetAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }
    const std::string& ReuseIdentifier() const { return reuseIdentifier_; }
    bool CanShowCallout() const { return canShowCallout_; }
    void SetCanShowCallout(bool shows);
    const std::shared_ptr<View>& RightCalloutAccessoryView() const { return rightAccessory_; }
    void SetRightCalloutAccessoryView(std::shared_ptr<View> view);

    bool Selected() const { return selected_; }
    // Shows the callout when selected, the view can show one and the annotation has a title.
    virtual void SetSelected(bool selected, bool animated = false);
    // The callout while it is up (nullptr otherwise).
    std::shared_ptr<CalloutView> Callout() const;

    // The point of the view that stands on the annotation's coordinate (its centre).
    virtual Point Anchor() const { return {Frame().Width() / 2, Frame().Height() / 2}; }
    // Called when the map takes the view from its reuse queue for another annotation.
    virtual void PrepareForReuse();
    // The map showing the view (nullptr when none).
    MapView* Map() const { return map_; }

    std::shared_ptr<View> HitTest(Point local, const TouchEvent* event) override;
    void TouchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    friend class MapView;
    void RefreshCallout();

    std::shared_ptr<Annotation> annotation_;
    std::string reuseIdentifier_;
    bool canShowCallout_ = false;
    std::shared_ptr<View> rightAccessory_;
    bool selected_ = false;
    bool touchDown_ = false;
    std::shared_ptr<CalloutView> callout_;
    MapView* map_ = nullptr;
};

// Values as the program sets them.
enum class PinAnnotationColor : int { Red = 0, Green = 1, Purple = 2 };

// A pin standing on its coordinate (the pin's foot is the bottom centre of the view).
class PinAnnotationView : public AnnotationView {
public:
    static constexpr double kWidth = 32;
    static constexpr double kHeight = 39;
    PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);

    void Draw(cairo_t* context, Rect rect) override;
    PinAnnotationColor PinColor() const { return color_; }
    void SetPinColor(PinAnnotationColor color) { color_ = color; }
    bool AnimatesDrop() const { return animatesDrop_; }
    void SetAnimatesDrop(bool animates) { animatesDrop_ = animates; }
    Point Anchor() const override { return {Frame().Width() / 2, Frame().Height()}; }

private:
    PinAnnotationColor color_ = PinAnnotationColor::Red;
    bool animatesDrop_ = false;
};

// The platform's own view of the user's location: a dot.
class UserLocationView : public AnnotationView {
public:
    static constexpr double kSize = 20;
    explicit UserLocationView(std::shared_ptr<Annotation> annotation);
    void Draw(cairo_t* context, Rect rect) override;
};

}  // namespace platform
