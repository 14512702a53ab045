/*
 * Steers tab changes by login state and by what each tab's navigation stack holds. One method can
 * veto a selection; the other tidies the stack once a tab is selected. Both read the shared
 * session and act only in the home area and on navigation controllers, leaving anything else
 * alone.
 */
#include "app/my_ui_tab_bar_controller_delegate.h"

#include "appdata/session_hub.h"
#include "platform/ui/navigation.h"
#include "screens/account/my_fee_info.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/main_menu_view.h"

namespace application {

namespace orlen = kavrin::pova::orlen;

namespace {

constexpr int kHomeTab = 0;
constexpr int kFeeTab = 2;

}  // namespace

bool MyUITabBarControllerDelegate::ShouldSelectViewController(platform::TabBarController& tabs,
                                                              platform::ViewController& controller) {
    auto& session = orlen::SessionHub::Instance();
    if (!session.IsHomeArea()) return true;
    auto* stack = dynamic_cast<platform::NavigationController*>(&controller);
    if (!stack) return true;
    // All four conditions must hold. With no user number, index 2 selected and a stack of
    // MyFeeInfo under ClientLoginView, the answer is false; with index 0 selected, the same stack
    // is let through.
    const bool refuse = session.UserNumber().empty() && tabs.SelectedIndex() == kFeeTab &&
                        dynamic_cast<ClientLoginView*>(stack->TopViewController()) != nullptr &&
                        dynamic_cast<MyFeeInfo*>(stack->RootViewController()) != nullptr;
    return !refuse;
}

void MyUITabBarControllerDelegate::DidSelectViewController(platform::TabBarController& tabs,
                                                           platform::ViewController& controller) {
    auto& session = orlen::SessionHub::Instance();
    if (!session.IsHomeArea()) return;
    auto* stack = dynamic_cast<platform::NavigationController*>(&controller);
    if (!stack) return;
    // Keeps the root from being popped. Just one screen goes per selection, so a stack of three is
    // left with two.
    const bool deeper = stack->ViewControllers().size() > 1;
    if (tabs.SelectedIndex() == kFeeTab) {
        // A login screen left on the fee screen after a login elsewhere.
        if (!session.UserNumber().empty() && deeper && dynamic_cast<MyFeeInfo*>(stack->RootViewController()))
            stack->PopViewController(false);
    } else if (tabs.SelectedIndex() == kHomeTab) {
        // Unlike the fee tab, this pop doesn't depend on the user number.
        if (deeper && dynamic_cast<MainMenuView*>(stack->RootViewController()))
            stack->PopViewController(false);
    }
}

}  // namespace application
