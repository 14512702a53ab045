/*
 * Checks the bar's look by capturing it at 100 by 9 and reading single pixels, and its animation
 * by moving the harness clock one tick at a time. The sample rows follow from the drawing's
 * proportions, so a change to the bands, the outline or the height means choosing them again.
 */
#include "uitoolkit/kvn_progress_bar.h"

#include <gtest/gtest.h>

#include "platform/capture/screen_capture.h"
#include "platform/testing/harness.h"
#include "uitoolkit/picture_test_support.h"

namespace kavrin::pova::common {
namespace {

using testing::Opaque;
using testing::PixelAt;

// Repeats the bar's default colour, which is local to its source file; the two must change
// together.
const testing::Rgba kBar = Opaque(43, 134, 225);

class KVNProgressBarTest : public ::testing::Test {
protected:
    // Declared before the bar, so it exists first and is destroyed last.
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
    std::shared_ptr<KVNProgressBar> bar_ = std::make_shared<KVNProgressBar>(platform::Rect{0, 0, 100, 9});
};

TEST_F(KVNProgressBarTest, TheTrackAloneAtZeroAndTheFillWithItsOutlineAtOne) {
    auto empty = platform::CaptureView(*bar_);
    EXPECT_EQ(empty->PixelWidth(), 100);
    // Row 7 lies between the grey bands, which end at about 5.14, and the lower edge line in row
    // 8.
    EXPECT_EQ(PixelAt(*empty, 50, 7), Opaque(255, 255, 255)) << "white track under the bands";
    EXPECT_LT(PixelAt(*empty, 50, 1).r, 200) << "the grey bands at the top";
    EXPECT_EQ(PixelAt(*empty, 0, 0).a, 0) << "a round corner";

    bar_->SetProgress(1.0f);
    auto full = platform::CaptureView(*bar_);
    EXPECT_TRUE(PixelAt(*full, 50, 6).Near(kBar, 2)) << PixelAt(*full, 50, 6);
    testing::Rgba outline = PixelAt(*full, 50, 8);
    EXPECT_LT(outline.b, 200) << "the dark outline inside the lower edge: " << outline;
    EXPECT_GT(PixelAt(*full, 50, 1).r, kBar.r + 40) << "the gloss over the upper part";

    // Half of 100 puts the end of the fill at column 50, between the two sampled columns.
    bar_->SetProgress(0.5f);
    auto half = platform::CaptureView(*bar_);
    EXPECT_TRUE(PixelAt(*half, 30, 6).Near(kBar, 2));
    EXPECT_EQ(PixelAt(*half, 80, 6), Opaque(255, 255, 255));
}

TEST_F(KVNProgressBarTest, AnotherStyleIsDrawnByThePlatform) {
    bar_->SetProgressViewStyle(platform::ProgressViewStyle::Bar);
    bar_->SetProgressTintColor(platform::Color::Red());
    bar_->SetProgress(1.0f);
    EXPECT_EQ(PixelAt(*platform::CaptureView(*bar_), 50, 4), Opaque(255, 0, 0));
}

TEST_F(KVNProgressBarTest, AnAnimatedChangeMovesAHundredthEveryTwoHundredthsOfASecond) {
    bar_->SetProgress(0.5f, true);
    ASSERT_NE(bar_->AnimationTimer(), nullptr);
    // Scheduling moves nothing by itself; the first step comes with the first tick.
    EXPECT_FLOAT_EQ(bar_->Progress(), 0);
    for (int tick = 0; tick < 50; ++tick) harness_.Advance(KVNProgressBar::kTickSeconds);
    EXPECT_LT(bar_->Progress(), 0.5f) << "fifty single-precision steps stay just below";
    EXPECT_GT(bar_->Progress(), 0.499f);
    harness_.Advance(KVNProgressBar::kTickSeconds);
    EXPECT_EQ(bar_->Progress(), 0.5f) << "the 51st tick lands on the target";
    ASSERT_NE(bar_->AnimationTimer(), nullptr);
    // Held here so that the timer can still be examined after the bar lets go of it.
    auto first = bar_->AnimationTimer();
    harness_.Advance(KVNProgressBar::kTickSeconds);
    EXPECT_EQ(bar_->AnimationTimer(), nullptr) << "the 52nd stops the timer";
    EXPECT_FALSE(first->IsValid());

    bar_->SetProgress(0.52f, true);
    ASSERT_NE(bar_->AnimationTimer(), nullptr) << "a later change starts a new timer";
    // Two steps cover the distance, and the third tick absorbs a rounding shortfall.
    harness_.Advance(3 * KVNProgressBar::kTickSeconds);
    EXPECT_FLOAT_EQ(bar_->Progress(), 0.52f);
    bar_->SetProgress(0.1f, false);
    EXPECT_FLOAT_EQ(bar_->Progress(), 0.1f);
}

}  // namespace
}  // namespace kavrin::pova::common
