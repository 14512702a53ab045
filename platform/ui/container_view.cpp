/*
 * Holds the shown screen's view in a content subview and passes each layout to the callback until
 * Detach clears it.
 */
#include "platform/ui/container_view.h"

#include <utility>
#include <vector>

namespace platform {

ContainerView::ContainerView(Rect frame, std::function<void()> layout)
    : View(frame), layout_(std::move(layout)), content_(std::make_shared<View>(Rect{{0, 0}, frame.size})) {
    AddSubview(content_);
}

void ContainerView::LayoutSubviews() {
    if (layout_) layout_();
}

void ContainerView::Detach() {
    layout_ = nullptr;
}

void ContainerView::Show(const std::shared_ptr<View>& view) {
    // Walks a copy, since RemoveFromSuperview changes the content's own list. A null view just
    // empties the content.
    for (const auto& subview : std::vector<std::shared_ptr<View>>(content_->Subviews())) {
        if (subview != view) subview->RemoveFromSuperview();
    }
    if (view && view->Superview() != content_.get()) content_->InsertSubview(view, 0);
}

}  // namespace platform
