// How maps, pins and callouts look in the screen picture and read in the screen print.
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "platform/graphics/drawing.h"
#include "platform/map/map_view.h"
#include "platform/ui/screen_description.h"

namespace platform {

using namespace drawing;

namespace {

// Five decimals are about 1 m of latitude. The longest text for a real coordinate, "-180.00000",
// needs 11 bytes with its terminator, and snprintf cuts anything beyond the buffer.
std::string Degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

std::string Texts(const Annotation& annotation) {
    std::string text = annotation.Title();
    if (!annotation.Subtitle().empty()) text += " | " + annotation.Subtitle();
    return text;
}

}  // namespace

// Works in degrees and turns each line into points only when drawing it. With a zero span the
// steps are 0 and the first lines come out as NaN, so both loop conditions fail at once and only
// the empty grid remains.
void MapView::Draw(cairo_t* cr, Rect r) {
    // Streets every 40 points, with the region's grid fixed to the coordinates.
    CoordinateRegion region = region_;
    // Paired with the restore below, so the clip and the line width do not reach whatever is drawn
    // next.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_clip(cr);
    SetColor(cr, Color::White());
    cairo_set_line_width(cr, 5);
    // A view 320 wide with a span of 0.08 degrees gets a step of 0.01, eight streets across. The
    // floor of 1.0 avoids dividing by zero in a view without a size.
    double stepLon = region.span.longitudeDelta * 40 / std::max(1.0, r.Width());
    double stepLat = region.span.latitudeDelta * 40 / std::max(1.0, r.Height());
    double west = region.center.longitude - region.span.longitudeDelta / 2;
    double north = region.center.latitude + region.span.latitudeDelta / 2;
    // Rounded to a whole multiple of the step, so streets stay on the same ground when the region
    // moves. With west at 113.334 and a step of 0.01 the first is 113.34, drawn at x = 0.006 /
    // 0.08 * 320 = 24.
    double firstLon = std::ceil(west / stepLon) * stepLon;
    // Rounded down, because this loop runs south from the top edge: y grows as the latitude falls.
    double firstLat = std::floor(north / stepLat) * stepLat;
    for (double lon = firstLon; lon < west + region.span.longitudeDelta; lon += stepLon) {
        double x = (lon - west) / region.span.longitudeDelta * r.Width();
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, r.Height());
    }
    for (double lat = firstLat; lat > north - region.span.latitudeDelta; lat -= stepLat) {
        double y = (north - lat) / region.span.latitudeDelta * r.Height();
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, r.Width(), y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Writes one line for the map, then goes through the subviews in order: annotation views get a
// line of their own with any visible callout under it, and other views are left to the general
// description.
void MapView::Describe(ScreenDescription& out) {
    static const char* const kTypes[] = {"standard", "satellite", "hybrid"};
    int type = static_cast<int>(mapType_);
    out.Line(std::to_string(out.Number(*this, {})) + ": map " + Degrees(region_.center.latitude) + "," +
             Degrees(region_.center.longitude) + " span " + Degrees(region_.span.latitudeDelta) + "x" +
             Degrees(region_.span.longitudeDelta) + " (" + (type >= 0 && type < 3 ? kTypes[type] : "?") +
             ")");
    for (const auto& subview : Subviews()) {
        auto* pin = dynamic_cast<AnnotationView*>(subview.get());
        if (!pin) {
            out.Describe(*subview, 1);
            continue;
        }
        // Skipped before out.Number is asked, so a pin nobody sees is not numbered.
        if (pin->Hidden() || !pin->GetAnnotation()) continue;
        const auto& annotation = *pin->GetAnnotation();
        std::string text = std::to_string(out.Number(*pin, annotation.Title())) + ": ";
        // The annotation is tested before the class of its view, so the user's place reads "you"
        // even when a pin view shows it.
        if (dynamic_cast<const UserLocation*>(&annotation)) {
            text += "you";
        } else if (auto* colored = dynamic_cast<PinAnnotationView*>(pin)) {
            static const char* const kColors[] = {"red", "green", "purple"};
            int color = static_cast<int>(colored->PinColor());
            text += std::string("pin (") + (color >= 0 && color < 3 ? kColors[color] : "?") + ")";
        } else {
            text += "mark";
        }
        auto place = annotation.Coordinate();
        text += " " + Degrees(place.latitude) + "," + Degrees(place.longitude);
        if (!Texts(annotation).empty()) text += " " + Texts(annotation);
        if (pin->Selected()) text += " (selected)";
        out.Line("  " + text);
        // After a drag the map's edge may cut a callout off: only what a person sees of it, and
        // buttons only where a finger reaches them.
        if (auto callout = pin->Callout(); callout && !callout->Hidden() && !ShownPart(*callout).IsEmpty()) {
            // Taken from the labels and not from the annotation, so the print matches the bubble
            // even if the annotation's texts have changed since it was built.
            std::string bubble = callout->TitleLabel()->Text();
            if (!callout->SubtitleLabel()->Text().empty()) bubble += " | " + callout->SubtitleLabel()->Text();
            out.Line("    callout: " + bubble);
            if (const auto& holder = callout->AccessoryHolder(); holder && Touchable(*holder))
                out.Describe(*holder, 3);
        }
    }
}

// The stem runs down to the bottom centre, the point Anchor puts on the coordinate. It is drawn
// first: the head, a circle of radius 7 around y = 9, reaches down to 16 and covers the stem's top
// at 14.
void PinAnnotationView::Draw(cairo_t* cr, Rect r) {
    double cx = r.Width() / 2;
    SetColor(cr, Color::FromRgb(90, 90, 90));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx, 14);
    cairo_line_to(cr, cx, r.Height());
    cairo_stroke(cr);
    Color head = color_ == PinAnnotationColor::Green    ? Color::FromRgb(40, 170, 60)
                 : color_ == PinAnnotationColor::Purple ? Color::FromRgb(140, 60, 190)
                                                        : Color::FromRgb(220, 30, 30);
    cairo_arc(cr, cx, 9, 7, 0, 2 * kPi);
    SetColor(cr, head);
    // Keeps the circle as the current path, so the stroke below can outline it.
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(head, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void UserLocationView::Draw(cairo_t* cr, Rect r) {
    Point c = r.Center();
    // At the usual width of 20 the white disc has a radius of 9 and the blue one on top 6, which
    // leaves a white ring 3 wide.
    cairo_arc(cr, c.x, c.y, r.Width() / 2 - 1, 0, 2 * kPi);
    SetColor(cr, Color::White());
    cairo_fill(cr);
    cairo_arc(cr, c.x, c.y, r.Width() / 2 - 4, 0, 2 * kPi);
    SetColor(cr, Color::FromRgb(30, 110, 230));
    cairo_fill(cr);
}

void CalloutView::Draw(cairo_t* cr, Rect r) {
    // The point under the bubble towards the pin.
    cairo_move_to(cr, r.Width() / 2 - 8, r.Height() - 1);
    // The tip lies 2 below the bubble's own frame, which fills the gap RefreshCallout leaves, so
    // it touches the top of the view underneath.
    cairo_line_to(cr, r.Width() / 2, r.Height() + 2);
    cairo_line_to(cr, r.Width() / 2 + 8, r.Height() - 1);
    cairo_close_path(cr);
    SetColor(cr, Color::White());
    cairo_fill(cr);
    StrokeRounded(cr, r, 8, Color::FromRgb(120, 120, 120));
}

}  // namespace platform
