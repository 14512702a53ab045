/*
 * Finds a screen by address in its navigation controller's stack and pops to the entry just before
 * it.
 */
#include "platform/ui/pop_to_screen_below.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/navigation.h"

namespace platform {

void PopToScreenBelow(ViewController& screen, bool animated) {
    auto* navigation = screen.GetNavigationController();
    if (!navigation) return;
    const auto& stack = navigation->ViewControllers();
    const auto self = std::find_if(stack.begin(), stack.end(),
                                   [&](const auto& controller) { return controller.get() == &screen; });
    // Past this test `self` has an element before it, which std::prev needs; an empty stack ends
    // here too.
    if (self == stack.begin() || self == stack.end()) return;
    navigation->PopToViewController(std::prev(self)->get(), animated);
}

}  // namespace platform
