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

}  // namespace

void DrawUrlSheetIfOpen(cairo_t* cr, const Rect& screen) {
    if (!Application::IsRunning()) return;
    const std::string& url = Application::Shared().OpeningUrl();
    if (url.empty()) return;
    const Font title = Font::BoldSystem(15);
    const Font body = Font::System(13);
    const double width = screen.Width() - 2 * (kMargin + kPadding);
    const double titleHeight = TextMetrics::LineHeight(title);
    const double lineHeight = TextMetrics::LineHeight(body);
    auto lines = TextDrawing::WrappedLines(url, body, {width, lineHeight * kMostUrlLines}, kMostUrlLines);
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
        TextDrawing::DrawFitted(cr, line, body, Color::FromRgb(170, 205, 255), {x, y, width, lineHeight},
                                Alignment::Left);
        y += lineHeight;
    }
}

}  // namespace platform
