/*
 * Adds the extra view to a platform alert during its first draw and hands later redraw requests to
 * the main thread. Draw sets decorated_ whatever the kind, so later draws go straight to the base
 * drawing. SetProgressView keeps an atomic flag in step with the pointer, and Refresh tests that
 * flag on the caller's thread, reading the pointer only on the main one.
 */
#include "uitoolkit/kvn_alert_view.h"

#include <algorithm>

#include "platform/runloop/run_loop.h"

namespace kavrin::pova::common {

KVNAlertView::KVNAlertView() = default;

void KVNAlertView::SetProgressView(std::shared_ptr<platform::ProgressView> view) {
    progressView_ = std::move(view);
    hasProgressView_ = progressView_ != nullptr;
}

void KVNAlertView::Draw(cairo_t* context, platform::Rect rect) {
    if (!decorated_) {
        double h = rect.Height();
        // A view measured from the bottom would sit under a row of buttons: it goes above them,
        // at the foot of the message's room.
        const double room = ButtonsTop(h) - 6;
        if (kind_ == 0) {
            if (!progressView_) {
                auto bar = std::make_shared<platform::ProgressView>();
                bar->SetProgressViewStyle(platform::ProgressViewStyle::Default);
                bar->SetProgress(0.0f);
                SetProgressView(bar);
            }
            // At height 141 with no buttons in the way the top is 141 - 50 = 91. With buttons
            // starting at 90, room is 84 and the bar goes up to 73.
            progressView_->SetFrame({30, std::min(h - 50, room - 11), 225, 11});
            AddSubview(progressView_);
        } else if (kind_ == 1) {
            if (!activityView_) {
                activityView_ = std::make_shared<platform::ActivityIndicatorView>();
                activityView_->SetFrame({121, std::min(h - 63, room - 37), 37, 37});
            }
            AddSubview(activityView_);
            activityView_->StartAnimating();
        }
        decorated_ = true;
    }
    platform::AlertView::Draw(context, rect);
}

void KVNAlertView::Refresh() {
    if (!hasProgressView_) return;
    // The shared pointer keeps the alert alive until the block has run, so the alert must itself
    // be owned by a shared_ptr.
    auto self = std::static_pointer_cast<KVNAlertView>(shared_from_this());
    platform::RunLoop::Main().Invoke([self] {
        if (self->progressView_) self->progressView_->SetNeedsDisplay();
        self->SetNeedsDisplay();
    });
}

void KVNAlertView::Close(bool animated) {
    DismissWithClickedButtonIndex(0, animated);
}

}  // namespace kavrin::pova::common
