#include "platform/ui/container_view.h"

#include <utility>

namespace platform {

ContainerView::ContainerView(Rect frame, std::function<void()> layout)
    : View(frame), layout_(std::move(layout)) {}

void ContainerView::LayoutSubviews() {
    if (layout_) layout_();
}

void ContainerView::Detach() {
    layout_ = nullptr;
}

}  // namespace platform
