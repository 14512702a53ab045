/*
 * Sets up the WLAN menu and turns a chosen row into a screen. Row 0 goes through the shared map
 * opener, which also gets this menu, while row 1 is pushed directly.
 */
#include "screens/wlan/velmora_wlan_menu_view.h"

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/widgets/nearby_map_opener.h"
#include "screens/wlan/texts.h"
#include "screens/wlan/velmora_wlan_search_view.h"
#include "screens/wlan/velmora_wlan_view.h"

namespace application {

VelmoraWLanMenuView::VelmoraWLanMenuView()
    : PositionMenuView("VelmoraWLanMenuView",
                       {std::string(kavrin::pova::orlen::catalog_texts::files::kWlanMenu),
                        std::string(wlan_texts::kMenuTitle), std::string(wlan_texts::kMenuCellId), false}) {}

std::shared_ptr<PositionMenuDataSource> VelmoraWLanMenuView::MakeSource() {
    return std::make_shared<VelmoraWLanMenuViewDataSource>(*this);
}

void VelmoraWLanMenuView::RowSelected(int row) {
    auto* navigation = GetNavigationController();
    // Without a navigation controller there is nowhere to push a screen, so the row does nothing.
    if (!navigation) return;
    if (row == 0) {
        OpenNearbyMap(*this, std::make_shared<VelmoraWlanView>());
    } else if (row == 1) {
        // Rows from 2 on match neither case and open nothing.
        navigation->PushViewController(std::make_shared<VelmoraWLanSearchView>(), true);
    }
}

}  // namespace application
