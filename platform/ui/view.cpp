/*
 * Keeps the view tree and what depends on it: coordinates, hit testing, touches, the keyboard's
 * holder, drawing and the screen print. A view shares ownership of its subviews and is known to
 * them by a plain back pointer, so both sides must change together. Changes of parent go through
 * InsertSubview and RemoveFromSuperview, which relink first and then send NotifyWindowChange down
 * the subtree when the window differs. The first responder and the animation records are shared by
 * all views.
 */
#include "platform/ui/view.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/base/clock.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/screen_description.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

// A plain pointer that owns nothing, returned by reference so callers can set it. The destructor
// of View clears it, or it would point at a dead view.
View*& FirstResponder() {
    static View* responder = nullptr;
    return responder;
}

std::vector<AnimationRecord>& Animations() {
    static std::vector<AnimationRecord> records;
    return records;
}

}  // namespace

Point Touch::LocationInView(const View* target) const {
    return target ? target->ConvertFromWindow(windowLocation) : windowLocation;
}

View::View() = default;
View::View(Rect frame) : frame_(frame) {}

// Clears each plain pointer that leads back here. Subviews that someone else still owns become
// roots, without a NotifyWindowChange.
View::~View() {
    if (FirstResponder() == this) FirstResponder() = nullptr;
    for (auto& recognizer : recognizers_) recognizer->view_ = nullptr;
    for (auto& subview : subviews_) subview->superview_ = nullptr;
}

void View::SetFrame(Rect frame) {
    // Compared before frame_ is overwritten. A mere move causes no layout, and LayoutSubviews
    // already sees the new size.
    bool resized = frame.size != frame_.size;
    frame_ = frame;
    if (resized) LayoutSubviews();
}

void View::SetCenter(Point center) {
    SetFrame({{center.x - frame_.Width() / 2, center.y - frame_.Height() / 2}, frame_.size});
}

// A hidden view cannot keep the keyboard, nor can anything inside it. Showing it again does not
// give the keyboard back.
void View::SetHidden(bool hidden) {
    hidden_ = hidden;
    if (hidden && FirstResponder() && FirstResponder()->IsDescendantOf(this))
        FirstResponder()->ResignFirstResponder();
}

void View::AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) throw std::invalid_argument("AddGestureRecognizer: no recogniser");
    // A recogniser belongs to one view at a time. The parameter holds a reference, so it survives
    // being dropped by its previous view.
    if (auto* previous = recognizer->view_; previous && previous != this)
        previous->RemoveGestureRecognizer(recognizer.get());
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    recognizer->view_ = this;
    recognizers_.push_back(std::move(recognizer));
}

// The back pointer is cleared before the erase, which may release the last reference to the
// recogniser. One that is not attached here is ignored.
void View::RemoveGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}

void View::AddSubview(std::shared_ptr<View> view) {
    InsertSubview(std::move(view), subviews_.size());
}

void View::InsertSubview(std::shared_ptr<View> view, std::size_t index) {
    if (!view) throw std::invalid_argument("AddSubview: no view");
    // A loop in the tree would make the walks up the superviews run forever.
    if (view.get() == this || IsDescendantOf(view.get()))
        throw std::invalid_argument("AddSubview: a view cannot contain itself");
    // Read before the links change; afterwards the old window can no longer be found from the
    // view.
    Window* oldWindow = view->GetWindow();
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        std::size_t current = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // Taking the view out moved later ones down by one. In A, B, C, moving A to index 2 leaves
        // B, C and turns the index into 1, giving B, A, C.
        if (index > current) --index;
    } else if (view->superview_) {
        // Unlinked by hand rather than through RemoveFromSuperview, so a move within one window
        // sends no change and the keyboard stays where it is.
        auto* previous = view->superview_;
        auto& siblings = previous->subviews_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
    }
    view->superview_ = this;
    // An index past the end puts the view last, which is in front.
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     view);
    Window* newWindow = GetWindow();
    if (oldWindow != newWindow) view->NotifyWindowChange(newWindow);
}

std::shared_ptr<View> View::SubviewAt(std::size_t index) const {
    return index < subviews_.size() ? subviews_[index] : nullptr;
}

void View::RemoveAllSubviews() {
    for (const auto& subview : Subviews()) subview->RemoveFromSuperview();
}

void View::RemoveFromSuperview() {
    if (!superview_) return;
    // The parent's list may hold the last reference, and the view is still needed after the erase
    // below.
    auto self = std::static_pointer_cast<View>(shared_from_this());  // keeps it alive meanwhile
    Window* oldWindow = GetWindow();
    auto& siblings = superview_->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    superview_ = nullptr;
    // Sent after the unlinking, so code that reacts to it finds the view already detached.
    if (oldWindow) NotifyWindowChange(nullptr);
}

