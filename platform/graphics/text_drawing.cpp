/*
 * Draws text through Cairo at the widths TextMetrics reports. The drawing methods all end in
 * DrawLine, after choosing lines, cutting them with Fit and working out positions. DrawWrapped
 * goes through WrappedLines and DrawFitted, while DrawInRect breaks and places its lines itself.
 * UseFont changes the context's font, so its callers enclose it in cairo_save and cairo_restore.
 */
#include "platform/graphics/text_drawing.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Cairo keeps the fonts it found for the process; they are let go at exit, so that a leak
// checker sees only what the program itself forgot.
void ReleaseFontCachesAtExit() {
    // The static's initialiser runs once, so drawing many lines still registers a single exit
    // handler.
    static bool registered = [] {
        std::atexit([] {
            // Cairo lets go first, because its cached fonts hold Fontconfig objects that must be
            // released before FcFini.
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    (void)registered;
}

// Unhinted advances: a line is scaled to its metric width, and advances rounded to whole pixels
// before the scale would stretch or shrink it on the way, so that it fell short of its width or
// ran a pixel past it (where a label sized to its text clips its last character).
void UseFont(cairo_t* cr, const Font& font) {
    ReleaseFontCachesAtExit();
    cairo_select_font_face(cr, TextDrawing::FontFamily(), CAIRO_FONT_SLANT_NORMAL,
                           font.IsBold() ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size > 0 ? font.size : Font::kLabelFontSize);
    cairo_font_options_t* options = cairo_font_options_create();
    // Starting from the context's present options changes the metrics hinting alone and keeps the
    // rest.
    cairo_get_font_options(cr, options);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void SetColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

}  // namespace

const char* TextDrawing::FontFamily() {
    return "WenQuanYi Micro Hei";
}

double TextDrawing::DrawLine(cairo_t* cr, std::string_view text, const Font& font, Point origin) {
    std::string line;
    for (char c : text) {
        // Breaks are dropped without a space in their place: "ab\ncd" draws as "abcd".
        if (c != '\n' && c != '\r') line.push_back(c);
    }
    double width = TextMetrics::Width(line, font);
    if (line.empty() || width <= 0) return 0;
    cairo_save(cr);
    UseFont(cr, font);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(cr, line.c_str(), &te);
    double lineHeight = TextMetrics::LineHeight(font);
    // Centres the font's own height in the line box. With a line height of 20, ascent 12 and
    // descent 4, the baseline is (20 - 16) / 2 + 12 = 14 below the top.
    double baseline = origin.y + (lineHeight - (fe.ascent + fe.descent)) / 2 + fe.ascent;
    // Moving before scaling keeps the left end at origin.x; the stretch then works from there. A
    // metric width of 90 against an advance of 100 scales x by 0.9 and leaves the height alone.
    cairo_translate(cr, origin.x, baseline);
    if (te.x_advance > 0) cairo_scale(cr, width / te.x_advance, 1);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, line.c_str());
    cairo_restore(cr);
    return width;
}

// Must use the same formula as DrawLine: DrawAtBaseline subtracts this offset and DrawLine adds it
// again, so a difference would shift the text off its baseline.
double TextDrawing::BaselineOffset(cairo_t* cr, const Font& font) {
    cairo_save(cr);
    UseFont(cr, font);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_restore(cr);
    return (TextMetrics::LineHeight(font) - (fe.ascent + fe.descent)) / 2 + fe.ascent;
}

double TextDrawing::DrawAtBaseline(cairo_t* cr, std::string_view text, const Font& font, Point baseline) {
    return DrawLine(cr, text, font, {baseline.x, baseline.y - BaselineOffset(cr, font)});
}

Size TextDrawing::DrawInRect(cairo_t* cr, std::string_view text, const Font& font, Rect rect, LineBreak mode,
                             Alignment alignment) {
    // TailTruncation wraps by words like the other modes; it matters only for the last line shown.
    LineBreak wrap = mode == LineBreak::CharacterWrap ? LineBreak::CharacterWrap : LineBreak::WordWrap;
    auto lines = TextMetrics::Lines(text, font, rect.Width(), wrap);
    double lineHeight = TextMetrics::LineHeight(font);
    // The small addition keeps a line when an exact fit divides to just under a whole number, such
    // as 2.9999999999 for 3.
    int fit = std::max(1, static_cast<int>(rect.Height() / lineHeight + 1e-9));
    int count = std::min(static_cast<int>(lines.size()), fit);
    double widest = 0;
    for (int i = 0; i < count; ++i) {
        std::string shown =
            i == count - 1 && count < static_cast<int>(lines.size()) && mode == LineBreak::TailTruncation
                ? Fit(lines[i] + kEllipsis, font, rect.Width())
                : lines[i];
        double width = TextMetrics::Width(shown, font);
        double x = rect.X();
        if (alignment == Alignment::Center) x += (rect.Width() - width) / 2;
        if (alignment == Alignment::Right) x += rect.Width() - width;
        DrawLine(cr, shown, font, {x, rect.Y() + i * lineHeight});
        widest = std::max(widest, width);
    }
    // The width is capped at the rectangle's, but the height is not: one line is drawn even in a
    // rectangle lower than a line.
    return {std::min(widest, rect.Width()), count * lineHeight};
}

std::string TextDrawing::Fit(std::string_view text, const Font& font, double width) {
    // Half a unit of excess is tolerated: at width 100, a text of 100.4 stays whole.
    if (TextMetrics::Width(text, font) <= width + 0.5) return std::string(text);
    std::u32string points = TextMetrics::Decode(text);
    while (!points.empty()) {
        // A text that already ends in an ellipsis loses it in the first round, so it never gets
        // two. The last candidate is the ellipsis alone; if that is too wide as well, the result
        // is empty.
        points.pop_back();
        std::string candidate = TextMetrics::Encode(points) + kEllipsis;
        if (TextMetrics::Width(candidate, font) <= width + 0.5) return candidate;
    }
    return {};
}

void TextDrawing::DrawFitted(cairo_t* cr, std::string_view text, const Font& font, const Color& color, Rect r,
                             Alignment alignment) {
    if (text.empty() || r.Width() <= 0) return;
    std::string shown = Fit(text, font, r.Width());
    double width = TextMetrics::Width(shown, font);
    double x = r.X();
    if (alignment == Alignment::Center) x = r.X() + (r.Width() - width) / 2;
    if (alignment == Alignment::Right) x = r.MaxX() - width;
    cairo_save(cr);
    SetColor(cr, color);
    DrawLine(cr, shown, font, {x, r.Y() + (r.Height() - TextMetrics::LineHeight(font)) / 2});
    cairo_restore(cr);
}

std::vector<std::string> TextDrawing::WrappedLines(std::string_view text, const Font& font, Size size,
                                                   int maxLines) {
    auto lines = TextMetrics::Lines(text, font, size.width, LineBreak::WordWrap);
    double lineHeight = TextMetrics::LineHeight(font);
    int fit = std::max(1, static_cast<int>(size.height / lineHeight + 1e-9));
    // With five lines and room for three, maxLines 2 gives two lines, while 0 or 4 gives three.
    int count = std::min<int>(static_cast<int>(lines.size()), maxLines > 0 ? std::min(maxLines, fit) : fit);
    bool cut = count < static_cast<int>(lines.size());
    lines.resize(count);
    // The last line shown says that the text goes on.
    if (cut && count > 0) lines.back() = Fit(lines.back() + kEllipsis, font, size.width);
    // Cuts lines that wrapping left too wide; a last line fitted above comes back unchanged.
    for (auto& line : lines) line = Fit(line, font, size.width);
    return lines;
}

void TextDrawing::DrawWrapped(cairo_t* cr, std::string_view text, const Font& font, const Color& color,
                              Rect r, Alignment alignment, int maxLines, bool centreVertically) {
    auto lines = WrappedLines(text, font, r.size, maxLines);
    double lineHeight = TextMetrics::LineHeight(font);
    double y = r.Y();
    // Three lines of 20 in a height of 100 start 20 down; a block taller than the rectangle starts
    // at its top.
    if (centreVertically)
        y = r.Y() + std::max(0.0, (r.Height() - static_cast<double>(lines.size()) * lineHeight) / 2);
    for (const auto& line : lines) {
        // The rectangle is exactly one line high, so DrawFitted's vertical centring adds nothing
        // to y.
        DrawFitted(cr, line, font, color, {r.X(), y, r.Width(), lineHeight}, alignment);
        y += lineHeight;
    }
}

}  // namespace platform
