#pragma once

#include <string>
#include <vector>

namespace kavrin::pova::orlen {
class NoticeStore;
}

namespace application {

// Brings the session's notice store in line with the notice list file (Documents first, then
// the bundle): a notice listed for the first time is new, a notice the list no longer names
// leaves both lists, an id found in both lists stays read only. Then the store is saved and the
// application's icon shows the count of new notices. Runs on the main thread: called from
// another thread it hands itself over and waits. A list file that cannot be read leaves the
// store as it was (diary line).
void SyncNoticeStore();

// The merge itself, of the ids the list names in its order.
void MergeNoticeIds(const std::vector<std::string>& listed, kavrin::pova::orlen::NoticeStore& store);

}  // namespace application
