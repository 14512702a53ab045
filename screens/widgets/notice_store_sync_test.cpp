#include "screens/widgets/notice_store_sync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/catalog_texts.h"
#include "appdata/menu_item_list.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"
#include "platform/runloop/thread.h"
#include "platform/ui/application.h"
#include "testsupport/test_files.h"

namespace application {
namespace {

using ::testing::ElementsAreArray;
namespace orlen = kavrin::pova::orlen;
using Ids = std::vector<std::string>;

TEST(MergeNoticeIdsTest, TheListDecidesWhichNoticesAreNewAndWhichAreKept) {
    struct Case {
        const char* what;
        Ids listed, read, fresh;
        Ids readAfter, freshAfter;
    };
    const Case cases[] = {
        {"first listed notices are new", {"a", "b"}, {}, {}, {}, {"a", "b"}},
        {"opened ones stay read", {"a", "b", "c"}, {"b"}, {"a"}, {"b"}, {"a", "c"}},
        {"dropped ones leave both lists wherever they stand",
         {"c"},
         {"a", "x", "c", "b"},
         {"y", "d", "z"},
         {"c"},
         {}},
        {"an id in both lists stays read only", {"a", "b"}, {"a"}, {"b", "a"}, {"a"}, {"b"}},
        {"an empty list empties the store", {}, {"a"}, {"b"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orlen::NoticeStore store;
        store.SetReadIds(c.read);
        store.SetNewIds(c.fresh);
        MergeNoticeIds(c.listed, store);
        EXPECT_THAT(store.ReadIds(), ElementsAreArray(c.readAfter));
        EXPECT_THAT(store.NewIds(), ElementsAreArray(c.freshAfter));
    }
}

class NoticeStoreSyncTest : public testing::ScreenTest {
protected:
    // A notice list in Documents, as the start-up traffic writes it.
    void WriteList(const Ids& ids) {
        orlen::MenuItemList list;
        for (const auto& id : ids) {
            auto item = std::make_shared<orlen::MenuItem>();
            item->SetTitle("公告 " + id);
            item->SetTargetKey(id);
            list.Add(item);
        }
        const auto path = Documents() / std::string(orlen::catalog_texts::files::kNoticeList);
        std::filesystem::create_directories(path.parent_path());
        list.Save(path.string());
    }
    static orlen::NoticeStore& Store() { return orlen::SessionHub::Instance().NoticeStore(); }
};

TEST_F(NoticeStoreSyncTest, TheMergeIsSavedAndCountedOnTheIcon) {
    Service().Script(kavrin::pova::pelcor::commands::kListNotices, halvex::demo::ScriptedReply::Refusal());
    Launch();
    WriteList({"N1", "N2"});
    Advance(61);  // the store rereads its file at most once a minute
    SyncNoticeStore();
    EXPECT_THAT(Store().NewIds(), ElementsAreArray(Ids{"N1", "N2"}));
    EXPECT_EQ(platform::Application::Shared().IconBadgeNumber(), 2);

    Store().ReadIds().push_back("N1");
    Store().NewIds().erase(Store().NewIds().begin());
    Store().Save();
    WriteList({"N1", "N2", "N3"});
    Advance(61);
    SyncNoticeStore();
    EXPECT_THAT(Store().ReadIds(), ElementsAreArray(Ids{"N1"}));
    EXPECT_THAT(Store().NewIds(), ElementsAreArray(Ids{"N2", "N3"}));
    EXPECT_EQ(platform::Application::Shared().IconBadgeNumber(), 2);
    EXPECT_TRUE(std::filesystem::exists(Store().FilePath()));
}

TEST_F(NoticeStoreSyncTest, AnotherThreadHandsTheMergeToTheMainThread) {
    Service().Script(kavrin::pova::pelcor::commands::kListNotices, halvex::demo::ScriptedReply::Refusal());
    Launch();
    WriteList({"N7"});
    Advance(61);
    platform::Thread worker([] { SyncNoticeStore(); }, "worker");
    worker.Start();
    worker.Join();  // serves the hand-off meanwhile
    EXPECT_THAT(Store().NewIds(), ElementsAreArray(Ids{"N7"}));
}

TEST_F(NoticeStoreSyncTest, AnUnreadableListLeavesTheStoreAsItWas) {
    Service().Script(kavrin::pova::pelcor::commands::kListNotices, halvex::demo::ScriptedReply::Refusal());
    Launch();
    const Ids before = Store().NewIds();
    const auto path = Documents() / std::string(orlen::catalog_texts::files::kNoticeList);
    testsupport::WriteFile(path, "<message><tables");
    Advance(61);
    SyncNoticeStore();
    EXPECT_THAT(Store().NewIds(), ElementsAreArray(before));
}

}  // namespace
}  // namespace application
