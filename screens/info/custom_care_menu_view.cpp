/*
 * Supplies the customer-care menu's file, title and cell id to the shared position menu and
 * decides what each row opens. The base class gets its rows from the source made here and their
 * action from RowSelected.
 */
#include "screens/info/custom_care_menu_view.h"

#include <string>

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/info/ask_bar_list_view.h"
#include "screens/info/custom_online_service_view.h"
#include "screens/info/texts.h"
#include "screens/shell/texts.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"

namespace application {

CustomCareMenuView::CustomCareMenuView()
    : PositionMenuView(
          "CustomCareMenuView",
          {std::string(kavrin::pova::orlen::catalog_texts::files::kCustomerCareMenu),
           std::string(info_texts::kCustomCareMenuTitle), std::string(shell_texts::kMenuCellId)}) {}

std::shared_ptr<PositionMenuDataSource> CustomCareMenuView::MakeSource() {
    return std::make_shared<CustomCareMenuViewDataSource>(*this);
}

void CustomCareMenuView::RowSelected(int row) {
    auto* navigation = GetNavigationController();
    if (!navigation) return;
    // The position is the only link between a row and its screen, so reordering the menu file
    // changes the texts but not the targets. Cases 0 and 2 go by name through the factory, which
    // covers a screen that is not supported; 1 and 3 build a new screen on each tap.
    switch (row) {
        case 0:
            ScreenFactory::OpenOrNotSupported(*navigation, screen_names::kVelmoraHallMenuView);
            break;
        case 1:
            navigation->PushViewController(std::make_shared<AskBarListView>(), true);
            break;
        case 2:
            ScreenFactory::OpenOrNotSupported(*navigation, screen_names::kVelmoraWLanMenuView);
            break;
        case 3:
            navigation->PushViewController(std::make_shared<CustomOnlineServiceView>(), true);
            break;
        default:
            // Rows a longer menu file adds open nothing.
            break;
    }
}

}  // namespace application
