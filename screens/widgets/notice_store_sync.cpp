#include "screens/widgets/notice_store_sync.h"

#include <exception>
#include <string_view>
#include <unordered_map>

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

// Every return to the home menu merges: with tens of thousands of notices, looking each id up in
// the lists themselves would hold the main thread for minutes. One look-up table of the listed
// ids instead, with what the store knows of each (its keys view the listed texts, which stay put).
void MergeNoticeIds(const std::vector<std::string>& listed, orlen::NoticeStore& store) {
    enum : unsigned char { kRead = 1, kNew = 2 };
    std::unordered_map<std::string_view, unsigned char> known;
    known.reserve(listed.size());
    for (const auto& id : listed) known.emplace(id, 0);
    auto& read = store.ReadIds();
    auto& fresh = store.NewIds();
    auto mark = [&](const std::vector<std::string>& ids, unsigned char flag) {
        for (const auto& id : ids) {
            if (const auto found = known.find(id); found != known.end()) found->second |= flag;
        }
    };
    mark(read, kRead);
    mark(fresh, kNew);
    for (const auto& id : listed) {
        unsigned char& state = known.find(id)->second;
        if (state == 0) fresh.push_back(id);
        state |= kNew;
    }
    std::erase_if(read, [&](const std::string& id) { return !known.contains(id); });
    // Each entry is judged on its own, so one pass keeps what the walk from the last entry to
    // the first keeps, in the same order.
    std::erase_if(fresh, [&](const std::string& id) {
        const auto found = known.find(id);
        return found == known.end() || (found->second & kRead) != 0;
    });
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
