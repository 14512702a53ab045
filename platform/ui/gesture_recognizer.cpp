/*
 * Turns one finger's path into gesture states and view touches. TouchSequence::Begin hit-tests the
 * windows and gathers the willing recognisers; each later phase passes through Deliver, to the
 * recognisers first and then to the view. A recogniser moves itself on through SetState, which may
 * call back into the sequence to take the touch from the view. The long press can do this between
 * touch events, from a timer, so it reaches the sequence through a weak pointer. Finish ends the
 * touch by unlinking and resetting the recognisers, which makes them ready for the next one.
 */
#include "platform/ui/gesture_recognizer.h"

#include <cmath>

#include "platform/base/clock.h"
#include "platform/runloop/run_loop.h"
#include "platform/runtime/dispatch.h"
#include "platform/ui/window.h"

namespace platform {

bool GestureRecognizerDelegate::ShouldReceiveTouch(GestureRecognizer&, const Touch&) {
    return true;
}

GestureRecognizer::GestureRecognizer(std::function<void(Object*)> action) {
    AddTarget(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

Connection GestureRecognizer::AddTarget(std::function<void(Object*)> action) {
    return actions_.Connect(std::move(action));
}

void GestureRecognizer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Only a gesture under way is cancelled, and its actions run with the recogniser already
    // disabled. One still Possible stays so without any action.
    if (!enabled && (state_ == State::Began || state_ == State::Changed)) SetState(State::Cancelled);
}

Point GestureRecognizer::LocationInView(const View* view) const {
    return lastTouch_.LocationInView(view);
}

void GestureRecognizer::TouchesBegan(const TouchSet& touches, const TouchEvent&) {
    if (!touches.empty()) lastTouch_ = touches.front();
}
void GestureRecognizer::TouchesMoved(const TouchSet& touches, const TouchEvent&) {
    if (!touches.empty()) lastTouch_ = touches.front();
}
void GestureRecognizer::TouchesEnded(const TouchSet& touches, const TouchEvent&) {
    if (!touches.empty()) lastTouch_ = touches.front();
}
void GestureRecognizer::TouchesCancelled(const TouchSet& touches, const TouchEvent&) {
    if (!touches.empty()) lastTouch_ = touches.front();
}

void GestureRecognizer::Reset() {
    // Written directly rather than through SetState, so going back to Possible raises no action.
    state_ = State::Possible;
}

void GestureRecognizer::SetState(State state) {
    // Stored before anything is called, so that both the view's cancel handler and the actions
    // read the new state. The view loses the touch before the actions run.
    state_ = state;
    bool recognised = state == State::Began || state == State::Ended;
    if (recognised && cancelsTouches_) {
        if (auto sequence = sequence_.lock()) sequence->TakeFromView();
    }
    // Possible and Failed are silent: a gesture that never began tells its targets nothing.
    if (state == State::Began || state == State::Changed || state == State::Ended ||
        state == State::Cancelled) {
        auto self = shared_from_this();  // an action may remove the recogniser from its view
        actions_.Emit(this);
    }
}

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    StopTimer();
}

void LongPressGestureRecognizer::StopTimer() {
    // Callers need not know whether a timer is pending; with none this does nothing.
    if (timer_) timer_->Invalidate();
    timer_.reset();
}

void LongPressGestureRecognizer::TouchesBegan(const TouchSet& touches, const TouchEvent& event) {
    GestureRecognizer::TouchesBegan(touches, event);
    // Once a gesture has left Possible it needs a Reset before a new press can be timed.
    if (GetState() != State::Possible || touches.empty()) return;
    start_ = touches.front().windowLocation;
    StopTimer();
    std::weak_ptr<Object> weak = weak_from_this();
    // The timer's callback holds only a weak reference, so a pending press does not keep the
    // recogniser alive. Locking it also keeps the object alive while the actions run. The state
    // and enabled checks are made when the timer fires, because either may have changed during the
    // wait.
    timer_ = Timer::Schedule(minimumDuration_, false, [this, weak](Timer&) {
        auto self = weak.lock();
        if (!self) return;
        timer_.reset();
        if (GetState() == State::Possible && Enabled()) SetState(State::Began);
    });
}

void LongPressGestureRecognizer::TouchesMoved(const TouchSet& touches, const TouchEvent& event) {
    GestureRecognizer::TouchesMoved(touches, event);
    if (touches.empty()) return;
    if (GetState() == State::Possible) {
        Point p = touches.front().windowLocation;
        // Measured from where the finger went down, not from the last move, so slow drift adds up.
        // With the default of 10, a start at (100, 100) and a move to (106, 108) is exactly 10
        // away and still counts as held; (107, 108) is about 10.6 away and fails.
        if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) {
            StopTimer();
            SetState(State::Failed);
        }
    } else if (GetState() == State::Began || GetState() == State::Changed) {
        // After Began there is no distance limit, and each move raises the actions again.
        SetState(State::Changed);
    }
}

void LongPressGestureRecognizer::TouchesEnded(const TouchSet& touches, const TouchEvent& event) {
    GestureRecognizer::TouchesEnded(touches, event);
    // Stopped before the state is looked at. With the default 0.5 seconds, a finger lifted after
    // 0.3 is still Possible and fails here without an action. A press that already failed by
    // moving matches neither branch and stays Failed until Reset.
    StopTimer();
    if (GetState() == State::Possible) {
        SetState(State::Failed);
    } else if (GetState() == State::Began || GetState() == State::Changed) {
        SetState(State::Ended);
    }
}

void LongPressGestureRecognizer::TouchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    GestureRecognizer::TouchesCancelled(touches, event);
    StopTimer();
    if (GetState() == State::Possible) {
        // A press that had not begun fails quietly; only one whose actions already saw Began
        // reports Cancelled.
        SetState(State::Failed);
    } else if (GetState() == State::Began || GetState() == State::Changed) {
        SetState(State::Cancelled);
    }
}

