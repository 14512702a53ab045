/*
 * Tests how a list of notice ids is merged into the read and new ids of a notice store. The first
 * two tests call MergeNoticeIds on a local store, with small tables and then with a very large
 * one. The fixture tests write a list file, move the clock past the store's reread limit and call
 * SyncNoticeStore, then check the shared store of the session hub. They also cover the icon badge,
 * a call from a worker thread and a list that cannot be read.
 */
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
        // The inputs: the ids the list names, then the store's read and new ids before the merge.
        Ids listed, read, fresh;
        Ids readAfter, freshAfter;
    };
    // In the second row the list names a, b and c, with b read and a new. So b stays read, a stays
    // new, and c, unknown to the store, joins the new ids after a.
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
        {"an id listed twice is new once", {"a", "b", "a"}, {}, {}, {}, {"a", "b"}},
        {"a stored id twice stays twice", {"a"}, {}, {"a", "a"}, {}, {"a", "a"}},
    };
    for (const Case& c : cases) {
        // All rows share the same two assertions, so the trace is what names the failing row.
        SCOPED_TRACE(c.what);
        orlen::NoticeStore store;
        store.SetReadIds(c.read);
        store.SetNewIds(c.fresh);
        MergeNoticeIds(c.listed, store);
        EXPECT_THAT(store.ReadIds(), ElementsAreArray(c.readAfter));
        EXPECT_THAT(store.NewIds(), ElementsAreArray(c.freshAfter));
    }
}

// A store of an old client with a hundred thousand notices. Each list keeps its own order (the
// read ids are stored backwards here), the dropped ids go from wherever they stand, and the
// new ids follow in the order the list names them.
TEST(MergeNoticeIdsTest, AHundredThousandNoticesMergeInOrder) {
    // The remainder of i by 3 sets each id's part: 0 is already read (33,334 ids), 1 is already
    // new (33,333) and 2 is known only to the list (33,333).
    constexpr int kListed = 100'000;
    auto id = [](int i) { return "N" + std::to_string(i); };
    Ids listed, read, fresh, readAfter, freshAfter, added;
    for (int i = 0; i < kListed; ++i) listed.push_back(id(i));
    for (int i = kListed - 1; i >= 0; --i) {
        if (i % 3 != 0) continue;
        read.push_back(id(i));
        readAfter.push_back(id(i));
        // These ids are missing from the list and stand between ids that stay, so the merge must
        // remove them without disturbing the order of the rest.
        if (i % 300 == 0) read.push_back("gone" + std::to_string(i));
    }
    for (int i = 0; i < kListed; ++i) {
        if (i % 3 == 1) {
            fresh.push_back(id(i));
            freshAfter.push_back(id(i));
        } else if (i % 3 == 2) {
            added.push_back(id(i));
        } else if (i % 600 == 0) {
            fresh.push_back(id(i));  // read as well: it stays read only
            fresh.push_back("dropped" + std::to_string(i));
        }
    }
    // The kept new ids come first and the added ones after them, although in the list the two
    // kinds alternate.
    freshAfter.insert(freshAfter.end(), added.begin(), added.end());

    orlen::NoticeStore store;
    store.SetReadIds(std::move(read));
    store.SetNewIds(std::move(fresh));
    MergeNoticeIds(listed, store);
    // A plain comparison keeps a failure from printing up to a hundred thousand ids.
    EXPECT_TRUE(store.ReadIds() == readAfter);
    EXPECT_TRUE(store.NewIds() == freshAfter);
    // Every listed id ends up in exactly one of the two lists, so the sizes add up to the length
    // of the list.
    EXPECT_EQ(store.ReadIds().size() + store.NewIds().size(), static_cast<std::size_t>(kListed));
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
    // Returned by reference, so a test's edits reach the shared store itself.
    static orlen::NoticeStore& Store() { return orlen::SessionHub::Instance().NoticeStore(); }
};

TEST_F(NoticeStoreSyncTest, TheMergeIsSavedAndCountedOnTheIcon) {
    // The service refuses the notice list command, so the ids expected below come from the file
    // the test writes. It is scripted before Launch because start-up traffic may already ask for
    // the list.
    Service().Script(kavrin::pova::pelcor::commands::kListNotices, halvex::demo::ScriptedReply::Refusal());
    Launch();
    WriteList({"N1", "N2"});
    Advance(61);  // the store rereads its file at most once a minute
    SyncNoticeStore();
    EXPECT_THAT(Store().NewIds(), ElementsAreArray(Ids{"N1", "N2"}));
    EXPECT_EQ(platform::Application::Shared().IconBadgeNumber(), 2);

    // Moves N1 from new to read by hand and saves, so that a reread of the store's file after the
    // clock moves on still finds it read.
    Store().ReadIds().push_back("N1");
    Store().NewIds().erase(Store().NewIds().begin());
    Store().Save();
    WriteList({"N1", "N2", "N3"});
    Advance(61);
    SyncNoticeStore();
    EXPECT_THAT(Store().ReadIds(), ElementsAreArray(Ids{"N1"}));
    EXPECT_THAT(Store().NewIds(), ElementsAreArray(Ids{"N2", "N3"}));
    // The list now has three notices, but the badge counts only the two new ones, N2 and N3.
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
    // Taken after Launch, so whatever start-up put into the store counts as its state before the
    // sync.
    const Ids before = Store().NewIds();
    const auto path = Documents() / std::string(orlen::catalog_texts::files::kNoticeList);
    // The tags are never closed, so the file exists but is not well-formed XML.
    testsupport::WriteFile(path, "<message><tables");
    Advance(61);
    SyncNoticeStore();
    EXPECT_THAT(Store().NewIds(), ElementsAreArray(before));
}

}  // namespace
}  // namespace application
