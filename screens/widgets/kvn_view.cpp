/*
 * Closes the keyboard when a background view or a table is touched, then passes the touch on to
 * the base class.
 */
#include "screens/widgets/kvn_view.h"

#include "uitoolkit/message_helper.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {

void EndAllEditing() {
    kavrin::pova::common::NumberPadDoneButton::Instance().DismissKeyboard();
}

void KVNView::TouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) {
    EndAllEditing();
    View::TouchesBegan(touches, event);
}

void KVNTableView::TouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) {
    // A negative Y means the form was moved up: at -70 it slides back and the time is stamped, at
    // 0 neither happens.
    if (auto* container = Superview(); container && container->Frame().Y() < 0) {
        kavrin::pova::common::MessageHelper::SlideView(*container, false);
        lastSlideDownTime_ = kavrin::DateTime::Now();
    }
    EndAllEditing();
    TableView::TouchesBegan(touches, event);
}

}  // namespace application
