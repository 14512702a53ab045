#pragma once

#include <memory>
#include <string>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "appdata/hall_catalog.h"
#include "platform/location/location.h"
#include "platform/ui/navigation.h"

namespace application::testing {

// The hall screens' tests: the application launched, a screen pushed on the home tab's stack
// as a menu would push it.
class HallScreenTest : public ScreenTest {
protected:
    // Launched, with the start-up's news of a newer client taken as seen: its alert would
    // take the touches of a test that lets seconds pass.
    void Start() {
        Launch();
        kavrin::pova::orlen::AppSettings::Instance().SetNewVersionAvailable(false);
        RunUntilIdle();
    }
    template <class T>
    std::shared_ptr<T> Push(std::shared_ptr<T> screen) {
        SelectedStack().PushViewController(screen, false);
        RunUntilIdle();
        return screen;
    }
    static std::shared_ptr<kavrin::pova::orlen::HallRecord> HallByCode(const std::string& code) {
        return kavrin::pova::orlen::HallCatalog::Instance()->FindByKey(code);
    }
    static void UseStoredPosition(double latitude, double longitude) {
        auto& settings = kavrin::pova::orlen::AppSettings::Instance();
        settings.SetLocationMode(kavrin::pova::orlen::SettingsEnumB::DefaultPosition);
        settings.SetDefaultLatitude(latitude);
        settings.SetDefaultLongitude(longitude);
    }
};

}  // namespace application::testing
