#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

// Texts drawn with Cairo so that they take exactly the room TextMetrics gives them: every line
// is drawn in FontFamily() (a font with the CJK ideographs) and squeezed or stretched
// horizontally to its TextMetrics width, and lines stand TextMetrics::LineHeight apart. A
// label laid out by the metrics is therefore drawn inside its frame. Any font family name
// draws in FontFamily(); a family whose name holds "Bold" draws bold. Main thread only.
class TextDrawing {
public:
    TextDrawing() = delete;

    // What ends a text cut short to fit.
    static constexpr const char* kEllipsis = "\u2026";

    static const char* FontFamily();

    // One line (line breaks ignored) with its left end at `origin.x` and the top of its line
    // box at `origin.y`, in the context's current source. Returns its width.
    static double DrawLine(cairo_t* context, std::string_view text, const Font& font, Point origin);
    // The same with the line's baseline at `baseline.y` (as a show-text-at-point call draws).
    static double DrawAtBaseline(cairo_t* context, std::string_view text, const Font& font, Point baseline);
    // Where the baseline of a line stands below the top of its line box.
    static double BaselineOffset(cairo_t* context, const Font& font);
    // As the platform's draw-text-in-rectangle: wrapped within the width (by `mode`), from the
    // top of the rectangle, as many lines as fit its height (at least one), aligned in the
    // width; in the context's current source. Returns the size drawn.
    static Size DrawInRect(cairo_t* context, std::string_view text, const Font& font, Rect rect,
                           LineBreak mode = LineBreak::WordWrap, Alignment alignment = Alignment::Left);

    // What the platform's own controls draw: one line centred vertically in the rectangle, cut
    // with an ellipsis when it is wider, in the colour.
    static void DrawFitted(cairo_t* context, std::string_view text, const Font& font, const Color& color,
                           Rect rect, Alignment alignment);
    // Word-wrapped lines from the top of the rectangle (centred vertically when asked): the
    // lines of WrappedLines, each drawn as DrawFitted does.
    static void DrawWrapped(cairo_t* context, std::string_view text, const Font& font, const Color& color,
                            Rect rect, Alignment alignment, int maxLines, bool centreVertically);
    // The lines DrawWrapped shows in a rectangle of the size: word-wrapped in its width, at most
    // maxLines (0: as many as fit its height, at least one), each cut with an ellipsis where it
    // is wider; when lines are left out, the last one shown ends in an ellipsis.
    static std::vector<std::string> WrappedLines(std::string_view text, const Font& font, Size size,
                                                 int maxLines);
    // The text cut at a code point with an ellipsis so that it fits the width (itself when it fits).
    static std::string Fit(std::string_view text, const Font& font, double width);
};

}  // namespace platform
