#include "screens/info/info_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/info/ask_bar_list_view.h"
#include "screens/info/custom_care_menu_view.h"
#include "screens/info/notice_list_view.h"
#include "screens/info/zumora_menu_view.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"

namespace application {

void RegisterInfoClasses() {
    auto& r = platform::ClassRegistry::Shared();
    r.Register<ZumoraMenuView>("ZumoraMenuView", "ViewController");
    r.Register<CustomCareMenuView>("CustomCareMenuView", "ViewController");
    r.Register<AskBarListView>("AskBarListView", "ViewController");
    r.Register<NoticeListView>("NoticeListView", "ViewController");
    ScreenFactory::Register(std::string(screen_names::kAskBarListView), [](const ScreenArguments& arguments) {
        auto screen = std::make_shared<AskBarListView>();
        screen->SetShowOnlineButton(
            ArgumentOr(arguments, screen_names::kShowOnlineButton, screen_names::kYes) != screen_names::kNo);
        return screen;
    });
}

}  // namespace application