void View::NotifyWindowChange(Window* window) {
    // Leaving the window takes the keyboard from the whole subtree, before controllers and
    // subviews hear of the change.
    if (!window && FirstResponder() && FirstResponder()->IsDescendantOf(this))
        FirstResponder()->ResignFirstResponder();
    // A controller's root view entering or leaving a visible window starts its appearance.
    if (owningController_ && dynamic_cast<Window*>(superview_) == window) {
        // With a window given, only a view placed directly in it gets here. With null, controller
        // views nested deeper get here too, as their parent is no Window. Entering a window that
        // is not visible makes neither call.
        bool appearing = window && window->IsVisible();
        if (appearing) {
            owningController_->AppearOnScreen();
        } else if (!window) {
            owningController_->DisappearFromScreen();
        }
    }
    DidMoveToWindow(window);
    // Goes over a copy, because a subview's reaction may add or remove views in this list.
    for (auto& subview : std::vector<std::shared_ptr<View>>(subviews_)) subview->NotifyWindowChange(window);
}

void View::BringSubviewToFront(const View* view) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    // Holds the view between the erase and the push, when the list has no reference to it. Its
    // window stays the same, so nobody is notified.
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(std::move(keep));
}

// Looks at the view itself, then depth first in subview order; the first match wins when a tag is
// used twice.
std::shared_ptr<View> View::ViewWithTag(int tag) {
    if (tag_ == tag) return std::static_pointer_cast<View>(shared_from_this());
    for (auto& subview : subviews_) {
        if (auto found = subview->ViewWithTag(tag)) return found;
    }
    return nullptr;
}

// A view counts as its own descendant, which lets the keyboard checks cover the view and its
// contents in one test. A null ancestor gives false.
bool View::IsDescendantOf(const View* ancestor) const {
    for (const View* view = this; view; view = view->superview_) {
        if (view == ancestor) return true;
    }
    return false;
}

Window* View::GetWindow() const {
    const View* view = this;
    while (view->superview_) view = view->superview_;
    // The topmost view need not be a Window; a detached tree yields null.
    return dynamic_cast<Window*>(const_cast<View*>(view));
}

bool View::IsVisibleOnScreen() const {
    auto* window = GetWindow();
    if (!window || !window->IsVisible()) return false;
    for (const View* view = this; view; view = view->superview_) {
        if (view->hidden_) return false;
    }
    return true;
}

Point View::ConvertToWindow(Point local) const {
    // Local points are in bounds coordinates: a scroll view's offset shifts its content.
    Point p = local;
    // Each step adds the frame's origin and takes off the scroll offset. With a frame at (10, 20)
    // scrolled by 50, the local point (5, 60) becomes (15, 30). The root's own frame is not added.
    for (const View* view = this; view->superview_; view = view->superview_) {
        p.x += view->frame_.X() - view->boundsOrigin_.x;
        p.y += view->frame_.Y() - view->boundsOrigin_.y;
    }
    return p;
}

Point View::ConvertFromWindow(Point inWindow) const {
    // The conversion only shifts, so the place of the local origin is enough to undo it.
    Point offset = ConvertToWindow({0, 0});
    return {inWindow.x - offset.x, inWindow.y - offset.y};
}

Rect View::FrameInWindow() const {
    // The bounds origin is the local point at the view's top left corner; starting from (0, 0)
    // would be off by the scroll offset.
    return {ConvertToWindow(boundsOrigin_), frame_.size};
}

// By default a touch climbs the superviews until a class that overrides this handles it; at the
// root it is dropped. The other three do the same.
void View::TouchesBegan(const TouchSet& touches, const TouchEvent& event) {
    if (superview_) superview_->TouchesBegan(touches, event);
}
void View::TouchesMoved(const TouchSet& touches, const TouchEvent& event) {
    if (superview_) superview_->TouchesMoved(touches, event);
}
void View::TouchesEnded(const TouchSet& touches, const TouchEvent& event) {
    if (superview_) superview_->TouchesEnded(touches, event);
}
void View::TouchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    if (superview_) superview_->TouchesCancelled(touches, event);
}

bool View::PointInside(Point local, const TouchEvent*) const {
    return Bounds().Contains(local);
}

