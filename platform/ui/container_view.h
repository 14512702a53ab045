#pragma once

#include <functional>
#include <memory>

#include "platform/ui/view.h"

namespace platform {

// The root view of a container controller (navigation, tabs): it holds the bar and, in a content
// view of its own beneath the bar, the shown screen's view, and hands their layout to the
// controller whenever it is laid out. As on the phone, a screen that brings its view to the
// front (a transition) or moves it (a form raised for typing) stays under the bar.
class ContainerView : public View {
public:
    ContainerView(Rect frame, std::function<void()> layout);
    void LayoutSubviews() override;
    // The controller is going away; the view may outlive it in a superview or a caller's hand,
    // so later layouts do nothing.
    void Detach();

    // Where the shown screen's view goes; the controller frames it.
    const std::shared_ptr<View>& Content() const { return content_; }
    // Puts the view (when not there yet) into the content, and takes out any other.
    void Show(const std::shared_ptr<View>& view);

private:
    std::function<void()> layout_;
    std::shared_ptr<View> content_;
};

}  // namespace platform
