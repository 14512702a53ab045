/*
 * Answers yes for each touch, without looking at the recogniser or touch.
 */
#include "screens/widgets/swipe_recognizer_delegate.h"

namespace application {

bool SwipeRecognizerDelegate::ShouldReceiveTouch(platform::GestureRecognizer&, const platform::Touch&) {
    return true;
}

}  // namespace application
