#pragma once

#include "platform/ui/view_controller.h"

namespace platform {

// Pops the stack the screen is on back to the screen under it, with whatever was pushed above
// the screen meanwhile. A screen on no stack, or at the root of one, stays. The pop may release
// the screen: the caller touches it no more.
void PopToScreenBelow(ViewController& screen, bool animated);

}  // namespace platform
