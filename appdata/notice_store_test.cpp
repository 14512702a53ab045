/*
 * Checks how the notice store saves its two lists, reads them back and decides when to reread. The
 * file on disk comes either from Save or from WriteStore, which builds one without a store;
 * Refresh then loads it into a new store, or into the same one after the harness clock has moved.
 * A new store reads the file on its first Refresh, so only the tests of later rereads need
 * Advance.
 */
#include "appdata/notice_store.h"

#include <gtest/gtest.h>

#include "appdata/account_test_support.h"

namespace kavrin::pova::orlen {
namespace {

using testing::AccountGolden;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::WriteFile;
using Ids = std::vector<std::string>;

class NoticeStoreTest : public testing::AccountDataTest {
protected:
    std::filesystem::path StoreFile() const { return CacheFile("notice_ids.xml"); }
    // Puts a file on disk without going through a store, with the two comma-joined fields that
    // ReadLists looks for.
    void WriteStore(const std::string& read, const std::string& unread) const {
        net::NetXmlMessage message;
        message.AddField("read", read);
        message.AddField("unread", unread);
        WriteFile(StoreFile(), message.ToString());
    }
    void Advance(double seconds) { harness_.Advance(seconds); }
};

TEST_F(NoticeStoreTest, RoundTripOfTheGoldenFile) {
    NoticeStore store;
    store.SetReadIds({"17", "18"});
    store.Save();
    // Compared as whole text: a format change made in writer and reader alike would pass the
    // reread below but fails here.
    EXPECT_EQ(ReadFile(StoreFile()), ReadFile(AccountGolden("notice_store.xml")));

    NoticeStore reread;
    reread.Refresh();
    EXPECT_EQ(reread.ReadIds(), (Ids{"17", "18"}));
    EXPECT_EQ(reread.NewIds(), Ids{});
}

TEST_F(NoticeStoreTest, EmptyIdentifiersAreDroppedAndLeaveNoTrailingCommas) {
    NoticeStore store;
    store.SetReadIds({"", "5", "", "6", "", ""});
    store.SetNewIds({"", ""});
    store.Save();
    net::NetXmlMessage file;
    file.FromFile(StoreFile().string());
    // Only the commas after the last filled identifier go; the empty ones before 5 and 6 keep
    // theirs.
    EXPECT_EQ(file.GetField("read"), ",5,,6");
    EXPECT_EQ(file.GetField("unread"), "");
    EXPECT_EQ(file.GetTable(0).ColumnCount(), 2) << "no owner field";

    NoticeStore reread;
    reread.Refresh();
    // The text ,5,,6 splits into four parts, and the two empty ones are dropped.
    EXPECT_EQ(reread.ReadIds(), (Ids{"5", "6"}));
    EXPECT_EQ(reread.NewIds(), Ids{});
}

TEST_F(NoticeStoreTest, ReadingAppendsToWhatTheListsHold) {
    NoticeStore store;
    store.SetReadIds({"1"});
    store.SetNewIds({"9"});
    net::NetXmlMessage message;
    message.AddField("read", "1,2");
    message.AddField("unread", "3");
    const auto parsed = store.ReadLists(message.ToString());
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->GetField("unread"), "3");
    // Duplicates stay: the list held 1 and the text adds 1,2, so 1 stands twice.
    EXPECT_EQ(store.ReadIds(), (Ids{"1", "1", "2"}));
    EXPECT_EQ(store.NewIds(), (Ids{"9", "3"}));
    store.ClearLists();
    EXPECT_TRUE(store.ReadIds().empty() && store.NewIds().empty());
}

// The file is reread at most once a minute; in between the lists stay as the screens left them.
TEST_F(NoticeStoreTest, RefreshRereadsOnlyAfterSixtySeconds) {
    WriteStore("1", "2,3");
    NoticeStore store;
    store.Refresh();
    EXPECT_EQ(store.NewIds(), (Ids{"2", "3"}));
    const DateTime firstReread = store.NextReload();

    // The screen opens notice 2 but the change is not saved; the file changes behind it.
    store.NewIds().erase(store.NewIds().begin());
    store.ReadIds().push_back("2");
    // The file now differs from memory in both lists, so the checks below tell which of the two
    // was used.
    WriteStore("1,2,3", "");
    Advance(59.0);
    store.Refresh();
    EXPECT_EQ(store.ReadIds(), (Ids{"1", "2"}));
    EXPECT_EQ(store.NewIds(), (Ids{"3"}));
    EXPECT_EQ(store.NextReload(), firstReread);

    // 59 + 1 = 60 seconds since the first reread: the limit itself already counts as due.
    Advance(1.0);
    store.Refresh();
    EXPECT_EQ(store.ReadIds(), (Ids{"1", "2", "3"})) << "60 seconds on: the file again";
    EXPECT_EQ(store.NewIds(), Ids{});
    EXPECT_GT(store.NextReload(), firstReread);

    // A missing file means no marks rather than an error, hence no diary line.
    std::filesystem::remove(StoreFile());
    Advance(120.0);
    store.Refresh();
    EXPECT_TRUE(store.ReadIds().empty()) << "no file: both lists empty";
    EXPECT_TRUE(store.NewIds().empty());
    EXPECT_THAT(Console(), ::testing::Not(HasSubstr("unreadable")));
}

// An unreadable file leaves the lists empty (both fields are read before anything is
// appended), with a diary line; the window still starts, and nothing reaches the caller.
TEST_F(NoticeStoreTest, UnreadableFilesGiveEmptyListsAndALoggedError) {
    const std::string good = [] {
        net::NetXmlMessage message;
        message.AddField("read", "1,2");
        message.AddField("unread", "3");
        return message.ToString();
    }();
    net::NetXmlMessage onlyRead;
    onlyRead.AddField("read", "1,2");
    // The binary text needs its length spelled out, since its zero byte would otherwise end it: 3
    // + 9 + 1 + 2 = 15 bytes.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not XML", "read=1,2\nunread=3\n"},
        {"empty", ""},
        {"without the new list", onlyRead.ToString()},
        {"binary", std::string("\xEF\xBB\xBF<message>\0\xFF\xFE", 15)},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        // A new capture for each case, so that one file's diary line cannot satisfy the check of
        // the next.
        platform::ConsoleCapture console;
        WriteFile(StoreFile(), text);
        NoticeStore store;
        // Must be gone afterwards: the marks held before are dropped even though the read fails.
        store.SetReadIds({"old"});
        EXPECT_NO_THROW(store.Refresh());
        EXPECT_TRUE(store.ReadIds().empty());
        EXPECT_TRUE(store.NewIds().empty());
        EXPECT_THAT(console.Text(), HasSubstr("notice marks unreadable"));
        EXPECT_GT(store.NextReload(), DateTime::MinValue());
    }
}

TEST_F(NoticeStoreTest, SaveErrorsReachTheCaller) {
    std::filesystem::create_directories(StoreFile());  // a folder where the file should be
    NoticeStore store;
    store.SetNewIds({"4"});
    EXPECT_ANY_THROW(store.Save());
}

}  // namespace
}  // namespace kavrin::pova::orlen
