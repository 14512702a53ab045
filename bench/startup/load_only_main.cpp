// The floor of the cold-start benchmark: the client's own process (every class registered, the
// platform's options, the settings, the session) that loads the bundle's catalogues and menus
// and exits, without any screen.
#include <exception>
#include <iostream>

#include "app/application_classes.h"
#include "appdata/app_settings.h"
#include "appdata/area_catalog.h"
#include "appdata/business_catalog.h"
#include "appdata/catalog_texts.h"
#include "appdata/directory_catalog.h"
#include "appdata/hall_catalog.h"
#include "appdata/menu_item_list.h"
#include "appdata/ranking_catalog.h"
#include "appdata/session_hub.h"
#include "platform/base/folders.h"
#include "platform/ui/application.h"

// Goes through the client's start-up steps in order, then adds up the item counts of two menu
// lists and nine catalogues and turns the total into the exit status. LoadOnly in
// bench/startup.cpp times this process from spawn to exit and accepts status 0 only.
int main(int argc, char** argv) {
    namespace orlen = kavrin::pova::orlen;
    try {
        application::RegisterApplicationClasses();
        // The benchmark passes --home and --bundle in argv, so the options are applied before the
        // folders are created and the bundle's lists are loaded.
        platform::Application::ApplyPlatformOptions(argc, argv);
        platform::Folders::EnsureCreated();
        // The result is dropped; the call is made only to have the settings instance in place.
        orlen::AppSettings::Instance();
        orlen::SessionHub::Instance().LoadLoginInfo();
        orlen::MenuItemList menu;
        menu.Load(orlen::catalog_texts::files::kHomeMenu);
        orlen::MenuItemList notices;
        notices.Load(orlen::catalog_texts::files::kNoticeList);
        int items = menu.Count() + notices.Count();
        items += orlen::BusinessCatalog::Instance()->Count();
        items += orlen::BusinessTextCatalog::Instance()->Count();
        items += orlen::HallCatalog::Instance()->Count();
        items += orlen::HotspotCatalog::Instance()->Count();
        items += orlen::AreaCatalog::Instance()->Count();
        items += orlen::RankingCatalog::Instance()->Count();
        items += orlen::RankingCategoryCatalog::Instance()->Count();
        items += orlen::MyMobileFunctionCatalog::Instance()->Count();
        items += orlen::DirectoryCatalog::Instance()->Count();
        // Only the total counts: 5 items in one catalogue and none elsewhere still give 0, while
        // nothing loaded at all gives 1.
        return items > 0 ? 0 : 1;
    } catch (const std::exception& error) {
        // Under the benchmark stderr goes to /dev/null, so this text shows only in a run by hand.
        std::cerr << error.what() << '\n';
        return 1;
    }
}
