#pragma once

#include <memory>
#include <string>

#include "platform/map/annotation.h"

namespace application {

// A place's pin (a hall, a hotspot): where it stands, its name and address, the pin view made
// for it and its position in the map's list of nearby places (-1 until set).
class PlaceAnnotation : public platform::Annotation {
public:
    PlaceAnnotation(platform::LocationCoordinate2D coordinate, std::string title, std::string subtitle)
        : title_(std::move(title)), subtitle_(std::move(subtitle)), coordinate_(coordinate) {}

    std::string Subtitle() const override { return subtitle_; }
    std::string Title() const override { return title_; }
    void SetCoordinate(platform::LocationCoordinate2D coordinate) override { coordinate_ = coordinate; }
    platform::LocationCoordinate2D Coordinate() const override { return coordinate_; }

    // Held weakly: the map owns the pin view, and the view holds its annotation.
    std::shared_ptr<platform::AnnotationView> PinView() const { return pinView_.lock(); }
    void SetPinView(const std::shared_ptr<platform::AnnotationView>& view) { pinView_ = view; }
    // The pin view whose first subview is the callout bubble while it is up.
    std::shared_ptr<platform::AnnotationView> CalloutOwner() const { return calloutOwner_.lock(); }
    void SetCalloutOwner(const std::shared_ptr<platform::AnnotationView>& view) { calloutOwner_ = view; }
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

private:
    std::string title_;
    std::string subtitle_;
    std::weak_ptr<platform::AnnotationView> pinView_;
    std::weak_ptr<platform::AnnotationView> calloutOwner_;
    platform::LocationCoordinate2D coordinate_;
    int index_ = -1;
};

}  // namespace application
