#include "screens/widgets/notice_store_sync.h"

#include <algorithm>
#include <exception>

#include "appdata/catalog_texts.h"
#include "appdata/menu_item_list.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;

namespace {

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void MergeNoticeIds(const std::vector<std::string>& listed, orlen::NoticeStore& store) {
    auto& read = store.ReadIds();
    auto& fresh = store.NewIds();
    for (const auto& id : listed) {
        if (!Holds(read, id) && !Holds(fresh, id)) fresh.push_back(id);
    }
    read.erase(
        std::remove_if(read.begin(), read.end(), [&](const std::string& id) { return !Holds(listed, id); }),
        read.end());
    // From the last entry to the first, as entries go.
    for (auto i = fresh.size(); i-- > 0;) {
        if (!Holds(listed, fresh[i]) || Holds(read, fresh[i]))
            fresh.erase(fresh.begin() + static_cast<long>(i));
    }
}

void SyncNoticeStore() {
    if (!platform::RunLoop::IsMainThread()) {
        platform::RunLoop::Main().Invoke([] { SyncNoticeStore(); });
        return;
    }
    orlen::MenuItemList notices;
    try {
        notices.Load(orlen::catalog_texts::files::kNoticeList);
    } catch (const std::exception& error) {
        screen_log::Error(std::string(widgets_texts::kNoticeListUnreadable) + error.what());
        return;
    }
    auto& store = orlen::SessionHub::Instance().NoticeStore();
    store.Refresh();
    std::vector<std::string> listed;
    for (const auto& item : notices.Items()) {
        if (item) listed.push_back(item->TargetKey());
    }
    MergeNoticeIds(listed, store);
    try {
        store.Save();
    } catch (const std::exception& error) {
        screen_log::Error(std::string(widgets_texts::kNoticeStoreNotSaved) + error.what());
    }
    if (platform::Application::IsRunning())
        platform::Application::Shared().SetIconBadgeNumber(static_cast<int>(store.NewIds().size()));
}

}  // namespace application
