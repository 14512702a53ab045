#pragma once

#include "platform/graphics/geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

// The on-screen keyboard as the screen picture shows it while a field, text view or search bar
// on the screen has the keyboard: a picture over the bottom of the screen only, with no view of
// its own and taking no touches (typing goes through the user-input API). Digits for the
// number pads, else letters.
inline constexpr double kKeyboardHeight = 216;

void DrawKeyboardIfUp(cairo_t* context, const Rect& screen);

}  // namespace platform
