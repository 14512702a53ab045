/*
 * Runs the session hub against real cache files in the test's Documents folder. Golden files are
 * copied in under the names the caches use, loaded as one subscriber, and then put through
 * clearing, logout, failing saves and damage. The checks look at two sides: what the caches hold
 * in memory, and, where files must survive, a byte snapshot of the folder taken before and after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "appdata/account_test_support.h"
#include "foundation/common/errors.h"

namespace kavrin::pova::orlen {
namespace {

using testing::AccountGolden;
using ::testing::HasSubstr;
using testing::kSubscriberA;
using testing::kSubscriberB;
using testing::ReadFile;
using testing::WriteFile;

class AccountDataHubTest : public testing::AccountDataTest {
protected:
    // Looks the instance up on each call, so it stays correct after SessionHub::Reset has
    // destroyed the previous hub.
    static SessionHub& Hub() { return SessionHub::Instance(); }
    // Every cache of the hub filled from the golden files as subscriber A.
    void LoadEverythingAsA() {
        // The login comes before the loads because a cache file belongs to an owner: the logout
        // test below shows that another subscriber's load comes up empty.
        LogIn(kSubscriberA);
        // The target name is asked from the cache because it can differ from the golden one;
        // points.xml, for instance, is installed as points_cache.xml.
        Install("fee_summary.xml", Hub().FeeInfoModule().FileName());
        Install("points.xml", Hub().IntegralModule().FileName());
        Install("package.xml", Hub().PackageModule().FileName());
        Install("hall_queue.xml", Hub().HallQueueModule().FileName());
        Install("fee_use.xml", Hub().FeeUseModule().FileName());
        Install("my_businesses.xml", Hub().MyBusinessModule().FileName());
        Install("my_sms_businesses.xml", Hub().MySmsBusinessModule().FileName());
        // Bills have one file per key, so the name is spelled out here and has to match the key
        // 202611 selected below.
        Install("bill_202611.xml", "billdet_202611.xml");
        Install("notice_store.xml", Hub().NoticeStore().FileName());
        for (CachedDataModule* module : Modules()) module->Load();
        // The bill registry and the notice store are not in Modules(), so the loop does not reach
        // them and each is filled by its own call.
        Hub().BillDetailRegistry().SetCurrentKey("202611");
        Hub().NoticeStore().Refresh();
    }
    static std::vector<CachedDataModule*> Modules() {
        return {&Hub().FeeInfoModule(),      &Hub().IntegralModule(), &Hub().PackageModule(),
                &Hub().HallQueueModule(),    &Hub().FeeUseModule(),   &Hub().MyBusinessModule(),
                &Hub().MySmsBusinessModule()};
    }
    // Null when the registry has no bill for the key. The raw pointer owns nothing, so it is good
    // only while the registry keeps the module.
    static BillDetailModule* Bill() { return Hub().BillDetailRegistry().GetModule("202611").get(); }
    // The snapshot of every cache file's bytes in Documents.
    std::map<std::string, std::string> Files() const {
        // A map sorts by file name, so two snapshots compare equal whatever order the directory is
        // listed in. A changed byte, a lost file or an extra one makes them differ.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Documents()))
            if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }
};

TEST_F(AccountDataHubTest, TheHubHoldsEveryPart) {
    // The names are written out as literals because they are the names on disk: renaming one would
    // leave existing files unread.
    EXPECT_EQ(Hub().FeeInfoModule().FileName(), "fee_summary.xml");
    EXPECT_EQ(Hub().IntegralModule().FileName(), "points_cache.xml");
    EXPECT_EQ(Hub().PackageModule().FileName(), "tariff_plan.xml");
    EXPECT_EQ(Hub().HallQueueModule().FileName(), "hall_queue_and_visit.xml");
    EXPECT_EQ(Hub().FeeUseModule().FileName(), "fee_use_list.xml");
    EXPECT_EQ(Hub().MyBusinessModule().FileName(), "my_businesses.xml");
    EXPECT_EQ(Hub().MySmsBusinessModule().FileName(), "my_sms_biz.xml");
    EXPECT_EQ(Hub().NoticeStore().FileName(), "notice_ids.xml");
    EXPECT_TRUE(Hub().BillDetailRegistry().Modules().empty());
}

// A cache set on the hub is the one every caller reaches from then on; none is refused.
TEST_F(AccountDataHubTest, ACacheSetOnTheHubReplacesTheOldOne) {
    auto& hub = SessionHub::Instance();
    auto fees = std::make_unique<FeeInfoModule>();
    fees->SetFeeText1("12.50");
    // Taken before the move, since fees is null afterwards; the address then proves that the hub
    // holds this very object and not a copy.
    FeeInfoModule* placed = fees.get();
    hub.SetFeeInfoModule(std::move(fees));
    EXPECT_EQ(&hub.FeeInfoModule(), placed);
    EXPECT_EQ(Hub().FeeInfoModule().FeeText1(), "12.50");
    EXPECT_THROW(hub.SetNoticeStore(nullptr), ArgumentNullException);
    EXPECT_EQ(hub.NoticeStore().FileName(), "notice_ids.xml") << "the store stays";
}

// A memory warning empties the account caches in memory, except fee usage and the notice
// marks; the files stay and the subscriber stays logged in.
TEST_F(AccountDataHubTest, ClearingUserDataEmptiesTheCachesButNotTheirFiles) {
    LoadEverythingAsA();
    // Makes sure a bill was really loaded; otherwise the check for an empty registry below would
    // pass without proving anything.
    ASSERT_NE(Bill(), nullptr);
    const auto files = Files();
    Hub().ClearUserData();

    EXPECT_EQ(Hub().FeeInfoModule().FeeText1(), "");
    EXPECT_EQ(Hub().IntegralModule().IntegralText1(), "");
    EXPECT_EQ(Hub().PackageModule().PackageCount1(), 0);
    // Clearing also puts the kind back to Combined, not just the counts and texts.
    EXPECT_EQ(Hub().PackageModule().PackageKind(), ModuleValueKind::Combined);
    EXPECT_EQ(Hub().HallQueueModule().QueueText2(), "");
    EXPECT_EQ(Hub().MyBusinessModule().Items().Count(), 0);
    EXPECT_EQ(Hub().MySmsBusinessModule().Items().Count(), 0);
    EXPECT_TRUE(Hub().BillDetailRegistry().Modules().empty()) << "a new registry";
    // Fee usage is left out of ClearUserData, so its three loaded items and their owner are still
    // there.
    EXPECT_EQ(Hub().FeeUseModule().Items().Count(), 3);
    EXPECT_EQ(Hub().FeeUseModule().Owner(), kSubscriberA);
    EXPECT_EQ(Hub().NoticeStore().ReadIds(), (std::vector<std::string>{"17", "18"}));
    EXPECT_EQ(Hub().UserNumber(), kSubscriberA);
    EXPECT_EQ(Files(), files);
}

// One subscriber's caches are never shown to the next one on the device, while the notices
// opened before stay marked as read.
TEST_F(AccountDataHubTest, AfterLogoutTheNextSubscriberSeesNoneOfTheCaches) {
    LoadEverythingAsA();
    // Logout writes the login information file as well, so this test makes no comparison of folder
    // snapshots.
    Hub().Logout();
    EXPECT_EQ(Hub().FeeInfoModule().FeeText1(), "");
    EXPECT_EQ(Hub().NoticeStore().ReadIds(), (std::vector<std::string>{"17", "18"}));

    LogIn(kSubscriberB);
    // Subscriber A's files are still on disk, since logout empties memory only. Each load
    // therefore meets a file of another owner and has to end with no owner and no data.
    for (CachedDataModule* module : Modules()) {
        module->Load();
        EXPECT_EQ(module->Owner(), "") << module->FileName();
    }
    EXPECT_EQ(Hub().FeeInfoModule().FeeText1(), "");
    EXPECT_EQ(Hub().IntegralModule().IntegralText1(), "");
    EXPECT_EQ(Hub().PackageModule().PackageText1(), "");
    EXPECT_EQ(Hub().HallQueueModule().QueueText1(), "");
    // This cache still held A's items after the logout, so here it is the load as B that emptied
    // it.
    EXPECT_EQ(Hub().FeeUseModule().Items().Count(), 0);
    EXPECT_EQ(Hub().MyBusinessModule().Items().Count(), 0);
    EXPECT_EQ(Hub().MySmsBusinessModule().Items().Count(), 0);
    EXPECT_EQ(Bill(), nullptr);

    // The fee usage was not cleared at logout; once B's screen saves it, A's file goes.
    auto& fees = Hub().FeeUseModule();
    // The load above left the owner empty, so A is put back by hand to get a list whose owner is
    // not the logged-in subscriber. Saving it removes the file instead of writing one.
    fees.SetOwner(kSubscriberA);
    fees.Save();
    EXPECT_FALSE(std::filesystem::exists(CacheFile(fees.FileName())));
}

// A save that fails on the way leaves the previous file whole and no temporary file beside it.
TEST_F(AccountDataHubTest, AFailedSaveKeepsThePreviousFile) {
    LoadEverythingAsA();
    const auto files = Files();
    auto& fee = Hub().FeeInfoModule();
    fee.SetFeeText2(std::string("bad \x01 text"));  // no XML document can carry it
    EXPECT_ANY_THROW(fee.Save());
    auto& sms = Hub().MySmsBusinessModule();
    // The bad character sits in a list item this time, so the failure arises deeper in the
    // document than with the fee text.
    sms.Items().GetItem(1)->SetItemText4(std::string("\x02"));
    EXPECT_ANY_THROW(sms.Save());
    BillDetailModule* bill = Bill();
    ASSERT_NE(bill, nullptr);
    // A cleared bill refuses to be saved, which gives a third failure that needs no invalid
    // character.
    bill->Clear();
    EXPECT_ANY_THROW(bill->Save());
    // One comparison covers both promises: old contents unchanged, and no temporary file left in
    // the folder.
    EXPECT_EQ(Files(), files);
}

// A damaged cache file loads as an empty cache with an error line; nothing reaches the screen.
TEST_F(AccountDataHubTest, CorruptOrTruncatedCacheFilesLoadAsEmptyCaches) {
    LogIn(kSubscriberA);
    struct Cache {
        const char* golden;
        std::string fileName;
        // A function and not a stored value, because the hub is rebuilt for every round and the
        // cache must be looked up after its load.
        std::function<bool()> empty;
    };
    const std::vector<Cache> caches = {
        {"fee_summary.xml", "fee_summary.xml", [] { return Hub().FeeInfoModule().FeeText1().empty(); }},
        {"points.xml", "points_cache.xml", [] { return Hub().IntegralModule().IntegralText1().empty(); }},
        {"package.xml", "tariff_plan.xml", [] { return Hub().PackageModule().PackageText1().empty(); }},
        {"hall_queue.xml", "hall_queue_and_visit.xml",
         [] { return Hub().HallQueueModule().QueueText1().empty(); }},
        {"fee_use.xml", "fee_use_list.xml", [] { return Hub().FeeUseModule().Items().Count() == 0; }},
        {"my_businesses.xml", "my_businesses.xml",
         [] { return Hub().MyBusinessModule().Items().Count() == 0; }},
        {"my_sms_businesses.xml", "my_sms_biz.xml",
         [] { return Hub().MySmsBusinessModule().Items().Count() == 0; }},
    };
    for (const Cache& cache : caches) {
        const std::string golden = ReadFile(AccountGolden(cache.golden));
        // Six damages for each of seven caches make 42 rounds. The truncation multiplies before
        // dividing, so a 900-byte file keeps 600 bytes. The second entry needs a golden file with
        // a second table: without one, find returns npos and substr yields the whole, undamaged
        // text. The zero bytes use the count constructor because a literal would end at its first
        // null.
        const std::vector<std::pair<const char*, std::string>> damages = {
            {"truncated", golden.substr(0, golden.size() * 2 / 3)},
            {"cut after the first table", golden.substr(0, golden.find("<table position=\"2\">"))},
            {"zero bytes", std::string(64, '\0')},
            {"not XML", "holder=13900000001"},
            {"another root", "<settings><holder>13900000001</holder></settings>"},
            {"empty", ""},
        };
        for (const auto& [damage, text] : damages) {
            SCOPED_TRACE(std::string(cache.golden) + ", " + damage);
            // A new hub per round means that nothing left by the previous damage can influence the
            // result.
            SessionHub::Reset();
            WriteFile(CacheFile(cache.fileName), text);
            // Created anew in each round, so the message checked below must come from this round's
            // load.
            platform::ConsoleCapture console;
            for (CachedDataModule* module : Modules()) {
                // Only the cache under test is loaded. Should no name match, nothing would be
                // loaded and the console check would fail, so a wrong table entry cannot pass
                // unnoticed.
                if (module->FileName() == cache.fileName) {
                    EXPECT_NO_THROW(module->Load());
                }
            }
            EXPECT_TRUE(cache.empty());
            EXPECT_THAT(console.Text(), HasSubstr("cached data unreadable"));
        }
    }

    Install("bill_202611.xml", "billdet_202611.xml");
    const std::string bill = ReadFile(CacheFile("billdet_202611.xml"));
    WriteFile(CacheFile("billdet_202611.xml"), bill.substr(0, bill.size() / 2));
    platform::ConsoleCapture console;
    // Selecting the key is what makes the registry read the bill file, here cut to half its
    // length. The error line appears and no module is kept for the key.
    Hub().BillDetailRegistry().SetCurrentKey("202611");
    EXPECT_EQ(Bill(), nullptr);
    EXPECT_THAT(console.Text(), HasSubstr("cached data unreadable"));
}

}  // namespace
}  // namespace kavrin::pova::orlen
