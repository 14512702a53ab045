/*
 * Gathers values and labels, then paints them as bars over a copy of the background picture. The
 * Add methods raise one shared maximum, and Render turns that maximum into the scale for the bar
 * heights. Render also changes the maximum and the bar sizes in place, so everything must be added
 * before it runs. Values and labels are paired by their order of adding.
 */
#include "uitoolkit/chart_image_builder.h"

#include <cairo.h>

#include <cmath>

#include "foundation/common/kavrin_convert.h"
#include "platform/graphics/text_drawing.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

ChartImageBuilder::ChartImageBuilder(std::shared_ptr<platform::Image> host) : host_(std::move(host)) {}

ChartImageBuilder::ChartImageBuilder() = default;

void ChartImageBuilder::AddValue(const DynamicValue& value) {
    auto number = static_cast<float>(KavrinConvert::ToDouble(value));
    if (maxValue_ < number) maxValue_ = number;
    values_.push_back(value);
}

void ChartImageBuilder::AddLabel(const DynamicValue& label) {
    labels_.push_back(label);
}

void ChartImageBuilder::AddSecondValue(float value) {
    // Though not drawn, a larger second series makes the drawn bars shorter.
    if (maxValue_ < value) maxValue_ = value;
    series2_.push_back(value);
}

float ChartImageBuilder::HostScale() const {
    return host_ ? static_cast<float>(host_->Scale()) : 1.0f;
}

std::shared_ptr<platform::Image> ChartImageBuilder::Render() {
    if (!host_) return nullptr;
    const float s = HostScale();
    // Replaces a font given through SetFont.
    font_ = platform::Font::Named(std::string(texts::kChartFontName), 10.0 * s);
    maxValue_ = maxValue_ * 1.6666666f;
    // Adding 99 before the cut rounds up: 61 becomes 101.67, then 200.67 / 100 is cut to 2, giving
    // 200. A maximum of 0.5 becomes 0.83, and 99.83 / 100 is cut to 0.
    maxValue_ = 100.0f * std::trunc((maxValue_ + 99.0f) / 100.0f);

    // The canvas is the picture's pixels; the y of the steps below is measured up from the
    // bottom edge, as the result stands.
    platform::Size points = host_->GetSize();
    // At least one pixel each way, even when the size rounds to 0.
    const int width = std::max(1, static_cast<int>(std::lround(points.width * s)));
    const int height = std::max(1, static_cast<int>(std::lround(points.height * s)));
    barWidth_ *= s;
    barPitch_ *= s;
    bottomMargin_ *= s;
    // Cairo's y grows downwards, so heights measured from the bottom are subtracted from H.
    const double H = height;
    const float B = bottomMargin_;
    const float W = barWidth_;

    auto chart = platform::Image::Create(width, height, 1.0);
    cairo_t* cr = cairo_create(chart->Surface());
    cairo_save(cr);
    // Fits the background's pixels to the canvas; the save and restore keep this scaling away from
    // the bars and texts.
    cairo_scale(cr, static_cast<double>(width) / host_->PixelWidth(),
                static_cast<double>(height) / host_->PixelHeight());
    cairo_set_source_surface(cr, host_->Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);

    // Left edge of bar i. At scale 1 the first is 48 × 0.5 + 20 / 2 = 34 and the second 82.
    auto barX = [&](std::size_t i) { return barPitch_ * (static_cast<float>(i) + 0.5f) + barWidth_ / 2; };
    // With a maximum of 0 there is nothing to scale by: no bar has a height.
    auto barHeight = [&](std::size_t i) {
        if (maxValue_ == 0) return 0.0f;
        auto value = static_cast<float>(KavrinConvert::ToDouble(values_[i]));
        return value / maxValue_ * kBarUnits * s;
    };

    // Each bar gets a 1-unit dark frame on its left, right and top: a dark shape one unit
    // larger under it.
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        float x = barX(i), h = barHeight(i);
        cairo_move_to(cr, x - 1, H - B);
        cairo_line_to(cr, x - 1, H - (B + h + 1));
        cairo_line_to(cr, x + W + 1, H - (B + h + 1));
        cairo_line_to(cr, x + W + 1, H - B);
        cairo_close_path(cr);
    }
    // One fill paints the frames of all bars, before any bar is laid over them.
    cairo_fill(cr);

    // The bars and the texts in one colour.
    cairo_set_source_rgb(cr, 18 / 255.0, 117 / 255.0, 177 / 255.0);
    std::string description = "chart";
    for (std::size_t i = 0; i < values_.size(); ++i) {
        float x = barX(i), h = barHeight(i);
        // Only adds to the path; the fill after the loop paints the bars. The path and the colour
        // must therefore outlast the text calls in between.
        cairo_rectangle(cr, x, H - (B + h), W, h);
        std::string value = KavrinConvert::ToText(values_[i]);
        double valueWidth = platform::TextMetrics::Measure(value, *font_, 100).width;
        // Centred on the bar, with the baseline 5 units above its top.
        platform::TextDrawing::DrawAtBaseline(cr, value, *font_,
                                              {x - valueWidth / 2 + W / 2, H - (B + h + 5 * s)});
        std::string label = i < labels_.size() ? KavrinConvert::ToText(labels_[i]) : std::string();
        double labelWidth = platform::TextMetrics::Measure(label, *font_, 200).width;
        // The label's baseline lies 16 - 9 = 7 units above the bottom edge.
        platform::TextDrawing::DrawAtBaseline(cr, label, *font_,
                                              {x - labelWidth / 2 + W / 2, H - (B - 9 * s)});
        description += " " + (label.empty() ? std::string() : label + "=") + value;
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    // Completes pending drawing before the pixels are read directly.
    cairo_surface_flush(chart->Surface());
    chart->SetDescription(description);
    return chart;
}

}  // namespace kavrin::pova::common
