/*
 * Detects a long touch with a one-shot timer that a new touch starts and a move or an end drops.
 * When the timer fires, the touch is told only if it is still held and someone is subscribed. The
 * handlers also pass their touch on to MapView, so the map keeps its own gestures.
 */
#include "screens/widgets/kvn_map_view.h"

#include "platform/base/console.h"
#include "screens/widgets/texts.h"

namespace application {

// The timer's callback works on this view, so it must not outlive it.
KVNMapView::~KVNMapView() {
    ForgetTimer();
}

void KVNMapView::ForgetTimer() {
    if (longTouchTimer_) longTouchTimer_->Invalidate();
    longTouchTimer_.reset();
}

void KVNMapView::TouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) {
    platform::ConsoleWriteLine(widgets_texts::kMapTouchLine);
    touchHeld_ = true;
    ForgetTimer();
    // The touches and the event are captured by copy, because the callback runs long after this
    // handler has returned.
    longTouchTimer_ = platform::Timer::ScheduleFor<KVNMapView>(
        *this, kLongTouchSeconds, false, [touches, event](KVNMapView& map, platform::Timer&) {
            // Cleared before the signal is emitted, so a subscriber finds no pending timer.
            map.longTouchTimer_.reset();
            if (map.touchHeld_ && map.touches_.HasSubscribers()) map.touches_.Emit(touches, event);
        });
    MapView::TouchesBegan(touches, event);
}

// The touch still counts as held, but with no timer left, resting again after a move tells
// nothing.
void KVNMapView::TouchesMoved(const platform::TouchSet& touches, const platform::TouchEvent& event) {
    ForgetTimer();
    MapView::TouchesMoved(touches, event);
}

void KVNMapView::TouchesEnded(const platform::TouchSet& touches, const platform::TouchEvent& event) {
    touchHeld_ = false;
    ForgetTimer();
    MapView::TouchesEnded(touches, event);
}

// The timer stays: it finds the touch no longer held.
void KVNMapView::TouchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent& event) {
    touchHeld_ = false;
    MapView::TouchesCancelled(touches, event);
}

}  // namespace application
