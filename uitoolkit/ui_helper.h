#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace platform {
class View;
}

namespace kavrin::pova::common {

// Platform animations around views. Main thread only.
class UiHelper {
public:
    UiHelper() = delete;

    // TransitionFor with half a second.
    static void PlayTransition(const std::shared_ptr<platform::View>& view, std::string_view type,
                               std::string_view subtype);
    // Puts the view on top of its superview (or of the application's last window, joining it
    // when it is not there yet) and plays a layer transition on that container.
    // ArgumentException when the view has no superview and the application has no window.
    static void TransitionFor(const std::shared_ptr<platform::View>& view, std::string_view type,
                              std::string_view subtype, double duration);

    static void PushFromTop(const std::shared_ptr<platform::View>& view);
    static void PushFromBottom(const std::shared_ptr<platform::View>& view);
    static void PushFromLeft(const std::shared_ptr<platform::View>& view);
    static void PushFromRight(const std::shared_ptr<platform::View>& view);
    static void MoveInFromLeft(const std::shared_ptr<platform::View>& view);
    static void MoveInFromRight(const std::shared_ptr<platform::View>& view);
    static void RevealFromLeft(const std::shared_ptr<platform::View>& view);
    static void RevealFromRight(const std::shared_ptr<platform::View>& view);

    // Animates the corner radius of the view's layer to the value.
    static void AnimateLayerValue(const std::shared_ptr<platform::View>& view, float duration, float value);
    // One view animation running the body.
    static void Animate(double duration, const std::function<void()>& body);

    // Fades the view out over two seconds; the first form then takes it out of its superview.
    static void FadeOutAndRemove(const std::shared_ptr<platform::View>& view);
    static void FadeOut(const std::shared_ptr<platform::View>& view);
    static void FadeOutThen(const std::shared_ptr<platform::View>& view, bool remove);
};

// Fades a view out in half a second. Its stop handler is named but no animation delegate is
// set, so the handler never runs and the view stays in place, invisible. Nothing creates one.
class ViewFadeRemover {
public:
    void Start(std::shared_ptr<platform::View> view);
    // Writes a console line and removes the kept view from its superview.
    void Finished();

private:
    std::shared_ptr<platform::View> view_;
};

}  // namespace kavrin::pova::common
