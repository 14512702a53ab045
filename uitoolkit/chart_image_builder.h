#pragma once

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/common/dynamic_value.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"

namespace kavrin::pova::common {

// A small bar chart drawn over a background picture: one bar per value, its value above it and
// its label under it, in the picture's pixel space (every length times HostScale). The result
// stands upright; bars rise from a baseline BottomMargin above the bottom edge, and a value
// equal to the rescaled maximum is 115 units tall. Main thread only.
class ChartImageBuilder {
public:
    explicit ChartImageBuilder(std::shared_ptr<platform::Image> host);
    // Without a background picture: such a builder renders nothing.
    ChartImageBuilder();

    // The value, converted with KavrinConvert::ToDouble and narrowed to single precision,
    // raises MaxValue; the value itself is kept for its text.
    void AddValue(const DynamicValue& value);
    void AddLabel(const DynamicValue& label);
    // A second series: it raises MaxValue but is not drawn.
    void AddSecondValue(float value);
    // The background picture's scale (1 for an ordinary picture, 2 for a double-resolution one).
    float HostScale() const;

    // The chart as a new picture of the background's pixel size (scale 1), or null without a
    // background. MaxValue is stretched by 5/3 and rounded up to whole hundreds first, and the
    // bar sizes are multiplied by HostScale and kept so (a builder renders once). When the
    // maximum comes out 0 (no value above about 0.6) the bars have no height; a value without
    // a label gets an empty one.
    std::shared_ptr<platform::Image> Render();

    std::int32_t Kind() const { return kind_; }
    void SetKind(std::int32_t kind) { kind_ = kind; }
    bool Flag() const { return flag_; }
    void SetFlag(bool flag) { flag_ = flag; }
    const std::optional<platform::Font>& GetFont() const { return font_; }
    void SetFont(std::optional<platform::Font> font) { font_ = std::move(font); }
    const std::any& Tag() const { return tag_; }
    void SetTag(std::any tag) { tag_ = std::move(tag); }
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value) { maxValue_ = value; }
    float Level() const { return level_; }
    void SetLevel(float level) { level_ = level; }

    const std::shared_ptr<platform::Image>& Host() const { return host_; }
    const std::vector<DynamicValue>& Values() const { return values_; }
    const std::vector<DynamicValue>& Labels() const { return labels_; }
    float BottomMargin() const { return bottomMargin_; }
    float BarWidth() const { return barWidth_; }
    float BarPitch() const { return barPitch_; }

    static constexpr float kBarUnits = 115;

private:
    std::optional<platform::Font> font_;
    std::any tag_;
    std::shared_ptr<platform::Image> host_;
    std::vector<DynamicValue> labels_;
    std::vector<float> series2_;
    std::vector<DynamicValue> values_;
    std::int32_t kind_ = 0;
    bool flag_ = true;
    float maxValue_ = 0;
    float level_ = 0;
    float bottomMargin_ = 16;
    float barWidth_ = 20;
    float barPitch_ = 48;
};

}  // namespace kavrin::pova::common
