/*
 * Tints the navigation bar from the settings once, at construction; nothing here follows a later
 * change of the setting.
 */
#include "screens/widgets/kvn_navigation_controller.h"

#include "appdata/app_settings.h"

namespace application {

KVNNavigationController::KVNNavigationController() {
    GetNavigationBar()->SetTintColor(kavrin::pova::orlen::AppSettings::Instance().BarTintColor());
}

// Delegating first means the bar is tinted before the root is pushed.
KVNNavigationController::KVNNavigationController(std::shared_ptr<platform::ViewController> root)
    : KVNNavigationController() {
    PushViewController(std::move(root), false);
}

}  // namespace application
