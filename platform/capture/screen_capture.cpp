#include "platform/capture/screen_capture.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/map/map_view.h"
#include "platform/runtime/dispatch.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view.h"
#include "platform/ui/window.h"

namespace platform {

const char* CaptureFontFamily() {
    return "WenQuanYi Micro Hei";
}

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

Color Darker(const Color& c, double by) {
    return {c.red * (1 - by), c.green * (1 - by), c.blue * (1 - by), c.alpha};
}
Color Lighter(const Color& c, double by) {
    return {c.red + (1 - c.red) * by, c.green + (1 - c.green) * by, c.blue + (1 - c.blue) * by, c.alpha};
}

void RoundedRect(cairo_t* cr, const Rect& r, double radius) {
    radius = std::min({radius, r.Width() / 2, r.Height() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.X(), r.Y(), r.Width(), r.Height());
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.MaxX() - radius, r.Y() + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, r.MaxX() - radius, r.MaxY() - radius, radius, 0, kPi / 2);
    cairo_arc(cr, r.X() + radius, r.MaxY() - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, r.X() + radius, r.Y() + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void FillRounded(cairo_t* cr, const Rect& r, double radius, const Color& fill) {
    RoundedRect(cr, r, radius);
    SetColor(cr, fill);
    cairo_fill(cr);
}

void StrokeRounded(cairo_t* cr, const Rect& r, double radius, const Color& line, double width = 1) {
    RoundedRect(cr, {r.X() + width / 2, r.Y() + width / 2, r.Width() - width, r.Height() - width}, radius);
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Cairo keeps the fonts it found for the process; they are let go at exit, so that a leak
// checker sees only what the program itself forgot.
void ReleaseFontCachesAtExit() {
    static bool registered = [] {
        std::atexit([] {
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    (void)registered;
}

void UseFont(cairo_t* cr, const Font& font) {
    ReleaseFontCachesAtExit();
    bool bold = font.family.find("Bold") != std::string::npos;
    cairo_select_font_face(cr, CaptureFontFamily(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size > 0 ? font.size : Font::kSystemFontSize);
}

double Advance(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// The text cut (at a code point) to fit the width, with an ellipsis when cut. The fit is
// judged by the platform's own text metrics, the ones the screens laid themselves out by, so a
// text that fits its frame there is drawn whole here.
std::string Fit(const std::string& text, const Font& font, double width) {
    if (TextMetrics::Width(text, font) <= width + 0.5) return text;
    std::u32string points = TextMetrics::Decode(text);
    const std::string ellipsis = "\u2026";
    while (!points.empty()) {
        points.pop_back();
        std::string candidate = TextMetrics::Encode(points) + ellipsis;
        if (TextMetrics::Width(candidate, font) <= width + 0.5) return candidate;
    }
    return {};
}

// One line of text in the rectangle, centred vertically.
void DrawLine(cairo_t* cr, const std::string& text, const Font& font, const Color& color, const Rect& r,
              Alignment alignment, double top = -1) {
    if (text.empty() || r.Width() <= 0) return;
    UseFont(cr, font);
    std::string shown = Fit(text, font, r.Width());
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double width = Advance(cr, shown);
    double x = r.X();
    if (alignment == Alignment::Center) x = r.X() + (r.Width() - width) / 2;
    if (alignment == Alignment::Right) x = r.MaxX() - width;
    double lineHeight = fe.ascent + fe.descent;
    double y = top >= 0 ? top + fe.ascent : r.Y() + (r.Height() - lineHeight) / 2 + fe.ascent;
    SetColor(cr, color);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, shown.c_str());
}

// Wrapped text from the top of the rectangle (as many lines as fit, or maxLines).
void DrawWrapped(cairo_t* cr, const std::string& text, const Font& font, const Color& color, const Rect& r,
                 Alignment alignment, int maxLines, bool centreVertically) {
    auto lines = TextMetrics::Lines(text, font, r.Width(), LineBreak::WordWrap);
    double lineHeight = TextMetrics::LineHeight(font);
    int fit = std::max(1, static_cast<int>(r.Height() / lineHeight));
    int count = std::min<int>(static_cast<int>(lines.size()), maxLines > 0 ? std::min(maxLines, fit) : fit);
    double y = r.Y();
    if (centreVertically) y = r.Y() + std::max(0.0, (r.Height() - count * lineHeight) / 2);
    for (int i = 0; i < count; ++i) {
        DrawLine(cr, lines[i], font, color, {r.X(), y, r.Width(), lineHeight}, alignment);
        y += lineHeight;
    }
}

void DrawLabel(cairo_t* cr, const Label& label) {
    Rect r = label.Bounds();
    r.origin = {0, 0};
    if (label.NumberOfLines() == 1) {
        DrawLine(cr, label.Text(), label.GetFont(), label.TextColor(), r, label.TextAlignment());
    } else {
        DrawWrapped(cr, label.Text(), label.GetFont(), label.TextColor(), r, label.TextAlignment(),
                    label.NumberOfLines(), true);
    }
}

void DrawImage(cairo_t* cr, const Image& image, const Rect& into, ViewContentMode mode) {
    Size natural = image.GetSize();
    if (natural.width <= 0 || natural.height <= 0 || into.IsEmpty()) return;
    Rect target = into;
    if (mode == ViewContentMode::ScaleAspectFit || mode == ViewContentMode::ScaleAspectFill) {
        double sx = into.Width() / natural.width;
        double sy = into.Height() / natural.height;
        double s = mode == ViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        target = {into.X() + (into.Width() - natural.width * s) / 2,
                  into.Y() + (into.Height() - natural.height * s) / 2, natural.width * s, natural.height * s};
    } else if (mode == ViewContentMode::TopLeft) {
        target = {into.X(), into.Y(), natural.width, natural.height};
    } else if (mode != ViewContentMode::ScaleToFill && mode != ViewContentMode::Redraw) {
        target = {into.X() + (into.Width() - natural.width) / 2,
                  into.Y() + (into.Height() - natural.height) / 2, natural.width, natural.height};
    }
    cairo_save(cr);
    cairo_rectangle(cr, into.X(), into.Y(), into.Width(), into.Height());
    cairo_clip(cr);
    cairo_translate(cr, target.X(), target.Y());
    cairo_scale(cr, target.Width() / image.PixelWidth(), target.Height() / image.PixelHeight());
    cairo_set_source_surface(cr, image.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void DrawChevron(cairo_t* cr, double x, double y, double size, const Color& color, double width = 2) {
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x - size / 2, y - size);
    cairo_line_to(cr, x + size / 2, y);
    cairo_line_to(cr, x - size / 2, y + size);
    cairo_stroke(cr);
}

void DrawDetailDisclosure(cairo_t* cr, const Rect& r) {
    double radius = std::min(r.Width(), r.Height()) / 2 - 2;
    if (radius <= 0) return;
    Point c = r.Center();
    cairo_arc(cr, c.x, c.y, radius, 0, 2 * kPi);
    SetColor(cr, Color::FromRgb(36, 112, 216));
    cairo_fill_preserve(cr);
    SetColor(cr, Color::White());
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DrawChevron(cr, c.x + 1, c.y, radius * 0.45, Color::White(), 2.5);
}

void DrawButton(cairo_t* cr, const Button& button) {
    Rect r{0, 0, button.Frame().Width(), button.Frame().Height()};
    if (auto* bar = dynamic_cast<const NavigationBar*>(button.Superview())) {
        // A bar button, the back button among them.
        Color tint = bar->TintColor();
        FillRounded(cr, r, 5, button.Enabled() ? Darker(tint, 0.15) : Lighter(tint, 0.3));
        StrokeRounded(cr, r, 5, Darker(tint, 0.4));
        return;
    }
    switch (button.Kind()) {
        case ButtonKind::DetailDisclosure:
        case ButtonKind::InfoLight:
        case ButtonKind::InfoDark:
        case ButtonKind::ContactAdd:
            DrawDetailDisclosure(cr, r);
            return;
        case ButtonKind::Custom:
            if (auto image = button.BackgroundImageForState(button.State()))
                DrawImage(cr, *image, r, ViewContentMode::ScaleToFill);
            break;
        case ButtonKind::RoundedRect:
            if (auto image = button.BackgroundImageForState(button.State())) {
                DrawImage(cr, *image, r, ViewContentMode::ScaleToFill);
            } else {
                FillRounded(cr, r, 8, button.Highlighted() ? Color::FromRgb(200, 215, 240) : Color::White());
                StrokeRounded(cr, r, 8, Color::FromRgb(150, 160, 175));
            }
            break;
    }
}

void DrawField(cairo_t* cr, const TextField& field) {
    Rect r{0, 0, field.Frame().Width(), field.Frame().Height()};
    FillRounded(cr, r, field.BorderStyle() == 3 ? 6 : 0, Color::White());
    StrokeRounded(cr, r, field.BorderStyle() == 3 ? 6 : 0,
                  field.IsEditing() ? Color::FromRgb(60, 120, 220) : Color::FromRgb(170, 170, 170));
    std::string text = field.Text();
    Color color = field.TextColor();
    if (field.SecureTextEntry()) {
        std::string dots;
        for (std::size_t i = 0; i < TextMetrics::Decode(text).size(); ++i) dots += "\u2022";
        text = dots;
    }
    if (text.empty()) {
        text = field.Placeholder();
        color = Color::FromRgb(170, 170, 170);
    }
    DrawLine(cr, text, field.GetFont(), color, {6, 0, r.Width() - 12, r.Height()}, field.TextAlignment());
}

void DrawTextView(cairo_t* cr, const TextView& view) {
    Rect r{0, 0, view.Frame().Width(), view.Frame().Height()};
    const double inset = TextView::kInset;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_clip(cr);
    cairo_translate(cr, 0, -view.ContentOffset().y);
    DrawWrapped(cr, view.Text(), view.GetFont(), view.TextColor(),
                {inset, inset, r.Width() - 2 * inset, std::max(r.Height(), view.ContentSize().height)},
                view.TextAlignment(), 0, false);
    cairo_restore(cr);
    if (view.IsFirstResponder())
        StrokeRounded(cr, r, view.GetLayer().CornerRadius(), Color::FromRgb(60, 120, 220));
}

void DrawSwitch(cairo_t* cr, const Switch& control) {
    Rect r{0, 0, control.Frame().Width(), control.Frame().Height()};
    FillRounded(cr, r, r.Height() / 2,
                control.On() ? Color::FromRgb(0, 120, 230) : Color::FromRgb(225, 225, 225));
    StrokeRounded(cr, r, r.Height() / 2, Color::FromRgb(140, 140, 140));
    double knob = r.Height() - 4;
    double x = control.On() ? r.Width() - knob - 2 : 2;
    cairo_arc(cr, x + knob / 2, r.Height() / 2, knob / 2, 0, 2 * kPi);
    SetColor(cr, Color::White());
    cairo_fill(cr);
    DrawLine(cr, control.On() ? "ON" : "OFF", Font::BoldSystem(12),
             control.On() ? Color::White() : Color::DarkGray(),
             control.On() ? Rect{4, 0, r.Width() - knob - 8, r.Height()}
                          : Rect{knob + 4, 0, r.Width() - knob - 8, r.Height()},
             Alignment::Center);
}

void DrawSegments(cairo_t* cr, const SegmentedControl& control) {
    Rect r{0, 0, control.Frame().Width(), control.Frame().Height()};
    int count = control.NumberOfSegments();
    if (count == 0) return;
    double width = r.Width() / count;
    for (int i = 0; i < count; ++i) {
        Rect cell{i * width, 0, width, r.Height()};
        bool selected = i == control.SelectedSegment();
        SetColor(cr, selected ? control.TintColor() : Color::White());
        cairo_rectangle(cr, cell.X(), cell.Y(), cell.Width(), cell.Height());
        cairo_fill(cr);
        DrawLine(cr, control.TitleForSegment(i), Font::BoldSystem(13),
                 selected ? Color::White() : Color::DarkGray(), cell, Alignment::Center);
    }
    StrokeRounded(cr, r, 5, Color::FromRgb(120, 120, 120));
}

void DrawPicker(cairo_t* cr, PickerView& picker) {
    Rect r{0, 0, picker.Frame().Width(), picker.Frame().Height()};
    SetColor(cr, Color::FromRgb(60, 62, 70));
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_fill(cr);
    GuardedCall("picker", [&] {
        int components = picker.NumberOfComponents();
        if (components <= 0) return;
        double width = (r.Width() - 20) / components;
        double rowHeight = 44;
        double middle = r.Height() / 2;
        for (int c = 0; c < components; ++c) {
            Rect wheel{10 + c * width + 2, 8, width - 4, r.Height() - 16};
            SetColor(cr, Color::White());
            cairo_rectangle(cr, wheel.X(), wheel.Y(), wheel.Width(), wheel.Height());
            cairo_fill(cr);
            int selected = picker.SelectedRowInComponent(c);
            int rows = picker.NumberOfRowsInComponent(c);
            for (int offset = -2; offset <= 2; ++offset) {
                int row = selected + offset;
                if (row < 0 || row >= rows) continue;
                double y = middle + offset * rowHeight - rowHeight / 2;
                if (y < wheel.Y() || y + rowHeight > wheel.MaxY()) continue;
                DrawLine(cr, picker.TitleForRow(row, c), Font::BoldSystem(18),
                         offset == 0 ? Color::Black() : Color::Gray(),
                         {wheel.X() + 8, y, wheel.Width() - 16, rowHeight}, Alignment::Left);
            }
        }
        // The selection band.
        SetColor(cr, {0.45, 0.55, 0.8, 0.35});
        cairo_rectangle(cr, 10, middle - rowHeight / 2, r.Width() - 20, rowHeight);
        cairo_fill(cr);
    });
}

void DrawSearchBar(cairo_t* cr, const SearchBar& bar) {
    Rect r{0, 0, bar.Frame().Width(), bar.Frame().Height()};
    SetColor(cr, bar.TintColor());
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_fill(cr);
    Rect field{8, 7, r.Width() - 16, r.Height() - 14};
    FillRounded(cr, field, field.Height() / 2, Color::White());
    bool empty = bar.Text().empty();
    DrawLine(cr, empty ? bar.Placeholder() : bar.Text(), Font::System(14),
             empty ? Color::Gray() : Color::Black(),
             {field.X() + 12, field.Y(), field.Width() - 24, field.Height()}, Alignment::Left);
}

void DrawNavigationBar(cairo_t* cr, const NavigationBar& bar) {
    Rect r{0, 0, bar.Frame().Width(), bar.Frame().Height()};
    Color tint = bar.TintColor();
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, r.Height());
    Color top = Lighter(tint, 0.25);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.red, top.green, top.blue);
    cairo_pattern_add_color_stop_rgb(gradient, 1, tint.red, tint.green, tint.blue);
    cairo_set_source(cr, gradient);
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    SetColor(cr, Darker(tint, 0.4));
    cairo_rectangle(cr, 0, r.Height() - 1, r.Width(), 1);
    cairo_fill(cr);
}

void DrawTabBar(cairo_t* cr, const TabBar& bar) {
    Rect r{0, 0, bar.Frame().Width(), bar.Frame().Height()};
    SetColor(cr, Color::FromRgb(30, 30, 30));
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_fill(cr);
    const auto& items = bar.ItemViews();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Rect f = items[i]->Frame();
        bool selected = static_cast<int>(i) == bar.SelectedIndex();
        if (selected)
            FillRounded(cr, {f.X() + 2, f.Y() + 2, f.Width() - 4, f.Height() - 4}, 4,
                        Color::FromRgb(70, 70, 70));
        // The item's picture would stand here: a small mark instead.
        cairo_arc(cr, f.Center().x, f.Y() + 15, 8, 0, 2 * kPi);
        SetColor(cr, selected ? Color::FromRgb(60, 150, 255) : Color::Gray());
        cairo_fill(cr);
        std::string badge = i < bar.Items().size() ? bar.Items()[i]->BadgeValue() : std::string();
        if (!badge.empty()) {
            Rect pill{f.Center().x + 4, f.Y() + 2, std::max(18.0, 8 + 7.0 * badge.size()), 18};
            FillRounded(cr, pill, 9, Color::Red());
            DrawLine(cr, badge, Font::BoldSystem(11), Color::White(), pill, Alignment::Center);
        }
        std::string title = i < bar.Items().size() ? bar.Items()[i]->Title() : items[i]->CurrentTitle();
        DrawLine(cr, title, Font::BoldSystem(10), selected ? Color::White() : Color::LightGray(),
                 {f.X(), f.Y() + 28, f.Width(), 18}, Alignment::Center);
    }
}

void DrawCell(cairo_t* cr, const TableViewCell& cell) {
    Rect r{0, 0, cell.Frame().Width(), cell.Frame().Height()};
    if (cell.Selected() && cell.SelectionStyle() != CellSelectionStyle::None) {
        SetColor(cr, cell.SelectionStyle() == CellSelectionStyle::Gray ? Color::LightGray()
                                                                       : Color::FromRgb(80, 140, 230));
        cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
        cairo_fill(cr);
    }
    if (!cell.AccessoryView()) {
        if (cell.Accessory() == CellAccessory::DisclosureIndicator)
            DrawChevron(cr, r.Width() - 16, r.Height() / 2, 5, Color::Gray());
        if (cell.Accessory() == CellAccessory::DetailDisclosureButton) {
            DrawDetailDisclosure(cr, {r.Width() - 36, r.Height() / 2 - 15, 30, 30});
        }
        if (cell.Accessory() == CellAccessory::Checkmark) {
            SetColor(cr, Color::FromRgb(50, 79, 133));
            cairo_set_line_width(cr, 2.5);
            cairo_move_to(cr, r.Width() - 26, r.Height() / 2);
            cairo_line_to(cr, r.Width() - 20, r.Height() / 2 + 6);
            cairo_line_to(cr, r.Width() - 10, r.Height() / 2 - 7);
            cairo_stroke(cr);
        }
    }
    if (auto* table = dynamic_cast<const TableView*>(cell.Superview());
        table && table->SeparatorStyle() != TableSeparatorStyle::None) {
        SetColor(cr, Color::FromRgb(224, 224, 224));
        cairo_rectangle(cr, table->Style() == TableStyle::Grouped ? 0 : 10, r.Height() - 1, r.Width(), 1);
        cairo_fill(cr);
    }
}

void DrawTableHeaders(cairo_t* cr, TableView& table) {
    GuardedCall("layout", [&] {
        table.LayoutIfNeeded();
        int sections = table.NumberOfSections();
        for (int s = 0; s < sections; ++s) {
            std::string title = table.HeaderTitle(s);
            if (title.empty()) continue;
            Rect h = table.RectForHeaderInSection(s);
            if (h.IsEmpty()) continue;
            if (table.Style() == TableStyle::Plain) {
                SetColor(cr, Color::FromRgb(150, 160, 175));
                cairo_rectangle(cr, h.X(), h.Y(), h.Width(), h.Height());
                cairo_fill(cr);
                DrawLine(cr, title, Font::BoldSystem(16), Color::White(),
                         {h.X() + 10, h.Y(), h.Width() - 20, h.Height()}, Alignment::Left);
            } else {
                DrawLine(cr, title, Font::BoldSystem(16), Color::FromRgb(76, 86, 108),
                         {h.X() + 20, h.Y(), h.Width() - 40, h.Height()}, Alignment::Left);
            }
        }
    });
}

void DrawProgress(cairo_t* cr, const ProgressView& progress) {
    Rect r{0, 0, progress.Frame().Width(), progress.Frame().Height()};
    FillRounded(cr, r, r.Height() / 2, Color::FromRgb(210, 210, 210));
    FillRounded(cr, {0, 0, r.Width() * progress.Progress(), r.Height()}, r.Height() / 2,
                progress.ProgressTintColor());
}

void DrawActivity(cairo_t* cr, const ActivityIndicatorView& busy) {
    if (!busy.IsAnimating()) return;
    Rect r{0, 0, busy.Frame().Width(), busy.Frame().Height()};
    Point c = r.Center();
    double outer = std::min(r.Width(), r.Height()) / 2;
    Color color = busy.Style() == ActivityIndicatorStyle::Gray ? Color::Gray() : Color::White();
    cairo_set_line_width(cr, std::max(1.5, outer / 5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        double angle = i * kPi / 6;
        SetColor(cr, {color.red, color.green, color.blue, 0.25 + 0.75 * i / 11.0});
        cairo_move_to(cr, c.x + std::cos(angle) * outer * 0.5, c.y + std::sin(angle) * outer * 0.5);
        cairo_line_to(cr, c.x + std::cos(angle) * outer * 0.95, c.y + std::sin(angle) * outer * 0.95);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void DrawAlert(cairo_t* cr, const AlertView& alert) {
    Rect r{0, 0, alert.Frame().Width(), alert.Frame().Height()};
    StrokeRounded(cr, r, 8, Color::White(), 2);
    double y = 12;
    if (!alert.Title().empty()) {
        DrawLine(cr, alert.Title(), Font::BoldSystem(18), Color::White(), {10, y, r.Width() - 20, 24},
                 Alignment::Center);
        y += 28;
    }
    double buttonsTop = r.Height();
    for (const auto& button : alert.ButtonViews()) buttonsTop = std::min(buttonsTop, button->Frame().Y());
    if (!alert.Message().empty()) {
        DrawWrapped(cr, alert.Message(), Font::System(15), Color::White(),
                    {12, y, r.Width() - 24, std::max(18.0, buttonsTop - y - 6)}, Alignment::Center, 0, false);
    }
}

void DrawMap(cairo_t* cr, const MapView& map) {
    Rect r{0, 0, map.Frame().Width(), map.Frame().Height()};
    // Streets every 40 points, with the region's grid fixed to the coordinates.
    CoordinateRegion region = map.Region();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_clip(cr);
    SetColor(cr, Color::White());
    cairo_set_line_width(cr, 5);
    double stepLon = region.span.longitudeDelta * 40 / std::max(1.0, r.Width());
    double stepLat = region.span.latitudeDelta * 40 / std::max(1.0, r.Height());
    double west = region.center.longitude - region.span.longitudeDelta / 2;
    double north = region.center.latitude + region.span.latitudeDelta / 2;
    double firstLon = std::ceil(west / stepLon) * stepLon;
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

void DrawPin(cairo_t* cr, const PinAnnotationView& pin) {
    Rect r{0, 0, pin.Frame().Width(), pin.Frame().Height()};
    double cx = r.Width() / 2;
    SetColor(cr, Color::FromRgb(90, 90, 90));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx, 14);
    cairo_line_to(cr, cx, r.Height());
    cairo_stroke(cr);
    Color head = pin.PinColor() == PinAnnotationColor::Green    ? Color::FromRgb(40, 170, 60)
                 : pin.PinColor() == PinAnnotationColor::Purple ? Color::FromRgb(140, 60, 190)
                                                                : Color::FromRgb(220, 30, 30);
    cairo_arc(cr, cx, 9, 7, 0, 2 * kPi);
    SetColor(cr, head);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(head, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void DrawUserDot(cairo_t* cr, const UserLocationView& dot) {
    Rect r{0, 0, dot.Frame().Width(), dot.Frame().Height()};
    Point c = r.Center();
    cairo_arc(cr, c.x, c.y, r.Width() / 2 - 1, 0, 2 * kPi);
    SetColor(cr, Color::White());
    cairo_fill(cr);
    cairo_arc(cr, c.x, c.y, r.Width() / 2 - 4, 0, 2 * kPi);
    SetColor(cr, Color::FromRgb(30, 110, 230));
    cairo_fill(cr);
}

void DrawCallout(cairo_t* cr, const CalloutView& callout) {
    Rect r{0, 0, callout.Frame().Width(), callout.Frame().Height()};
    // The point under the bubble towards the pin.
    cairo_move_to(cr, r.Width() / 2 - 8, r.Height() - 1);
    cairo_line_to(cr, r.Width() / 2, r.Height() + 2);
    cairo_line_to(cr, r.Width() / 2 + 8, r.Height() - 1);
    cairo_close_path(cr);
    SetColor(cr, Color::White());
    cairo_fill(cr);
    StrokeRounded(cr, r, 8, Color::FromRgb(120, 120, 120));
}

// What the view itself shows, over its background and under its subviews.
void DrawContent(cairo_t* cr, const View& view) {
    auto& mutableView = const_cast<View&>(view);
    if (auto* label = dynamic_cast<const Label*>(&view)) return DrawLabel(cr, *label);
    if (auto* image = dynamic_cast<const ImageView*>(&view)) {
        if (image->GetImage())
            DrawImage(cr, *image->GetImage(), {0, 0, view.Frame().Width(), view.Frame().Height()},
                      image->ContentMode());
        return;
    }
    if (auto* button = dynamic_cast<const Button*>(&view)) return DrawButton(cr, *button);
    if (auto* field = dynamic_cast<const TextField*>(&view)) return DrawField(cr, *field);
    if (auto* text = dynamic_cast<const TextView*>(&view)) return DrawTextView(cr, *text);
    if (auto* control = dynamic_cast<const Switch*>(&view)) return DrawSwitch(cr, *control);
    if (auto* segments = dynamic_cast<const SegmentedControl*>(&view)) return DrawSegments(cr, *segments);
    if (auto* picker = dynamic_cast<PickerView*>(&mutableView)) return DrawPicker(cr, *picker);
    if (auto* search = dynamic_cast<const SearchBar*>(&view)) return DrawSearchBar(cr, *search);
    if (auto* bar = dynamic_cast<const NavigationBar*>(&view)) return DrawNavigationBar(cr, *bar);
    if (auto* tabs = dynamic_cast<const TabBar*>(&view)) return DrawTabBar(cr, *tabs);
    if (auto* cell = dynamic_cast<const TableViewCell*>(&view)) return DrawCell(cr, *cell);
    if (auto* progress = dynamic_cast<const ProgressView*>(&view)) return DrawProgress(cr, *progress);
    if (auto* busy = dynamic_cast<const ActivityIndicatorView*>(&view)) return DrawActivity(cr, *busy);
    if (auto* alert = dynamic_cast<const AlertView*>(&view)) return DrawAlert(cr, *alert);
    if (auto* map = dynamic_cast<const MapView*>(&view)) return DrawMap(cr, *map);
    if (auto* pin = dynamic_cast<const PinAnnotationView*>(&view)) return DrawPin(cr, *pin);
    if (auto* dot = dynamic_cast<const UserLocationView*>(&view)) return DrawUserDot(cr, *dot);
    if (auto* callout = dynamic_cast<const CalloutView*>(&view)) return DrawCallout(cr, *callout);
}

bool Clips(const View& view) {
    return view.GetLayer().MasksToBounds() || dynamic_cast<const ScrollView*>(&view) ||
           dynamic_cast<const MapView*>(&view);
}

void DrawTree(cairo_t* cr, const View& view) {
    if (view.Hidden() || view.Alpha() <= 0.01) return;
    Rect r{0, 0, view.Frame().Width(), view.Frame().Height()};
    cairo_save(cr);
    bool group = view.Alpha() < 1;
    if (group) cairo_push_group(cr);
    Color background = view.BackgroundColor();
    // Table views and cells draw on white unless told otherwise (grouped tables on grey).
    if (background.alpha <= 0) {
        if (auto* table = dynamic_cast<const TableView*>(&view)) {
            background =
                table->Style() == TableStyle::Grouped ? Color::FromRgb(197, 204, 212) : Color::White();
        } else if (dynamic_cast<const TableViewCell*>(&view)) {
            background = Color::White();
        }
    }
    if (background.alpha > 0) FillRounded(cr, r, view.GetLayer().CornerRadius(), background);
    DrawContent(cr, view);
    if (auto* table = dynamic_cast<const TableView*>(&view)) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
        cairo_clip(cr);
        cairo_translate(cr, -view.Bounds().X(), -view.Bounds().Y());
        DrawTableHeaders(cr, const_cast<TableView&>(*table));
        cairo_restore(cr);
    }
    if (Clips(view)) {
        RoundedRect(cr, r, view.GetLayer().MasksToBounds() ? view.GetLayer().CornerRadius() : 0);
        cairo_clip(cr);
    }
    // Labels and the other leaves draw their own subviews' worth (a button's title label).
    Point offset = view.Bounds().origin;
    for (const auto& subview : view.Subviews()) {
        // Text views and tab bars draw their texts themselves.
        if (dynamic_cast<const TextView*>(&view) || dynamic_cast<const TabBar*>(&view)) break;
        cairo_save(cr);
        cairo_translate(cr, subview->Frame().X() - offset.x, subview->Frame().Y() - offset.y);
        DrawTree(cr, *subview);
        cairo_restore(cr);
    }
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, view.Alpha());
    }
    cairo_restore(cr);
}

std::string ClockText() {
    std::time_t now = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

}  // namespace

void DrawView(cairo_t* context, const View& view) {
    DrawTree(context, view);
}

std::shared_ptr<Image> CaptureView(const View& view, double scale) {
    if (scale <= 0) scale = 1;
    int width = std::max(1, static_cast<int>(std::lround(view.Frame().Width() * scale)));
    int height = std::max(1, static_cast<int>(std::lround(view.Frame().Height() * scale)));
    auto image = Image::Create(width, height, scale);
    cairo_t* cr = cairo_create(image->Surface());
    cairo_scale(cr, scale, scale);
    DrawTree(cr, view);
    cairo_destroy(cr);
    cairo_surface_flush(image->Surface());
    return image;
}

std::shared_ptr<Image> CropImage(const Image& image, Rect pixels) {
    // Whole pixels: the origin rounded, the size kept.
    double left = std::round(pixels.X());
    double top = std::round(pixels.Y());
    double x0 = std::clamp(left, 0.0, static_cast<double>(image.PixelWidth()));
    double y0 = std::clamp(top, 0.0, static_cast<double>(image.PixelHeight()));
    double x1 = std::clamp(left + std::round(pixels.Width()), 0.0, static_cast<double>(image.PixelWidth()));
    double y1 = std::clamp(top + std::round(pixels.Height()), 0.0, static_cast<double>(image.PixelHeight()));
    if (x1 <= x0 || y1 <= y0) return nullptr;
    auto part = Image::Create(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), 1.0);
    cairo_t* cr = cairo_create(part->Surface());
    cairo_set_source_surface(cr, image.Surface(), -x0, -y0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(part->Surface());
    return part;
}

std::shared_ptr<Image> CaptureScreen() {
    auto& screen = Screen::Main();
    double scale = screen.Scale();
    Rect bounds = screen.Bounds();
    int width = static_cast<int>(std::lround(bounds.Width() * scale));
    int height = static_cast<int>(std::lround(bounds.Height() * scale));
    auto image = Image::Create(width, height, scale);
    cairo_t* cr = cairo_create(image->Surface());
    cairo_scale(cr, scale, scale);
    SetColor(cr, Color::Black());
    cairo_paint(cr);
    for (const auto& window : Window::VisibleWindows()) {
        cairo_save(cr);
        cairo_translate(cr, window->Frame().X(), window->Frame().Y());
        DrawTree(cr, *window);
        cairo_restore(cr);
    }
    // The status bar over everything, as the phone draws it.
    Rect bar{0, 0, bounds.Width(), screen.ApplicationFrame().Y()};
    SetColor(cr, Color::Black());
    cairo_rectangle(cr, bar.X(), bar.Y(), bar.Width(), bar.Height());
    cairo_fill(cr);
    DrawLine(cr, ClockText(), Font::BoldSystem(13), Color::White(), bar, Alignment::Center);
    DrawLine(cr, "Halvex", Font::System(12), Color::White(), {6, 0, 100, bar.Height()}, Alignment::Left);
    cairo_destroy(cr);
    cairo_surface_flush(image->Surface());
    return image;
}

}  // namespace platform
