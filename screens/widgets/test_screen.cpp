/*
 * Rewinds the navigation stack to its second entry on a button click, then pushes and pops one
 * more screen on top of it.
 */
#include "screens/widgets/test_screen.h"

#include "platform/ui/navigation.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"

namespace application {

test::test() : ViewController("test") {}

void test::btn1Click(platform::Object*) {
    auto* navigation = GetNavigationController();
    // Popping may release this screen while its handler still runs.
    const auto self = shared_from_this();
    // Index 1 is read below, so the stack must hold at least two controllers.
    if (!navigation || navigation->ViewControllers().size() < 2) return;
    navigation->PopToViewController(navigation->ViewControllers()[1].get(), true);
    navigation->PushViewController(ScreenFactory::Create(screen_names::kLogoutView), true);
    navigation->PopViewController(true);
}

}  // namespace application
