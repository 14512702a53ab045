#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/runtime/object.h"

typedef struct _cairo cairo_t;

namespace platform {

class GestureRecognizer;
class ScreenDescription;
class View;
class ViewController;
class Window;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger on the screen.
struct Touch {
    Point windowLocation;
    View* view = nullptr;  // the view it was delivered to (hit-tested when it began)
    Window* window = nullptr;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    Point LocationInView(const View* view) const;
};
using TouchSet = std::vector<Touch>;

struct TouchEvent {
    double timestamp = 0;  // seconds on the steady clock of the seam
};

// A layer transition a screen asked for (its animation is not drawn, only recorded).
struct Transition {
    std::string type;
    std::string subtype;
    double duration = 0.25;
};

// What the program sets on a view's layer.
class Layer {
public:
    double CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(double radius) { cornerRadius_ = radius; }
    bool MasksToBounds() const { return masksToBounds_; }
    void SetMasksToBounds(bool masks) { masksToBounds_ = masks; }
    double ContentsScale() const { return contentsScale_; }
    void SetContentsScale(double scale) { contentsScale_ = scale; }
    void AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }
    const std::vector<Transition>& Transitions() const { return transitions_; }

private:
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double contentsScale_ = 1;
    std::vector<Transition> transitions_;
};

// An animation block the program ran: its changes are applied at once, the completion runs on
// the run loop after the duration.
struct AnimationRecord {
    double duration = 0;
    bool completed = false;
};

// A rectangle on the screen with ordered subviews. Views are held by std::shared_ptr: a view
// owns its subviews; the superview and the owning controller are observer pointers.
//
// Accessors whose plain name would hide a platform type are spelled GetX (GetLayer, GetWindow),
// so that subclasses can keep naming the types.
class View : public Object {
public:
    View();
    explicit View(Rect frame);
    ~View() override;

    Rect Frame() const { return frame_; }
    virtual void SetFrame(Rect frame);
    // Origin is the scroll offset for scroll views, else (0, 0).
    Rect Bounds() const { return {boundsOrigin_, frame_.size}; }
    Point Center() const { return frame_.Center(); }
    void SetCenter(Point center);

    bool Hidden() const { return hidden_; }
    virtual void SetHidden(bool hidden);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    double Alpha() const { return alpha_; }
    void SetAlpha(double alpha) { alpha_ = alpha; }
    // Off for labels and image views: touches pass through them to the view below.
    bool UserInteractionEnabled() const { return userInteractionEnabled_; }
    void SetUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // Whether the view takes more than one finger at a time (kept for the program; touches
    // here are one finger).
    bool MultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void SetMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    // Recognisers watching the touches that begin in this view or below it.
    virtual void AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void RemoveGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& GestureRecognizers() const { return recognizers_; }

    View* Superview() const { return superview_; }
    // A copy, so that a caller may add and remove subviews (or a handler it calls may) while it
    // goes through them.
    std::vector<std::shared_ptr<View>> Subviews() const { return subviews_; }
    std::size_t SubviewCount() const { return subviews_.size(); }
    // nullptr outside the list.
    std::shared_ptr<View> SubviewAt(std::size_t index) const;
    void AddSubview(std::shared_ptr<View> view);
    void InsertSubview(std::shared_ptr<View> view, std::size_t index);
    void RemoveFromSuperview();
    void RemoveAllSubviews();
    void BringSubviewToFront(const View* view);
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> ViewWithTag(int tag);
    bool IsDescendantOf(const View* ancestor) const;
    // The window this view is in, or nullptr.
    Window* GetWindow() const;
    // Visible on screen: in a window that is visible, and neither it nor an ancestor hidden.
    bool IsVisibleOnScreen() const;

    Layer& GetLayer() { return layer_; }
    const Layer& GetLayer() const { return layer_; }

    Point ConvertToWindow(Point local) const;
    Point ConvertFromWindow(Point inWindow) const;
    Rect FrameInWindow() const;

    // Touch handling. The default passes the touches on to the superview.
    virtual void TouchesBegan(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesMoved(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesEnded(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesCancelled(const TouchSet& touches, const TouchEvent& event);
    // The deepest visible, interactive view containing the point (this view's coordinates).
    virtual std::shared_ptr<View> HitTest(Point local, const TouchEvent* event);
    virtual bool PointInside(Point local, const TouchEvent* event) const;

    // Keyboard focus: one view at a time holds it.
    virtual bool CanBecomeFirstResponder() const { return false; }
    virtual bool BecomeFirstResponder();
    virtual bool ResignFirstResponder();
    bool IsFirstResponder() const;
    static View* CurrentFirstResponder();
    // Makes the first responder in this view's subtree give up the keyboard.
    bool EndEditing(bool force);

    virtual Size SizeThatFits(Size size) const;
    void SizeToFit();
    // Lays out the subviews that this view positions itself; runs after a change of size.
    virtual void LayoutSubviews() {}

    // The controller whose root view this is, or nullptr.
    ViewController* OwningController() const { return owningController_; }

    // Drawing. The screen picture draws each visible view: its background colour, then Draw
    // with the view's bounds at the context's origin (in points), then its subviews. A view
    // that draws something of its own overrides Draw; the platform's controls do.
    virtual void Draw(cairo_t* context, Rect rect);
    // Marks the view as needing display; a new view needs it. Counted for tests.
    void SetNeedsDisplay();
    bool NeedsDisplay() const { return needsDisplay_; }
    int DisplayRequests() const { return displayRequests_; }
    // Times Draw ran through Display.
    int DrawCount() const { return drawCount_; }
    // Runs Draw into the context (as the screen picture does) and clears "needs display".
    void Display(cairo_t* context);
    // When the view needs display, draws it on a scratch picture of its size (a view coming
    // on the screen, such as an alert, is drawn once even when no picture is taken).
    void DisplayIfNeeded();
    // Whether the subviews are clipped to the bounds (scroll views and maps always clip).
    virtual bool ClipsSubviews() const { return layer_.MasksToBounds(); }
    // False for views whose Draw shows their subviews' content themselves.
    virtual bool DrawsSubviews() const { return true; }
    // True for views a person reads before their siblings (navigation bars).
    virtual bool ReadsFirst() const { return false; }

    // The screen print: a view says what a person sees of it. The default describes the
    // subviews (a navigation bar first, as a person reads the screen from the top).
    virtual void Describe(ScreenDescription& out);
    void DescribeSubviews(ScreenDescription& out, int indent = 0);

    // Runs the changes at once and records the animation; the completion (finished = true)
    // runs on the main run loop after the duration.
    static void Animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    static const std::vector<AnimationRecord>& RecordedAnimations();
    static void ClearRecordedAnimations();

protected:
    // Called after this view joined or left a window (window is the new one or nullptr).
    virtual void DidMoveToWindow(Window* window) { (void)window; }
    void SetBoundsOrigin(Point origin) { boundsOrigin_ = origin; }

private:
    friend class ViewController;
    void NotifyWindowChange(Window* window);

    Rect frame_;
    Point boundsOrigin_;
    bool hidden_ = false;
    int tag_ = 0;
    Color backgroundColor_ = Color::Clear();
    double alpha_ = 1;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    ViewController* owningController_ = nullptr;
    Layer layer_;
    bool needsDisplay_ = true;
    int displayRequests_ = 0;
    int drawCount_ = 0;
};

}  // namespace platform
