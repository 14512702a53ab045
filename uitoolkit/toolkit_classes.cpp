/*
 * Enters the toolkit's classes in the shared platform registry so that they can be found by string
 * name. RegisterToolkitClasses guards RegisterAll with a once flag; RegisterAll then runs one
 * chain per class, where Register ties a C++ type to its name and Selectors lists the messages
 * exported for it. The superclass names used, such as AlertView, are not registered by these
 * chains.
 */
#include "uitoolkit/toolkit_classes.h"

#include <mutex>

#include "platform/map/map_view.h"
#include "platform/runtime/class_registry.h"
#include "platform/ui/platform_classes.h"
#include "uitoolkit/kvn_alert_view.h"
#include "uitoolkit/kvn_badge_view.h"
#include "uitoolkit/kvn_location_manager.h"
#include "uitoolkit/kvn_progress_bar.h"
#include "uitoolkit/my_geocoder_delegate.h"
#include "uitoolkit/number_pad_done_button.h"
#include "uitoolkit/sms_helper.h"

namespace kavrin::pova::common {

namespace {

void RegisterAll() {
    platform::RegisterPlatformClasses();
    platform::RegisterMapClasses();
    auto& r = platform::ClassRegistry::Shared();
    r.Register<KVNAlertView>("KVNAlertViewType", "AlertView")
        .Selectors({"init", "drawRect:", "KVNAlertView:"});
    r.Register<KVNProgressBar>("KVNProgressBar", "ProgressView")
        .Selectors({"init", "initWithCoder:", "drawRect:"});
    r.Register<KVNLocationManager>("Kavrin.Pova.Common.KVNLocationManager", "LocationManager")
        .Selectors({"stopUpdatingLocation", "startUpdatingLocation"});
    // Selectors are spelled in full, with one colon per argument:
    // locationManager:didUpdateToLocation:fromLocation: takes three, stopUpdatingLocation takes
    // none.
    r.Register<KVNLocationManagerDelegate>("Kavrin.Pova.Common.KVNLocationManagerDelegate",
                                           "LocationManagerDelegate")
        .Selectors(
            {"locationManager:didUpdateToLocation:fromLocation:", "locationManager:didFailWithError:"});
    r.Register<KVNLongTouchAnnotation>("Kavrin.Pova.Common.KVNLongTouchAnnotation", "Annotation")
        .Selectors({"subtitle", "title", "setCoordinate:", "coordinate"});
    r.Register<MyGeocoderDelegate>("Kavrin.Pova.Common.MyGeocoderDelegate", "ReverseGeocoderDelegate")
        .Selectors({"reverseGeocoder:didFindPlacemark:", "reverseGeocoder:didFailWithError:"});
    r.Register<NumberPadDoneButton>("Kavrin.Pova.Common.NumberPadDoneButton", "Button").Selectors({"init"});
    r.Register<MessageBoxEx>("Kavrin.Pova.Common.MessageBoxEx", "AlertView")
        .Selectors({"init", "inputAccessoryView"});
    r.Register<KVNBadgeView>("Kavrin.Pova.Common.KVNBadgeView", "View").Selectors({"drawRect:"});
    r.Register<KVNBadgedCell>("Kavrin.Pova.Common.KVNBadgedCell", "TableViewCell")
        .Selectors(
            {"layoutSubviews", "setHighlighted:animated:", "setSelected:animated:", "setEditing:animated:"});
    // Name and selector come from the delegate class's own constants, so a change there needs no
    // edit here. This call alone passes no superclass name.
    r.Register<KVNMessageComposeViewControllerDelegate>(
         std::string(KVNMessageComposeViewControllerDelegate::kRegisteredName))
        .Selectors({std::string(KVNMessageComposeViewControllerDelegate::kSelector)});
}

}  // namespace

// Concurrent callers wait until the one running RegisterAll is done. If it throws, the flag stays
// unset and the next call starts again from the platform classes.
void RegisterToolkitClasses() {
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

}  // namespace kavrin::pova::common
