#pragma once

#include <functional>

#include "platform/ui/view.h"

namespace platform {

// The root view of a container controller (navigation, tabs): it holds the bar and the shown
// screen's view and hands their layout to the controller whenever it is laid out.
class ContainerView : public View {
public:
    ContainerView(Rect frame, std::function<void()> layout);
    void LayoutSubviews() override;
    // The controller is going away; the view may outlive it in a superview or a caller's hand,
    // so later layouts do nothing.
    void Detach();

private:
    std::function<void()> layout_;
};

}  // namespace platform
