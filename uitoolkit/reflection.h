#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/color.h"
#include "platform/graphics/image.h"

namespace kavrin::pova::common {

// The settings of one picture reflection, and the reflection work itself: a mirrored copy of
// the picture's lower part under it, fading out away from the picture. Pixel work runs on
// premultiplied 8-bit channels, scaling all four channels of a pixel alike. Main thread only.
class ReflectionSettings {
public:
    ReflectionSettings() = default;

    const platform::Color& Color() const { return color_; }
    void SetColor(platform::Color color) { color_ = color; }
    float Ratio() const { return ratio_; }
    void SetRatio(float ratio) { ratio_ = ratio; }
    std::int32_t Gap() const { return gap_; }
    void SetGap(std::int32_t gap) { gap_ = gap; }

    // The picture with its reflection under it: ComposeWithReflection of half its height with
    // the item's gap.
    static std::shared_ptr<platform::Image> Reflect(const ReflectionSettings& item,
                                                    const platform::Image& image);
    // The picture upright at the top, Gap points free, then the reflection of the lower
    // `fraction` of its height, the row next to the picture at 50 % opacity fading to nothing.
    std::shared_ptr<platform::Image> ComposeWithReflection(const platform::Image& image,
                                                           float fraction) const;
    // The bottom rows of the picture (its height times the fraction, truncated), faded row by
    // row, stored top row first as they stand in the picture; null when the fraction gives no
    // row.
    static std::shared_ptr<platform::Image> MakeReflection(const platform::Image& image, float fraction);
    // The same with the colour saturation fading instead of the opacity.
    std::shared_ptr<platform::Image> ComposeWithSaturationReflection(const platform::Image& image,
                                                                     float fraction) const;
    static std::shared_ptr<platform::Image> MakeSaturationReflection(const platform::Image& image,
                                                                     float fraction);

    // A blank bitmap of the picture's pixel size with a buffer of its own; std::runtime_error
    // when it cannot be had.
    static std::shared_ptr<platform::Image> CreateBitmapContext(const platform::Image& image);
    // The picture copied into a bitmap of its own (drawn over its point size).
    static std::shared_ptr<platform::Image> ReadPixels(const platform::Image& image);

private:
    std::shared_ptr<platform::Image> Compose(const platform::Image& image, const platform::Image* reflection,
                                             bool drawReflection) const;

    platform::Color color_ = platform::Color::Clear();
    float ratio_ = 0.4f;
    std::int32_t gap_ = 2;
};

// Five rating stars for a score, with their own reflection: a full star for each 10 points, a
// half star for 5 to 9 left over, empty stars for the rest. The star pictures are loaded once,
// with the shared factory. Main thread only.
class RatingStarsFactory {
public:
    static RatingStarsFactory& Instance();
    // Drops the shared factory, so that the next Instance loads the pictures again (tests).
    static void Reset();

    // The three pictures from their fixed paths (Documents copies first); ImageScale becomes the
    // full star's scale, truncated.
    void LoadImages();
    // The stars upright over their reflection (fraction 0.8, no gap); null without the full
    // star's picture. The picture's screen-print name is "stars SCORE".
    std::shared_ptr<platform::Image> MakeRatingImage(std::int32_t score);
    // The star row alone, upside down; null without the full star's picture. A missing half or
    // empty star leaves its place blank.
    std::shared_ptr<platform::Image> DrawStars(std::int32_t score);

    const std::shared_ptr<platform::Image>& FullStar() const { return fullStar_; }
    const std::shared_ptr<platform::Image>& HalfStar() const { return halfStar_; }
    const std::shared_ptr<platform::Image>& EmptyStar() const { return emptyStar_; }
    std::int32_t Spacing() const { return spacing_; }
    std::int32_t ImageScale() const { return imageScale_; }
    void SetImageScale(std::int32_t scale) { imageScale_ = scale; }
    bool Option() const { return option_; }
    void SetOption(bool option) { option_ = option; }

private:
    std::shared_ptr<platform::Image> fullStar_;
    std::shared_ptr<platform::Image> halfStar_;
    std::shared_ptr<platform::Image> emptyStar_;
    std::int32_t spacing_ = 2;
    std::int32_t imageScale_ = 1;
    bool option_ = true;
};

}  // namespace kavrin::pova::common
