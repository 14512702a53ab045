#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"

namespace kavrin::pova::common {

// A waiting alert: the platform alert with a progress bar (kind 0) or a spinning activity
// indicator (kind 1) under its texts; any other kind is a plain alert. The extra view is put
// in place the first time the alert is drawn, and never moved or made again: its top 50 points
// (the bar) or 63 (the spinner) above the bottom of what is drawn, or, where the alert's
// buttons reach higher, with its bottom 6 points above the topmost of them. A spinner given
// beforehand keeps its own frame. The alert keeps the room of an alert holding views, since
// these come only after it is laid out. Callers choose the kind before the alert is first
// shown, show it with Show, move the bar through ProgressView and then call Refresh.
class KVNAlertView : public platform::AlertView {
public:
    KVNAlertView();

    std::int32_t Kind() const { return kind_; }
    void SetKind(std::int32_t kind) { kind_ = kind; }
    const std::shared_ptr<platform::ProgressView>& ProgressView() const { return progressView_; }
    void SetProgressView(std::shared_ptr<platform::ProgressView> view);
    const std::shared_ptr<platform::ActivityIndicatorView>& ActivityView() const { return activityView_; }
    void SetActivityView(std::shared_ptr<platform::ActivityIndicatorView> view) {
        activityView_ = std::move(view);
    }

    // The first call places the extra view (frames from the rectangle's height); every call
    // draws the platform alert.
    void Draw(cairo_t* context, platform::Rect rect) override;
    // With a progress bar: has the main thread mark the bar and then the alert as needing
    // display, and returns once that has run (at once on the main thread itself). Without one it
    // does nothing and does not wait. Any thread; the main thread must not be waiting for the
    // caller meanwhile.
    void Refresh();
    // Dismisses the alert as if its button 0 had been pressed.
    void Close(bool animated);

protected:
    bool AddsViewsWhenDrawn() const override { return kind_ == 0 || kind_ == 1; }

private:
    std::shared_ptr<platform::ProgressView> progressView_;
    std::shared_ptr<platform::ActivityIndicatorView> activityView_;
    std::int32_t kind_ = 0;
    bool decorated_ = false;
    // Whether there is a progress view, for callers on other threads.
    std::atomic<bool> hasProgressView_{false};
};

}  // namespace kavrin::pova::common
