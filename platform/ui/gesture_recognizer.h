#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/signal.h"
#include "platform/ui/view.h"

namespace platform {

class GestureRecognizer;
class Timer;
class TouchSequence;

// Values as the program reads them (platform numbers).
enum class GestureRecognizerState : int {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
};

class GestureRecognizerDelegate : public Object {
public:
    // Asked before the recogniser sees a touch that began in its view; false keeps the touch
    // from it (the view still gets it). Default: true.
    virtual bool ShouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch);
};

// Watches the touches of a view and its subviews and raises its actions as its gesture goes
// through its states. A touch that begins in the view (or below it) is offered to the
// recognisers of the hit view and of each view above it; the views get the touches as well
// until a recogniser that cancels touches in its view recognises its gesture, when the view
// gets TouchesCancelled and nothing more of that touch. The recogniser keeps its delegate
// alive (it must hold its owner by a raw or weak pointer). Main thread only.
class GestureRecognizer : public Object {
public:
    using State = GestureRecognizerState;

    GestureRecognizer() = default;
    explicit GestureRecognizer(std::function<void(Object* sender)> action);
    ~GestureRecognizer() override;

    // The action gets the recogniser as its sender.
    Connection AddTarget(std::function<void(Object* sender)> action);
    State GetState() const { return state_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool CancelsTouchesInView() const { return cancelsTouches_; }
    void SetCancelsTouchesInView(bool cancels) { cancelsTouches_ = cancels; }
    void SetDelegate(std::shared_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    GestureRecognizerDelegate* Delegate() const { return delegate_.get(); }
    // The view it was added to (nullptr when none).
    View* GetView() const { return view_; }
    // Where the touch it follows is (or was last), in the view's coordinates (the window's for
    // nullptr).
    Point LocationInView(const View* view) const;

    // Touch delivery (the platform calls these).
    virtual void TouchesBegan(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesMoved(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesEnded(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesCancelled(const TouchSet& touches, const TouchEvent& event);
    // Back to Possible once the touch is over.
    virtual void Reset();

protected:
    // Moves the gesture on. Began, Changed, Ended and Cancelled raise the actions; Began and
    // Ended (a recognised gesture) take the touch from the view when it cancels touches.
    void SetState(State state);

private:
    friend class View;
    friend class TouchSequence;

    View* view_ = nullptr;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
    std::shared_ptr<GestureRecognizerDelegate> delegate_;
    Signal<Object*> actions_;
    Touch lastTouch_;
    std::weak_ptr<TouchSequence> sequence_;
};

// A finger held still: recognised (Began) once it has been down for the minimum duration
// without moving further than the allowable movement; moves after that are Changed, lifting
// it is Ended. A touch lifted or moved too far before then fails.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    LongPressGestureRecognizer() = default;
    explicit LongPressGestureRecognizer(std::function<void(Object* sender)> action)
        : GestureRecognizer(std::move(action)) {}
    ~LongPressGestureRecognizer() override;

    double MinimumPressDuration() const { return minimumDuration_; }
    void SetMinimumPressDuration(double seconds) { minimumDuration_ = seconds; }
    double AllowableMovement() const { return allowableMovement_; }
    void SetAllowableMovement(double points) { allowableMovement_ = points; }

    void TouchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    void Reset() override;

private:
    void StopTimer();

    double minimumDuration_ = 0.5;
    double allowableMovement_ = 10;
    Point start_;
    std::shared_ptr<Timer> timer_;
};

// One finger from down to up, delivered as the screen delivers a real touch: hit-tested from
// the topmost window when it goes down, then offered to the recognisers and sent to the view
// it went down on. User input (tests, the terminal) makes these.
class TouchSequence : public std::enable_shared_from_this<TouchSequence> {
public:
    // Puts the finger down at a point of the screen. The hit view is nullptr when the point hits
    // nothing (and the other calls do nothing then).
    static std::shared_ptr<TouchSequence> Begin(Point screenPoint);
    ~TouchSequence();
    TouchSequence(const TouchSequence&) = delete;
    TouchSequence& operator=(const TouchSequence&) = delete;

    void Move(Point screenPoint);
    void End();
    void Cancel();
    bool Finished() const { return finished_; }
    const std::shared_ptr<View>& HitView() const { return view_; }

private:
    friend class GestureRecognizer;
    TouchSequence() = default;
    void Deliver(TouchPhase phase, Point screenPoint);
    // A recogniser took the touch: the view gets TouchesCancelled, and no more of it.
    void TakeFromView();
    void Finish();

    std::shared_ptr<View> view_;
    Window* window_ = nullptr;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    Touch touch_;
    bool viewCancelled_ = false;
    bool finished_ = false;
};

}  // namespace platform
