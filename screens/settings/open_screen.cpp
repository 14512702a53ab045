/*
 * Opens a screen by its class name; when the factory throws std::invalid_argument, the reason is
 * logged and the not-supported screen is shown instead. Any other exception passes on to the
 * caller.
 */
#include "screens/settings/open_screen.h"

#include <stdexcept>
#include <string>

#include "screens/settings/texts.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_log.h"

namespace application {

void OpenScreen(platform::NavigationController& navigation, std::string_view className) {
    try {
        ScreenFactory::Open(navigation, className);
    } catch (const std::invalid_argument& error) {
        screen_log::Error(std::string(settings_texts::kScreenMissing) + error.what());
        ShowFunctionNotSupported(navigation);
    }
}

}  // namespace application
