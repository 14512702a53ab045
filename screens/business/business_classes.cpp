#include "screens/business/business_classes.h"

#include "platform/runtime/class_registry.h"
#include "screens/business/business_list_view.h"
#include "screens/business/business_ranking_list_view.h"
#include "screens/business/business_search.h"

namespace application {

void RegisterBusinessClasses() {
    auto& r = platform::ClassRegistry::Shared();
    r.Register<BusinessSearch>("BusinessSearch", "ViewController");
    r.Register<BusinessRankingListView>("BusinessRankingListView", "ViewController");
    r.Register<BusinessListView>("BusinessListView", "ViewController");
}

}  // namespace application
