#include "screens/account/account_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/account/my_fee_info.h"
#include "screens/account/my_mobile_menu.h"
#include "screens/account/other_my_mobile_list_view.h"

namespace application {

void RegisterAccountClasses() {
    auto& r = platform::ClassRegistry::Shared();
    r.Register<MyFeeInfo>("MyFeeInfo", "ViewController");
    r.Register<OtherMyMobileListView>("OtherMyMobileListView", "ViewController");
    r.Register<MyMobileMenu>("MyMobileMenu", "ViewController");
}

}  // namespace application
