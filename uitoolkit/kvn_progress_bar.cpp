/*
 * Paints a progress bar in layers with cairo and moves animated changes along with a repeating
 * timer. An animated SetProgress only records the target and sees that a timer runs. Each tick
 * then raises the platform's progress value, from which Draw takes the width of the fill.
 */
#include "uitoolkit/kvn_progress_bar.h"

#include <cairo.h>

#include <algorithm>

#include "uitoolkit/image_helper.h"

namespace kavrin::pova::common {

namespace {

const platform::Color kBarColor = platform::Color::FromRgb(43, 134, 225);
constexpr float kOval = 4;
// The gloss over the upper part of the fill: two stops, red, green, blue, alpha.
constexpr float kGloss[8] = {1.0f, 1.0f, 1.0f, 0.55f, 1.0f, 1.0f, 1.0f, 0.08f};

// Painted through the current clip, so a plain rectangle comes out with the rounded corners
// clipped before it.
void Fill(cairo_t* cr, double r, double g, double b, double a, const platform::Rect& rect) {
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_rectangle(cr, rect.X(), rect.Y(), rect.Width(), rect.Height());
    cairo_fill(cr);
}

}  // namespace

KVNProgressBar::KVNProgressBar() : barColor_(kBarColor) {}

KVNProgressBar::KVNProgressBar(platform::Rect frame) : platform::ProgressView(frame), barColor_(kBarColor) {}

KVNProgressBar::~KVNProgressBar() {
    if (animationTimer_) animationTimer_->Invalidate();
}

void KVNProgressBar::SetProgress(float value, bool animated) {
    if (!animated) {
        platform::ProgressView::SetProgress(value);
        return;
    }
    // Stored before the timer check, so a running animation heads for the new target without a
    // second timer doubling its speed.
    targetProgress_ = value;
    if (animationTimer_) return;
    animationTimer_ = platform::Timer::ScheduleFor<KVNProgressBar>(
        *this, kTickSeconds, true, [](KVNProgressBar& bar, platform::Timer&) { bar.StepAnimation(); });
}

void KVNProgressBar::StepAnimation() {
    if (Progress() < targetProgress_) {
        // The minimum keeps the last step from overshooting: 0.495 with a target of 0.5 gives 0.5,
        // not 0.505. The timer survives that tick and ends on the next.
        double next = std::min(static_cast<double>(Progress()) + kStep, static_cast<double>(targetProgress_));
        platform::ProgressView::SetProgress(static_cast<float>(next));
        return;
    }
    if (animationTimer_) animationTimer_->Invalidate();
    // Dropping the pointer lets the next animated SetProgress schedule a new timer.
    animationTimer_.reset();
}

void KVNProgressBar::Draw(cairo_t* cr, platform::Rect r) {
    if (Style() != platform::ProgressViewStyle::Default) {
        platform::ProgressView::Draw(cr, r);
        return;
    }
    double w = r.Width();
    double h = r.Height();
    // The clips build on each other, as the drawing never restores the state.
    ImageHelper::AddRoundedRect(cr, r, kOval, kOval);
    // Clipping also consumes the path, so the next shape starts from an empty one.
    cairo_clip(cr);
    Fill(cr, 1, 1, 1, 1, r);

    cairo_set_source_rgba(cr, 178 / 255.0, 178 / 255.0, 178 / 255.0, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 2.2, h);
    cairo_line_to(cr, w - 2.2, h);
    cairo_stroke(cr);

    // For a height of 9 this band ends at about 5.14 and the darker one over it at about 1.9.
    platform::Rect band1{r.X(), 0, w, h / 1.75};
    Fill(cr, 202 / 255.0, 202 / 255.0, 202 / 255.0, 0.9, band1);
    Fill(cr, 163 / 255.0, 163 / 255.0, 163 / 255.0, 0.8, {r.X(), 0, w, h / 1.75 / 2.7});

    platform::Rect fill{r.X(), r.Y(), w * Progress(), h};
    ImageHelper::AddRoundedRect(cr, fill, kOval, kOval);
    cairo_clip(cr);
    Fill(cr, barColor_.red, barColor_.green, barColor_.blue, barColor_.alpha, fill);

    platform::Rect inner{r.X() + 0.625, r.Y() + 0.625, w * Progress() - 1.25, h - 1.25};
    ImageHelper::AddRoundedRect(cr, inner, kOval, kOval);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 20 / 255.0, 20 / 255.0, 20 / 255.0, 0.6);
    cairo_rectangle(cr, inner.X(), inner.Y(), inner.Width(), inner.Height());
    cairo_stroke(cr);

    // The clip is by now the inside of the fill, so the gloss leaves the bare track alone.
    ImageHelper::FillLinearGradient(cr, band1, kGloss, 2, nullptr);
}

}  // namespace kavrin::pova::common
