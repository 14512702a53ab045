#pragma once

#include <memory>

#include "platform/runloop/run_loop.h"
#include "platform/ui/controls.h"

namespace kavrin::pova::common {

// The platform progress view with its own look: a white rounded track with a grey lower edge
// and grey bands, and a rounded fill of BarColor with a thin dark outline and a gloss. The
// drawing follows the platform's progress value; a view of another style draws as the platform
// does. Main thread only.
class KVNProgressBar : public platform::ProgressView {
public:
    KVNProgressBar();
    explicit KVNProgressBar(platform::Rect frame);
    ~KVNProgressBar() override;

    platform::Color BarColor() const { return barColor_; }
    void SetBarColor(platform::Color color) { barColor_ = color; }
    const std::shared_ptr<platform::Timer>& AnimationTimer() const { return animationTimer_; }
    float TargetProgress() const { return targetProgress_; }

    using platform::ProgressView::SetProgress;
    // At once, or animated: 0.01 of progress every 0.02 s towards the value.
    void SetProgress(float value, bool animated);
    // One tick of the animation: a step towards the target (in double precision, stored in
    // single), or, at the target, the end of the timer.
    void StepAnimation();

    void Draw(cairo_t* context, platform::Rect rect) override;

    static constexpr double kTickSeconds = 0.02;
    static constexpr double kStep = 0.01;

private:
    platform::Color barColor_;
    std::shared_ptr<platform::Timer> animationTimer_;
    float targetProgress_ = 0;
};

}  // namespace kavrin::pova::common
