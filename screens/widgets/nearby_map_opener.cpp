/*
 * Decides whether a map can open now, later or not at all. Without device location the stored
 * default position is made the current one and the map is pushed. With it, the location manager is
 * started, and the map is either pushed on a known fix or left with the manager as pending.
 */
#include "screens/widgets/nearby_map_opener.h"

#include "appdata/app_settings.h"
#include "platform/location/location.h"
#include "platform/ui/navigation.h"
#include "uitoolkit/kvn_location_manager.h"

namespace application {

using kavrin::pova::common::KVNLocationManager;
using kavrin::pova::orlen::AppSettings;
using kavrin::pova::orlen::SettingsEnumB;

void OpenNearbyMap(platform::ViewController& host, const std::shared_ptr<platform::ViewController>& map) {
    auto* navigation = host.GetNavigationController();
    // Without a navigation stack or a map nothing happens: no position is changed and no location
    // service started.
    if (!navigation || !map) return;
    auto& settings = AppSettings::Instance();
    auto& location = KVNLocationManager::Instance();
    if (settings.LocationMode() != SettingsEnumB::DeviceLocation) {
        // Set before the push, so the current location is already in place when the map comes up.
        location.SetCurrentLocation(
            std::make_shared<platform::Location>(settings.DefaultLatitude(), settings.DefaultLongitude()));
        navigation->PushViewController(map, true);
        return;
    }
    if (!KVNLocationManager::IsServiceEnabled()) {
        location.ShowMessage();
        return;
    }
    location.StartUpdating(true);
    if (location.HasFix()) {
        navigation->PushViewController(map, true);
        return;
    }
    // Host and map go to the location manager together, as the push is now its task.
    // shared_from_this needs a host that is owned by a shared_ptr.
    location.SetPendingHost(std::static_pointer_cast<platform::ViewController>(host.shared_from_this()));
    location.SetPendingTarget(map);
}

}  // namespace application
