/*
 * Plays layer transitions and view animations. The push, move-in and reveal helpers each fix a
 * type and a direction and pass through PlayTransition to TransitionFor, which places the view in
 * a container and animates that container's layer. The fades and the corner radius change go
 * through the platform's view animation instead, and ViewFadeRemover keeps its view in a member
 * between Start and Finished.
 */
#include "uitoolkit/ui_helper.h"

#include <string>

#include "foundation/common/errors.h"
#include "platform/base/console.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "uitoolkit/toolkit_texts.h"

namespace kavrin::pova::common {

namespace {

// In seconds. The two fades have separate lengths: FadeOutThen uses 2.0, ViewFadeRemover 0.5.
constexpr double kPlayDuration = 0.5;
constexpr double kFadeOutDuration = 2.0;
constexpr double kFadeRemoverDuration = 0.5;

}  // namespace

void UiHelper::PlayTransition(const std::shared_ptr<platform::View>& view, std::string_view type,
                              std::string_view subtype) {
    TransitionFor(view, type, subtype, kPlayDuration);
}

void UiHelper::TransitionFor(const std::shared_ptr<platform::View>& view, std::string_view type,
                             std::string_view subtype, double duration) {
    // Both throws in this method come before the view hierarchy is touched, so a failed call
    // changes nothing.
    if (!view) throw ArgumentNullException("view");
    platform::View* container = view->Superview();
    if (container == nullptr) {
        const auto windows = platform::Window::VisibleWindows();
        if (windows.empty()) throw ArgumentException(std::string(toolkit_texts::kNoContainer));
        container = windows.back().get();
    }
    // True exactly when the view already had a superview, which is then only reordered. A view
    // without one has a null superview here, differs from the chosen window and is added to it.
    if (view->Superview() == container) {
        container->BringSubviewToFront(view.get());
    } else {
        container->AddSubview(view);
    }
    // The transition goes on the container's layer, as it is the container's subviews that
    // changed. Type and subtype are copied into strings, so the caller's text need not outlive the
    // call.
    container->GetLayer().AddTransition({std::string(type), std::string(subtype), duration});
}

void UiHelper::PushFromTop(const std::shared_ptr<platform::View>& view) {
    PlayTransition(view, toolkit_texts::kTransitionPush, toolkit_texts::kFromTop);
}
void UiHelper::PushFromBottom(const std::shared_ptr<platform::View>& view) {
    PlayTransition(view, toolkit_texts::kTransitionPush, toolkit_texts::kFromBottom);
}
void UiHelper::PushFromLeft(const std::shared_ptr<platform::View>& view) {
    PlayTransition(view, toolkit_texts::kTransitionPush, toolkit_texts::kFromLeft);
}
void UiHelper::PushFromRight(const std::shared_ptr<platform::View>& view) {
    PlayTransition(view, toolkit_texts::kTransitionPush, toolkit_texts::kFromRight);
}
void UiHelper::MoveInFromLeft(const std::shared_ptr<platform::View>& view) {
    PlayTransition(view, toolkit_texts::kTransitionMoveIn, toolkit_texts::kFromLeft);
}
void UiHelper::MoveInFromRight(const std::shared_ptr<platform::View>& view) {
    PlayTransition(view, toolkit_texts::kTransitionMoveIn, toolkit_texts::kFromRight);
}
void UiHelper::RevealFromLeft(const std::shared_ptr<platform::View>& view) {
    PlayTransition(view, toolkit_texts::kTransitionReveal, toolkit_texts::kFromLeft);
}
void UiHelper::RevealFromRight(const std::shared_ptr<platform::View>& view) {
    PlayTransition(view, toolkit_texts::kTransitionReveal, toolkit_texts::kFromRight);
}

void UiHelper::AnimateLayerValue(const std::shared_ptr<platform::View>& view, float duration, float value) {
    if (!view) throw ArgumentNullException("view");
    Animate(duration, [view, value] { view->GetLayer().SetCornerRadius(value); });
}

void UiHelper::Animate(double duration, const std::function<void()>& body) {
    platform::View::Animate(duration, body);
}

void UiHelper::FadeOutAndRemove(const std::shared_ptr<platform::View>& view) {
    FadeOutThen(view, true);
}

void UiHelper::FadeOut(const std::shared_ptr<platform::View>& view) {
    FadeOutThen(view, false);
}

// The animation body borrows the caller's pointer and so relies on running before Animate returns,
// while the completion runs later and has its own copy. Alpha stays at 0 afterwards, so a view
// that is to be shown again needs it set back.
void UiHelper::FadeOutThen(const std::shared_ptr<platform::View>& view, bool remove) {
    if (!view) throw ArgumentNullException("view");
    // The completion holds the view until the animation ends.
    platform::View::Animate(
        kFadeOutDuration, [&view] { view->SetAlpha(0.0); },
        [view, remove](bool) {
            // The completion's bool is ignored, so removal depends on the remove argument alone.
            if (remove) view->RemoveFromSuperview();
        });
}

// The null check precedes the move, so a rejected call leaves the view kept earlier in place; a
// valid second call replaces it.
void ViewFadeRemover::Start(std::shared_ptr<platform::View> view) {
    if (!view) throw ArgumentNullException("view");
    view_ = std::move(view);
    // Finished is the stop handler the animation would name; without a delegate nothing calls it.
    platform::View::Animate(kFadeRemoverDuration, [this] { view_->SetAlpha(0.0); });
}

// Can be called before Start: the line is still written and the removal skipped. The view stays
// referenced by view_ after it is removed.
void ViewFadeRemover::Finished() {
    platform::ConsoleWriteLine(toolkit_texts::kFadeRemoverFinished);
    if (view_) view_->RemoveFromSuperview();
}

}  // namespace kavrin::pova::common
