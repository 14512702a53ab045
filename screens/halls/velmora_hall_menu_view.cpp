/*
 * Turns a tap on a menu row into the screen behind it. The base class receives the menu's texts
 * and gets its data source from MakeSource, while RowSelected picks the screen by row number
 * alone, so its cases must keep to the order of the rows.
 */
#include "screens/halls/velmora_hall_menu_view.h"

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/halls/texts.h"
#include "screens/halls/velmora_hall_map_view.h"
#include "screens/halls/velmora_hall_queue_detail_view.h"
#include "screens/halls/velmora_hall_search_view.h"
#include "screens/widgets/nearby_map_opener.h"

namespace application {

VelmoraHallMenuView::VelmoraHallMenuView()
    : PositionMenuView("VelmoraHallMenuView",
                       {std::string(kavrin::pova::orlen::catalog_texts::files::kHallMenu),
                        std::string(halls_texts::kMenuTitle), std::string(halls_texts::kMenuCellId), true}) {}

std::shared_ptr<PositionMenuDataSource> VelmoraHallMenuView::MakeSource() {
    return std::make_shared<VelmoraHallMenuViewDataSource>(*this);
}

void VelmoraHallMenuView::RowSelected(int row) {
    auto* navigation = GetNavigationController();
    if (!navigation) return;
    switch (row) {
        case 0:
            // The map is not pushed directly: depending on the location mode it comes at once,
            // shortly after a first fix, or not at all when locating fails.
            OpenNearbyMap(*this, std::make_shared<VelmoraHallMapView>());
            break;
        case 1:
            navigation->PushViewController(std::make_shared<VelmoraHallSearchView>(), true);
            break;
        case 2:
            navigation->PushViewController(std::make_shared<VelmoraHallQueueDetailView>(), true);
            break;
        default:
            break;
    }
}

}  // namespace application
