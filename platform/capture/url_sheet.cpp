#include "platform/capture/url_sheet.h"

#include <string>

#include "platform/graphics/drawing.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/application.h"
#include "platform/ui/texts.h"

namespace platform {

namespace {

constexpr double kMargin = 8;
constexpr double kPadding = 12;
constexpr double kGap = 4;
// A route's URL takes three lines; longer ones end in an ellipsis.
constexpr int kMostUrlLines = 4;
const Font kUrlFont = Font::System(13);

double TextWidth(double screenWidth) {
    return screenWidth - 2 * (kMargin + kPadding);
}

// Where a URL reads best broken: as a new part starts (the query, a parameter, the fragment) or
// a step of its path ends.
bool StartsAPart(char32_t before, char32_t after) {
    return after == '?' || after == '&' || after == '#' || (before == '/' && after != '/');
}

// Where it may be broken within a part: between the values of a list or a parameter's name and
// its value.
bool EndsAValue(char32_t before) {
    return before == ',' || before == '=' || before == ';';
}

}  // namespace

std::vector<std::string> UrlSheetLines(std::string_view url, double screenWidth) {
    const double width = TextWidth(screenWidth);
    const std::u32string text = TextMetrics::Decode(url);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // One line past the most shown is enough to know that the URL goes on.
    while (start < text.size() && static_cast<int>(lines.size()) <= kMostUrlLines) {
        // The most of what is left that fits the width (a character at least).
        std::size_t end = start;
        double used = 0;
        while (end < text.size()) {
            const double w = TextMetrics::CharacterWidth(text[end], kUrlFont);
            if (end > start && used + w > width) break;
            used += w;
            ++end;
        }
        std::size_t cut = end;
        if (end < text.size()) {
            std::size_t part = 0, value = 0;
            for (std::size_t at = start + 1; at <= end; ++at) {
                if (StartsAPart(text[at - 1], text[at])) part = at;
                if (EndsAValue(text[at - 1])) value = at;
            }
            cut = part ? part : value ? value : end;
        }
        lines.push_back(TextMetrics::Encode(text.substr(start, cut - start)));
        start = cut;
    }
    if (static_cast<int>(lines.size()) > kMostUrlLines) {
        lines.resize(kMostUrlLines);
        lines.back() = TextDrawing::Fit(lines.back() + TextDrawing::kEllipsis, kUrlFont, width);
    }
    return lines;
}

void DrawUrlSheetIfOpen(cairo_t* cr, const Rect& screen) {
    if (!Application::IsRunning()) return;
    const std::string& url = Application::Shared().OpeningUrl();
    if (url.empty()) return;
    const Font title = Font::BoldSystem(15);
    const double width = TextWidth(screen.Width());
    const double titleHeight = TextMetrics::LineHeight(title);
    const double lineHeight = TextMetrics::LineHeight(kUrlFont);
    const auto lines = UrlSheetLines(url, screen.Width());
    const double height = 2 * kPadding + titleHeight + kGap + lineHeight * static_cast<double>(lines.size());
    Rect sheet{screen.X() + kMargin, screen.MaxY() - kMargin - height, screen.Width() - 2 * kMargin, height};
    drawing::FillRounded(cr, sheet, 10, Color::FromRgb(36, 38, 44, 0.96));
    drawing::StrokeRounded(cr, sheet, 10, Color::FromRgb(120, 124, 132));
    double x = sheet.X() + kPadding;
    double y = sheet.Y() + kPadding;
    TextDrawing::DrawFitted(cr, ui_texts::kOpeningUrl, title, Color::White(), {x, y, width, titleHeight},
                            Alignment::Left);
    y += titleHeight + kGap;
    for (const auto& line : lines) {
        TextDrawing::DrawFitted(cr, line, kUrlFont, Color::FromRgb(170, 205, 255), {x, y, width, lineHeight},
                                Alignment::Left);
        y += lineHeight;
    }
}

}  // namespace platform
