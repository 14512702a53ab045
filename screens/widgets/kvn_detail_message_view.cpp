/*
 * Shows a title and a text that the opener set beforehand, and builds the fixed notice for
 * unsupported functions on top of that screen. ViewDidLoad copies the values into the outlets
 * once, so a later setter call does not change what is shown.
 */
#include "screens/widgets/kvn_detail_message_view.h"

#include "screens/widgets/texts.h"

namespace application {

KVNDetailMessageView::KVNDetailMessageView() : ViewController("KVNDetailMessageView") {}

void KVNDetailMessageView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    if (!content_.empty()) {
        memContent->SetText(content_);
        memContent->SetTextAlignment(static_cast<platform::Alignment>(contentAlignment_));
    }
    lblTitle->SetHidden(false);
    lblTitle->SetText(messageTitle_);
}

MessageFunctionNotSupportView::MessageFunctionNotSupportView() {
    SetTitle(std::string(widgets_texts::kNotSupportedTitle));
    SetMessageTitle(std::string(widgets_texts::kNotSupportedMessageTitle));
}

MessageFunctionNotSupportView::MessageFunctionNotSupportView(platform::NavigationController& navigation)
    : MessageFunctionNotSupportView() {
    navigation_ = &navigation;
}

void MessageFunctionNotSupportView::Show() {
    if (navigation_) {
        // shared_from_this needs a screen already owned by a shared_ptr, as
        // ShowFunctionNotSupported makes it. The stack is held by plain pointer and must still
        // exist here.
        navigation_->PushViewController(
            std::static_pointer_cast<MessageFunctionNotSupportView>(shared_from_this()), true);
    }
}

void ShowFunctionNotSupported(platform::NavigationController& navigation) {
    std::make_shared<MessageFunctionNotSupportView>(navigation)->Show();
}

}  // namespace application
