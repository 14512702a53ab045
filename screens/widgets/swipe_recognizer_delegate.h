#pragma once

#include "platform/ui/gesture_recognizer.h"

namespace application {

// The delegate of the maps' long-press recogniser: every touch is the recogniser's to see.
class SwipeRecognizerDelegate : public platform::GestureRecognizerDelegate {
public:
    bool ShouldReceiveTouch(platform::GestureRecognizer& recognizer, const platform::Touch& touch) override;
};

}  // namespace application
