#pragma once

#include <string>

#include "screens/info/texts.h"
#include "screens/widgets/notice_store_sync.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The notices (still a placeholder).
class NoticeListView : public PlaceholderScreen {
public:
    NoticeListView() : PlaceholderScreen(std::string(info_texts::kNoticeListTitle)) {}
    // Merges the notice list file into the session's notice store (see SyncNoticeStore of the
    // widgets): the start-up traffic and the home menu call it.
    static void SyncNoticeStore() { application::SyncNoticeStore(); }
};

}  // namespace application
