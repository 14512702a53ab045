// How the platform's controls draw themselves in the screen picture: plain but legible, not a
// copy of the phone's looks.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/drawing.h"
#include "platform/graphics/text_drawing.h"
#include "platform/runtime/dispatch.h"
#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"

namespace platform {

using namespace drawing;

namespace {

// Also the colour of a text field's placeholder.
const Color kFieldBorder = Color::FromRgb(170, 170, 170);
const Color kFocus = Color::FromRgb(60, 120, 220);

// The picture at its natural size in the rectangle, placed as the content mode says.
Rect PlaceImage(Size natural, const Rect& into, ViewContentMode mode) {
    // The scaling modes return from the switch; the others keep the natural size and are only
    // positioned below it.
    switch (mode) {
        case ViewContentMode::ScaleToFill:
        case ViewContentMode::Redraw:
            return into;
        case ViewContentMode::ScaleAspectFit:
        case ViewContentMode::ScaleAspectFill: {
            double sx = into.Width() / natural.width;
            double sy = into.Height() / natural.height;
            // Fit takes the smaller factor and fill the larger. A 100x50 picture in a 200x200 area
            // has factors 2 and 4: fit draws it 200x100, starting 50 down, and fill draws it
            // 400x200, starting 100 left of the area, where ImageView's clip cuts it.
            double s = mode == ViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            return {into.X() + (into.Width() - natural.width * s) / 2,
                    into.Y() + (into.Height() - natural.height * s) / 2, natural.width * s,
                    natural.height * s};
        }
        default:
            break;
    }
    // Starts centred; each test below then moves one axis, so a corner mode matches two of them
    // and a plain edge mode one. A picture 20 wide in an area from 10 to 110 sits at 50 when
    // centred and at 90 when right-aligned.
    double x = into.X() + (into.Width() - natural.width) / 2;
    double y = into.Y() + (into.Height() - natural.height) / 2;
    if (mode == ViewContentMode::Left || mode == ViewContentMode::TopLeft ||
        mode == ViewContentMode::BottomLeft)
        x = into.X();
    if (mode == ViewContentMode::Right || mode == ViewContentMode::TopRight ||
        mode == ViewContentMode::BottomRight)
        x = into.MaxX() - natural.width;
    if (mode == ViewContentMode::Top || mode == ViewContentMode::TopLeft || mode == ViewContentMode::TopRight)
        y = into.Y();
    if (mode == ViewContentMode::Bottom || mode == ViewContentMode::BottomLeft ||
        mode == ViewContentMode::BottomRight)
        y = into.MaxY() - natural.height;
    return {x, y, natural.width, natural.height};
}

}  // namespace

void Label::Draw(cairo_t* cr, Rect r) {
    // Only a count of exactly 1 takes the one-line path; any other value, 0 included, wraps.
    if (lines_ == 1) {
        TextDrawing::DrawFitted(cr, text_, font_, textColor_, r, alignment_);
    } else {
        TextDrawing::DrawWrapped(cr, text_, font_, textColor_, r, alignment_, lines_, true);
    }
}

void ImageView::Draw(cairo_t* cr, Rect r) {
    if (!image_) return;
    Size natural = image_->GetSize();
    // PlaceImage divides by the natural size, so an empty picture must not get that far.
    if (natural.width <= 0 || natural.height <= 0 || r.IsEmpty()) return;
    // Aspect fill and unscaled pictures can be larger than the view. The clip holds them in, and
    // the save and restore keep it from affecting what is drawn next.
    cairo_save(cr);
    cairo_rectangle(cr, r.X(), r.Y(), r.Width(), r.Height());
    cairo_clip(cr);
    DrawImage(cr, *image_, PlaceImage(natural, r, contentMode_));
    cairo_restore(cr);
}

// Paints from back to front: the background, then the picture, then the shade for a pressed
// button.
void Button::Draw(cairo_t* cr, Rect r) {
    // Only a button placed directly in a navigation bar matches; without a superview the cast
    // gives null. A bar button takes its colours from the bar's tint and ignores its kind and any
    // background image.
    if (auto* bar = dynamic_cast<const NavigationBar*>(Superview())) {
        // A bar button, the back button among them.
        Color tint = bar->TintColor();
        FillRounded(cr, r, 5, Enabled() ? Darker(tint, 0.15) : Lighter(tint, 0.3));
        StrokeRounded(cr, r, 5, Darker(tint, 0.4));
    } else {
        switch (kind_) {
            case ButtonKind::DetailDisclosure:
            case ButtonKind::InfoLight:
            case ButtonKind::InfoDark:
            case ButtonKind::ContactAdd:
                // These four kinds share one drawing and stop here, without a picture or a pressed
                // shade.
                DrawDetailDisclosure(cr, r);
                return;
            case ButtonKind::Custom:
                // A custom button without a background image stays bare, whereas a rounded one
                // falls back to a plain filled shape.
                if (auto image = BackgroundImageForState(State())) DrawImage(cr, *image, r);
                break;
            case ButtonKind::RoundedRect:
                if (auto image = BackgroundImageForState(State())) {
                    DrawImage(cr, *image, r);
                } else {
                    FillRounded(cr, r, 8, Highlighted() ? Color::FromRgb(200, 215, 240) : Color::White());
                    StrokeRounded(cr, r, 8, Color::FromRgb(150, 160, 175));
                }
                break;
        }
    }
    auto image = CurrentImage();
    if (!image) return;
    Size size = image->GetSize();
    // Centred at natural size first. Left and right alignment move it sideways only, and fill
    // stretches it over the whole button.
    Rect place{r.X() + (r.Width() - size.width) / 2, r.Y() + (r.Height() - size.height) / 2, size.width,
               size.height};
    if (GetContentHorizontalAlignment() == ContentHorizontalAlignment::Left) place.origin.x = r.X();
    if (GetContentHorizontalAlignment() == ContentHorizontalAlignment::Right)
        place.origin.x = r.MaxX() - size.width;
    if (GetContentHorizontalAlignment() == ContentHorizontalAlignment::Fill) place = r;
    DrawImage(cr, *image, place);
    // The count comes first because at() throws for a missing key; the second test rules out a
    // stored null. A highlight picture of the button's own replaces the darkening.
    bool ownHighlight = images_.count(ControlState::Highlighted) && images_.at(ControlState::Highlighted);
    if (Highlighted() && adjustsImage_ && !ownHighlight) {
        // The phone darkens the picture where it is opaque.
        cairo_save(cr);
        cairo_rectangle(cr, place.X(), place.Y(), place.Width(), place.Height());
        cairo_clip(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_translate(cr, place.X(), place.Y());
        // The mask is measured in pixels, so this maps them onto the drawn size: 60 pixels shown
        // 30 wide give a factor of 0.5. The translation comes first so that the offset itself is
        // not scaled.
        cairo_scale(cr, place.Width() / image->PixelWidth(), place.Height() / image->PixelHeight());
        cairo_mask_surface(cr, image->Surface(), 0, 0);
        cairo_restore(cr);
    }
}

void TextField::Draw(cairo_t* cr, Rect r) {
    double radius = borderStyle_ == 3 ? 6 : 0;
    // Style 0 normally has no frame, but gets one while editing so that the focus shows.
    if (borderStyle_ != 0 || IsEditing()) {
        FillRounded(cr, r, radius, Color::White());
        StrokeRounded(cr, r, radius, IsEditing() ? kFocus : kFieldBorder);
    }
    std::string text = text_;
    Color color = textColor_;
    if (secure_) {
        std::string dots;
        for (std::size_t i = 0; i < TextMetrics::Decode(text).size(); ++i) dots += "\u2022";
        text = dots;
    }
    // Tested after the masking, so an empty secure field also shows its placeholder.
    if (text.empty()) {
        text = placeholder_;
        color = kFieldBorder;
    }
    // Room kept free for the clear button. In a field 200 wide the text gets 188 without it and
    // 166 with it, ending at 172, while the circle starts at 200 - 14 - 8 = 178.
    double clear = ShowsClearButton() ? 22 : 0;
    TextDrawing::DrawFitted(cr, text, font_, color, {6, 0, r.Width() - 12 - clear, r.Height()},
                            EffectiveAlignment());
    if (clear > 0) {
        Point c{r.Width() - 14, r.Height() / 2};
        cairo_arc(cr, c.x, c.y, 8, 0, 2 * kPi);
        SetColor(cr, Color::FromRgb(180, 180, 180));
        cairo_fill(cr);
        SetColor(cr, Color::White());
        cairo_set_line_width(cr, 1.5);
        // The two strokes of the cross, reaching 3 units from the centre inside a circle of radius
        // 8.
        cairo_move_to(cr, c.x - 3, c.y - 3);
        cairo_line_to(cr, c.x + 3, c.y + 3);
        cairo_move_to(cr, c.x + 3, c.y - 3);
        cairo_line_to(cr, c.x - 3, c.y + 3);
        cairo_stroke(cr);
    }
}

void TextView::Draw(cairo_t* cr, Rect r) {
    cairo_save(cr);
    // The clip is set before the translation, so it stays on the visible area while the text moves
    // under it. An offset of 40 lifts the text by 40.
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_clip(cr);
    cairo_translate(cr, 0, -ContentOffset().y);
    // The text area is at least as high as the content, so lines below the first screenful are
    // there once scrolled to.
    TextDrawing::DrawWrapped(
        cr, text_, font_, textColor_,
        {kInset, kInset, r.Width() - 2 * kInset, std::max(r.Height(), ContentSize().height)}, alignment_, 0,
        false);
    cairo_restore(cr);
    // Drawn after the restore, so the focus frame neither scrolls with the text nor is cut by its
    // clip.
    if (IsFirstResponder()) StrokeRounded(cr, r, GetLayer().CornerRadius(), kFocus);
}

void Switch::Draw(cairo_t* cr, Rect r) {
    FillRounded(cr, r, r.Height() / 2, on_ ? Color::FromRgb(0, 120, 230) : Color::FromRgb(225, 225, 225));
    StrokeRounded(cr, r, r.Height() / 2, Color::FromRgb(140, 140, 140));
    // The knob leaves 2 units free around it, and the caption takes the other side. In a switch
    // 79x27 the knob is 23 wide, at 54 when on and 2 when off; the caption is 48 wide, from 4 when
    // on and from 27 when off.
    double knob = r.Height() - 4;
    double x = on_ ? r.Width() - knob - 2 : 2;
    cairo_arc(cr, x + knob / 2, r.Height() / 2, knob / 2, 0, 2 * kPi);
    SetColor(cr, Color::White());
    cairo_fill(cr);
    TextDrawing::DrawFitted(cr, Caption(), Font::BoldSystem(12), on_ ? Color::White() : Color::DarkGray(),
                            on_ ? Rect{4, 0, r.Width() - knob - 8, r.Height()}
                                : Rect{knob + 4, 0, r.Width() - knob - 8, r.Height()},
                            Alignment::Center);
}

void SegmentedControl::Draw(cairo_t* cr, Rect r) {
    int count = NumberOfSegments();
    // Also keeps the division below from having a zero count.
    if (count == 0) return;
    double width = r.Width() / count;
    for (int i = 0; i < count; ++i) {
        Rect cell{i * width, 0, width, r.Height()};
        bool selected = i == selected_;
        FillRect(cr, cell, selected ? tint_ : Color::White());
        TextDrawing::DrawFitted(cr, titles_[i], Font::BoldSystem(13),
                                selected ? Color::White() : Color::DarkGray(), cell, Alignment::Center);
    }
    // Comes last, since the segment fills would paint over it.
    StrokeRounded(cr, r, 5, Color::FromRgb(120, 120, 120));
}

void PickerView::Draw(cairo_t* cr, Rect r) {
    FillRect(cr, r, Color::FromRgb(60, 62, 70));
    // Guarded as in Describe, because rows and titles are asked for in the middle of drawing.
    GuardedCall("picker", [&] {
        int components = NumberOfComponents();
        if (components <= 0) return;
        // Ten units stay free at each side and two at each side of a wheel. Two wheels in 320 get
        // 150 each, so the white areas run from 12 to 158 and from 162 to 308.
        double width = (r.Width() - 20) / components;
        double rowHeight = 44;
        double middle = r.Height() / 2;
        for (int c = 0; c < components; ++c) {
            Rect wheel{10 + c * width + 2, 8, width - 4, r.Height() - 16};
            FillRect(cr, wheel, Color::White());
            int selected = SelectedRowInComponent(c);
            int rows = NumberOfRowsInComponent(c);
            // Two rows either side of the selected one are tried; a missing selection or a row
            // outside the list is skipped.
            for (int offset = -2; offset <= 2; ++offset) {
                int row = selected + offset;
                if (selected < 0 || row < 0 || row >= rows) continue;
                // The selected row is centred. In a picker 216 high it starts at 86, and the row
                // two above it at -2: its lower part shows, and the clip cuts it at the wheel's
                // top edge, 8.
                double y = middle - rowHeight / 2 + offset * rowHeight;
                if (y + rowHeight <= wheel.Y() || y >= wheel.MaxY()) continue;
                cairo_save(cr);
                cairo_rectangle(cr, wheel.X(), wheel.Y(), wheel.Width(), wheel.Height());
                cairo_clip(cr);
                TextDrawing::DrawFitted(cr, TitleForRow(row, c), Font::BoldSystem(18),
                                        offset == 0 ? Color::Black() : Color::Gray(),
                                        {wheel.X() + 8, y, wheel.Width() - 16, rowHeight}, Alignment::Left);
                cairo_restore(cr);
            }
        }
        // The selection band.
        FillRect(cr, {10, middle - rowHeight / 2, r.Width() - 20, rowHeight}, {0.45, 0.55, 0.8, 0.35});
    });
}

void SearchBar::Draw(cairo_t* cr, Rect r) {
    FillRect(cr, r, tint_);
    double cancel = showsCancel_ ? kCancelWidth : 0;
    // Shrinks by the cancel button's width while that is shown. A bar 320x44 without it gives a
    // field 304x30, with ends rounded at 15.
    Rect field{8, 7, r.Width() - 16 - cancel, r.Height() - 14};
    FillRounded(cr, field, field.Height() / 2, Color::White());
    if (IsFirstResponder()) StrokeRounded(cr, field, field.Height() / 2, kFocus);
    bool empty = text_.empty();
    TextDrawing::DrawFitted(cr, empty ? placeholder_ : text_, Font::System(14),
                            empty ? Color::Gray() : Color::Black(),
                            {field.X() + 12, field.Y(), field.Width() - 24, field.Height()}, Alignment::Left);
}

void ProgressView::Draw(cairo_t* cr, Rect r) {
    FillRounded(cr, r, r.Height() / 2, Color::FromRgb(210, 210, 210));
    // The filled part is a share of the width: 0.5 of a bar 200 wide is 100.
    FillRounded(cr, {0, 0, r.Width() * progress_, r.Height()}, r.Height() / 2, tint_);
}

void ActivityIndicatorView::Draw(cairo_t* cr, Rect r) {
    // Stopped means not drawn at all, just as Describe then prints nothing.
    if (!animating_) return;
    Point c = r.Center();
    double outer = std::min(r.Width(), r.Height()) / 2;
    Color color = style_ == ActivityIndicatorStyle::Gray ? Color::Gray() : Color::White();
    // A fifth of the radius but at least 1.5, so a small spinner stays visible: radius 10 gives 2,
    // radius 5 gives 1.5.
    cairo_set_line_width(cr, std::max(1.5, outer / 5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        double angle = i * kPi / 6;
        // The spokes stand 30 degrees apart and grow from 0.25 opaque at the first to fully opaque
        // at the twelfth. The angle does not depend on time, so repeated pictures look the same.
        SetColor(cr, {color.red, color.green, color.blue, 0.25 + 0.75 * i / 11.0});
        cairo_move_to(cr, c.x + std::cos(angle) * outer * 0.5, c.y + std::sin(angle) * outer * 0.5);
        cairo_line_to(cr, c.x + std::cos(angle) * outer * 0.95, c.y + std::sin(angle) * outer * 0.95);
        cairo_stroke(cr);
    }
    // Back to cairo's default; otherwise later strokes on this context would also get round ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace platform