std::shared_ptr<View> View::HitTest(Point local, const TouchEvent* event) {
    // A refusal here covers the subviews too, so a part that sticks out of its parent's bounds
    // gets no touch.
    if (hidden_ || !userInteractionEnabled_ || alpha_ <= 0.01 || !PointInside(local, event)) return nullptr;
    // Later subviews lie in front, so they are asked first. If none takes the point, the view
    // itself does.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto& subview = *it;
        Point inSub{local.x - subview->frame_.X() + subview->boundsOrigin_.x,
                    local.y - subview->frame_.Y() + subview->boundsOrigin_.y};
        if (auto hit = subview->HitTest(inSub, event)) return hit;
    }
    return std::static_pointer_cast<View>(shared_from_this());
}

bool View::BecomeFirstResponder() {
    if (!CanBecomeFirstResponder()) return false;
    if (FirstResponder() == this) return true;
    // The present holder may refuse to let go, and then nothing changes. Its overridden
    // ResignFirstResponder runs while it is still the holder.
    if (FirstResponder() && !FirstResponder()->ResignFirstResponder()) return false;
    FirstResponder() = this;
    // The keyboard comes up: the screen of the responder may put a view above it.
    for (const View* view = this; view; view = view->superview_) {
        if (auto* controller = view->owningController_) {
            // Called for its effect, as the result is not used; only the nearest controller up the
            // tree is asked.
            controller->InputAccessoryView();
            break;
        }
    }
    return true;
}

bool View::ResignFirstResponder() {
    if (FirstResponder() == this) FirstResponder() = nullptr;
    return true;
}

bool View::IsFirstResponder() const {
    return FirstResponder() == this;
}
View* View::CurrentFirstResponder() {
    return FirstResponder();
}

// The flag is ignored, so a responder that refuses keeps the keyboard. False is also the answer
// when the keyboard is held outside this view.
bool View::EndEditing(bool) {
    auto* responder = FirstResponder();
    if (!responder || !responder->IsDescendantOf(this)) return false;
    return responder->ResignFirstResponder();
}

// Without an override the present size fits, so SizeToFit changes nothing.
Size View::SizeThatFits(Size) const {
    return frame_.size;
}

void View::SizeToFit() {
    Size fitted = SizeThatFits(frame_.size);
    SetFrame({frame_.origin, fitted});
}

void View::Draw(cairo_t*, Rect) {}

void View::SetNeedsDisplay() {
    needsDisplay_ = true;
    ++displayRequests_;
}

void View::Display(cairo_t* context) {
    // Cleared before Draw, so a SetNeedsDisplay made while drawing still counts for the next pass.
    needsDisplay_ = false;
    ++drawCount_;
    Draw(context, {0, 0, frame_.Width(), frame_.Height()});
}

void View::DisplayIfNeeded() {
    if (!needsDisplay_) return;
    // Rounded up and at least 1, so an empty view still gets a surface: 99.2 becomes 100 and 0
    // becomes 1. The picture is thrown away; what remains is that Draw ran and was counted.
    int width = std::max(1, static_cast<int>(std::ceil(frame_.Width())));
    int height = std::max(1, static_cast<int>(std::ceil(frame_.Height())));
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(scratch);
    Display(context);
    cairo_destroy(context);
    cairo_surface_destroy(scratch);
}

void View::Describe(ScreenDescription& out) {
    DescribeSubviews(out);
}

void View::DescribeSubviews(ScreenDescription& out, int indent) {
    auto subviews = Subviews();
    // Two passes put the views that read first ahead of the rest, while each group keeps its
    // subview order.
    auto isBar = [](const std::shared_ptr<View>& view) { return view->ReadsFirst(); };
    for (const auto& subview : subviews) {
        if (isBar(subview)) out.Describe(*subview, indent);
    }
    for (const auto& subview : subviews) {
        if (!isBar(subview)) out.Describe(*subview, indent);
    }
}

void View::Animate(double duration, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    auto& records = Animations();
    records.push_back({duration, false});
    // An index is kept, not a reference, since the list may grow and move its records before the
    // timer fires. The check in the timer covers a list cleared meanwhile.
    std::size_t index = records.size() - 1;
    // The changes take effect at once; only the completed mark and the completion wait for the
    // duration.
    if (changes) changes();
    Timer::Schedule(duration, false, [index, completion = std::move(completion)](Timer&) {
        auto& all = Animations();
        if (index < all.size()) all[index].completed = true;
        if (completion) completion(true);
    });
}

const std::vector<AnimationRecord>& View::RecordedAnimations() {
    return Animations();
}
void View::ClearRecordedAnimations() {
    Animations().clear();
}

}  // namespace platform
