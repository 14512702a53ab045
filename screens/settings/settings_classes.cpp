#include "screens/settings/settings_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/settings/setting_menu_view.h"
#include "screens/settings/update_file_list_view.h"

namespace application {

void RegisterSettingsClasses() {
    auto& r = platform::ClassRegistry::Shared();
    r.Register<SettingMenuView>("SettingMenuView", "ViewController");
    r.Register<UpdateFileListView>("UpdateFileListView", "ViewController");
}

}  // namespace application
