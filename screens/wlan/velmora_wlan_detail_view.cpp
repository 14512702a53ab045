/*
 * Sets up the detail screen of one hotspot through its base class and opens the map for that
 * hotspot on request.
 */
#include "screens/wlan/velmora_wlan_detail_view.h"

#include "platform/ui/navigation.h"
#include "screens/wlan/texts.h"
#include "screens/wlan/velmora_wlan_view.h"

namespace application {

// The WLAN tests expect ten coverage lines, a header inset of 15 and other rows 30 high.
VelmoraWLanDetailView::VelmoraWLanDetailView()
    : PlaceDetailView("VelmoraWLanDetailView",
                      {std::string(wlan_texts::kDetailTitle), std::string(wlan_texts::kCoverageLabel), 10, 15,
                       30, false, std::string(wlan_texts::kDetailCellId), false}) {}

std::shared_ptr<PlaceDetailDataSource> VelmoraWLanDetailView::MakeSource() {
    return std::make_shared<VelmoraWLanDetailViewDataSource>(*this);
}

void VelmoraWLanDetailView::OnMapClicked(platform::Object*) {
    // Off while the map is built and pushed, then on again even without a navigation controller.
    MapButton()->SetEnabled(false);
    auto map = std::make_shared<VelmoraWlanView>();
    map->SetShowCalloutButton(false);
    // Set before the push, so the map has its hotspot when it appears.
    map->SetSelectedHotspot(hotspot_);
    if (auto* navigation = GetNavigationController()) navigation->PushViewController(map, true);
    MapButton()->SetEnabled(true);
}

}  // namespace application
