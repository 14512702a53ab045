/*
 * Checks the registration from the reader's side: it runs RegisterToolkitClasses, then looks
 * classes up in the shared registry by string name. A table drives the comparison of superclass,
 * one exported selector and whether an instance can be created; two classes are then really
 * created.
 */
#include "uitoolkit/toolkit_classes.h"

#include <gtest/gtest.h>

#include "platform/runtime/class_registry.h"
#include "uitoolkit/kvn_alert_view.h"
#include "uitoolkit/kvn_progress_bar.h"

namespace kavrin::pova::common {
namespace {

TEST(ToolkitClassesTest, EveryClassIsKnownByItsNameWithItsSuperclassAndSelectors) {
    RegisterToolkitClasses();
    auto& registry = platform::ClassRegistry::Shared();
    struct Case {
        const char* name;
        const char* superclass;
        const char* selector;
        bool creatable;
    };
    // The last column does not follow from the selectors: KVNLocationManager registers no init and
    // is still expected to be creatable.
    const Case cases[] = {
        {"KVNAlertViewType", "AlertView", "drawRect:", true},
        {"KVNProgressBar", "ProgressView", "initWithCoder:", true},
        {"Kavrin.Pova.Common.KVNLocationManager", "LocationManager", "startUpdatingLocation", true},
        {"Kavrin.Pova.Common.KVNLocationManagerDelegate", "LocationManagerDelegate",
         "locationManager:didFailWithError:", true},
        {"Kavrin.Pova.Common.KVNLongTouchAnnotation", "Annotation", "setCoordinate:", false},
        {"Kavrin.Pova.Common.MyGeocoderDelegate", "ReverseGeocoderDelegate",
         "reverseGeocoder:didFailWithError:", true},
        {"Kavrin.Pova.Common.NumberPadDoneButton", "Button", "init", true},
        {"Kavrin.Pova.Common.MessageBoxEx", "AlertView", "inputAccessoryView", true},
        {"Kavrin.Pova.Common.KVNBadgeView", "View", "drawRect:", false},
        {"Kavrin.Pova.Common.KVNBadgedCell", "TableViewCell", "setEditing:animated:", false},
    };
    for (const auto& c : cases) {
        const auto* info = registry.Find(c.name);
        // ASSERT ends the whole test on null because the lines below dereference the pointer; a
        // failed EXPECT lets the remaining rows run.
        ASSERT_NE(info, nullptr) << c.name;
        ASSERT_NE(info->Superclass(), nullptr) << c.name;
        EXPECT_EQ(info->Superclass()->Name(), c.superclass) << c.name;
        const auto& selectors = info->ExportedSelectors();
        EXPECT_NE(std::find(selectors.begin(), selectors.end(), c.selector), selectors.end()) << c.name;
        EXPECT_EQ(info->CanCreate(), c.creatable) << c.name;
    }
    // The cast gives null both for a null result and for an object of another type, so it ties the
    // name to the C++ class even where the two differ.
    EXPECT_NE(std::dynamic_pointer_cast<KVNAlertView>(registry.Create("KVNAlertViewType")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KVNProgressBar>(registry.Create("KVNProgressBar")), nullptr);
}

}  // namespace
}  // namespace kavrin::pova::common