void LongPressGestureRecognizer::Reset() {
    // A timer left running would find the state Possible again and begin a press with no finger
    // down.
    StopTimer();
    GestureRecognizer::Reset();
}

namespace {

double Timestamp() {
    return std::chrono::duration<double>(SteadyNow().time_since_epoch()).count();
}

}  // namespace

std::shared_ptr<TouchSequence> TouchSequence::Begin(Point screenPoint) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<TouchSequence> sequence(new TouchSequence());
    auto windows = Window::VisibleWindows();
    TouchEvent event{Timestamp()};
    // Walked from the back of the list, where the topmost window is. The first window with a hit
    // takes the touch and those beneath are not asked.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto& window = *it;
        auto hit = window->HitTest(window->ConvertFromWindow(screenPoint), &event);
        if (!hit) continue;
        sequence->view_ = hit;
        sequence->window_ = window.get();
        break;
    }
    if (!sequence->view_) {
        // Marked finished at once, so Move, End and Cancel return before they would use the null
        // view.
        sequence->finished_ = true;
        return sequence;
    }
    // The recognisers of the hit view and of every view above it, nearest first.
    sequence->touch_ = Touch{screenPoint, sequence->view_.get(), sequence->window_, TouchPhase::Began, 1};
    for (View* view = sequence->view_.get(); view; view = view->Superview()) {
        for (const auto& recognizer : view->GestureRecognizers()) {
            // Decided once, as the finger goes down: a recogniser enabled later does not join this
            // touch.
            if (!recognizer->Enabled()) continue;
            bool receive = true;
            if (auto* delegate = recognizer->Delegate()) {
                GuardedCall("gesture",
                            [&] { receive = delegate->ShouldReceiveTouch(*recognizer, sequence->touch_); });
            }
            if (!receive) continue;
            // The sequence owns its recognisers while they point back weakly, so the two do not
            // keep each other alive.
            recognizer->sequence_ = sequence;
            sequence->recognizers_.push_back(recognizer);
        }
    }
    sequence->Deliver(TouchPhase::Began, screenPoint);
    return sequence;
}

// Finish empties the list, so this loop has work only when the sequence is dropped before End or
// Cancel.
TouchSequence::~TouchSequence() {
    // A touch abandoned half-way leaves no recogniser waiting for it.
    for (const auto& recognizer : recognizers_) {
        recognizer->sequence_.reset();
        recognizer->Reset();
    }
}

void TouchSequence::Move(Point screenPoint) {
    if (finished_) return;
    Deliver(TouchPhase::Moved, screenPoint);
}

void TouchSequence::End() {
    if (finished_) return;
    // Lifting carries no position of its own; the last one delivered is used.
    Deliver(TouchPhase::Ended, touch_.windowLocation);
}

void TouchSequence::Cancel() {
    if (finished_) return;
    Deliver(TouchPhase::Cancelled, touch_.windowLocation);
}

void TouchSequence::Deliver(TouchPhase phase, Point screenPoint) {
    // A handler may drop the last outside reference to this sequence while it is still delivering.
    auto self = shared_from_this();
    touch_.windowLocation = screenPoint;
    touch_.phase = phase;
    TouchSet touches{touch_};
    TouchEvent event{Timestamp()};
    // The recognisers first, as the screen offers them the touch before the view.
    for (const auto& recognizer : std::vector<std::shared_ptr<GestureRecognizer>>(recognizers_)) {
        if (!recognizer->Enabled()) continue;
        GuardedCall("gesture", [&] {
            switch (phase) {
                case TouchPhase::Began:
                    recognizer->TouchesBegan(touches, event);
                    break;
                case TouchPhase::Moved:
                    recognizer->TouchesMoved(touches, event);
                    break;
                case TouchPhase::Ended:
                    recognizer->TouchesEnded(touches, event);
                    break;
                case TouchPhase::Cancelled:
                    recognizer->TouchesCancelled(touches, event);
                    break;
            }
        });
    }
    // A recogniser in the loop above may just have taken the touch. The view has then had
    // TouchesCancelled and must not get this phase as well.
    if (!viewCancelled_) {
        GuardedCall("touch", [&] {
            switch (phase) {
                case TouchPhase::Began:
                    view_->TouchesBegan(touches, event);
                    break;
                case TouchPhase::Moved:
                    view_->TouchesMoved(touches, event);
                    break;
                case TouchPhase::Ended:
                    view_->TouchesEnded(touches, event);
                    break;
                case TouchPhase::Cancelled:
                    view_->TouchesCancelled(touches, event);
                    break;
            }
        });
    }
    // Left until last, so that recognisers keep their final state while the view handles the
    // touch.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) Finish();
}

void TouchSequence::TakeFromView() {
    if (viewCancelled_ || finished_) return;
    // Set before the view is called, so a second recognition during that call cannot cancel the
    // touch twice.
    viewCancelled_ = true;
    // Changes the phase on a copy; the sequence's own touch keeps the phase really being
    // delivered.
    Touch touch = touch_;
    touch.phase = TouchPhase::Cancelled;
    TouchEvent event{Timestamp()};
    GuardedCall("touch", [&] { view_->TouchesCancelled(TouchSet{touch}, event); });
}

void TouchSequence::Finish() {
    // Set first, so that touch calls made while the recognisers reset are ignored.
    finished_ = true;
    for (const auto& recognizer : recognizers_) {
        recognizer->sequence_.reset();
        GuardedCall("gesture", [&] { recognizer->Reset(); });
    }
    recognizers_.clear();
}

}  // namespace platform
