/*
 * Fills in what the shared position menu leaves open: the menu file and cell identifier, the row
 * source, and the screen each row leads to. Screens of this folder are constructed and pushed
 * directly, while the area picker and the update list go by name through ScreenFactory.
 */
#include "screens/settings/setting_menu_view.h"

#include <string>

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/settings/about_view.h"
#include "screens/settings/client_setting_view.h"
#include "screens/settings/debug_log_view.h"
#include "screens/settings/suggest_submit_view.h"
#include "screens/shell/texts.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"

namespace application {

SettingMenuView::SettingMenuView()
    : PositionMenuView("SettingMenuView",
                       {std::string(kavrin::pova::orlen::catalog_texts::files::kSettingsMenu), "",
                        std::string(shell_texts::kMenuCellId)}) {}

std::shared_ptr<PositionMenuDataSource> SettingMenuView::MakeSource() {
    return std::make_shared<SettingMenuViewDataSource>(*this);
}

// Rows count from 0 and their texts are not consulted: the third row pushes SuggestSubmitView
// whatever its title says. Outside a navigation controller a tap does nothing.
void SettingMenuView::RowSelected(int row) {
    auto* navigation = GetNavigationController();
    if (!navigation) return;
    switch (row) {
        case 0:
            ScreenFactory::OpenOrNotSupported(*navigation, screen_names::kLoginUserAreaSelectView);
            break;
        case 1:
            navigation->PushViewController(std::make_shared<ClientSettingView>(), true);
            break;
        case 2:
            navigation->PushViewController(std::make_shared<SuggestSubmitView>(), true);
            break;
        case 3:
            ScreenFactory::OpenOrNotSupported(*navigation, screen_names::kUpdateFileListView);
            break;
        case 4: {
            auto about = std::make_shared<AboutView>();
            // Set before the push, because the flag takes effect as the screen is pushed.
            about->SetHidesBottomBarWhenPushed(true);
            navigation->PushViewController(about, true);
            break;
        }
        case 5:
            navigation->PushViewController(std::make_shared<DebugLogView>(), true);
            break;
        default:
            // Rows a longer menu file adds open nothing.
            break;
    }
}

}  // namespace application
