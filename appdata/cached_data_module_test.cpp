/*
 * Tests the cache base class through a small module with one field and one list, using real files
 * in a test folder. Most tests log a subscriber in, save or write a file, and load it into a fresh
 * module to see what remains.
 */
#include "appdata/cached_data_module.h"

#include <gtest/gtest.h>

#include "appdata/appdata_test_support.h"
#include "appdata/session_hub.h"
#include "foundation/common/errors.h"

namespace kavrin::pova::orlen {
namespace {

using testing::WriteFile;

// A cache of a balance and a list of call lines, as the account modules keep them. Clear
// keeps the owner.
class BalanceModule : public CachedDataModule {
public:
    BalanceModule() { SetFileName("balance.xml"); }
    void Clear() override {
        balance.clear();
        lines.clear();
    }
    // Rows are appended to the list, so each test loads into a new module.
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override {
        auto message = std::make_unique<net::NetXmlMessage>();
        message->FromText(text);
        balance = message->TryGetField("balance", "");
        for (int row = 1; row <= message->GetListRowCount(); ++row)
            lines.push_back(message->TryGetListValue(row, "line", ""));
        return message;
    }
    // List rows count from 1, so lines[0] goes to row 1.
    void Write(net::NetXmlMessage& message) override {
        message.AddField("balance", balance);
        message.AddListColumn("line");
        for (std::size_t i = 0; i < lines.size(); ++i)
            message.SetListValue(static_cast<int>(i) + 1, "line", lines[i]);
    }
    std::string balance;
    std::vector<std::string> lines;
};

// The session is shared by the whole process, so it is reset before and after each test to keep a
// login from leaking into the next.
class CachedDataModuleTest : public testing::AppDataTest {
protected:
    CachedDataModuleTest() { SessionHub::Reset(); }
    ~CachedDataModuleTest() override { SessionHub::Reset(); }
    std::filesystem::path File() const { return Documents() / "balance.xml"; }
    static void LogIn(std::string number) { SessionHub::Instance().SetUserNumber(std::move(number)); }

    // The login must come before Save: an owner other than the current subscriber would make Save
    // delete the file.
    BalanceModule SavedBy(const std::string& number) {
        LogIn(number);
        BalanceModule module;
        module.balance = "12.50";
        module.lines = {"a", "b"};
        module.SetOwner(number);
        module.Save();
        return module;
    }
};

TEST_F(CachedDataModuleTest, OneSubscribersCacheIsNeverShownToAnother) {
    SavedBy("13900000001");
    ASSERT_TRUE(std::filesystem::exists(File()));

    BalanceModule same;
    same.Load();
    EXPECT_EQ(same.balance, "12.50");
    EXPECT_EQ(same.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(same.Owner(), "13900000001");

    // Load has parsed the first subscriber's values by the time it compares the owners, so the
    // empty fields show that Clear ran.
    LogIn("13900000002");
    BalanceModule other;
    other.Load();
    EXPECT_EQ(other.balance, "");
    EXPECT_TRUE(other.lines.empty());

    // Load does not delete another subscriber's file, so the same file is still there for this
    // third case.
    LogIn("");
    BalanceModule nobody;
    nobody.Load();
    EXPECT_EQ(nobody.balance, "") << "logged out is not the owner either";
}

TEST_F(CachedDataModuleTest, SaveWritesFieldsThenOwnerOrDeletesForAFormerSubscriber) {
    BalanceModule module = SavedBy("13900000001");
    net::NetXmlMessage file;
    file.FromFile(File().string());
    // Two columns in this order show that Write ran before the owner was added.
    ASSERT_EQ(file.GetTable(0).ColumnCount(), 2);
    EXPECT_EQ(file.GetTable(0).GetColumnName(0), "balance");
    EXPECT_EQ(file.GetTable(0).GetColumnName(1), "holder");
    EXPECT_EQ(file.TryGetField("holder", ""), "13900000001");
    EXPECT_EQ(file.GetListRowCount(), 2);

    // After the logout the module's owner no longer matches, so the first Save deletes the file
    // and the second finds none.
    SessionHub::Instance().Logout();
    module.Save();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_NO_THROW(module.Save()) << "nothing to delete is no error";
}

TEST_F(CachedDataModuleTest, LoadWithoutFileOrOwnerKeepsWhatWasRead) {
    LogIn("13900000001");
    BalanceModule empty;
    empty.Load();
    EXPECT_EQ(empty.balance, "");

    // The missing owner raises an error before the owners are compared, so Clear is not reached
    // and 3.00 stays. The console text shows that this path was taken.
    net::NetXmlMessage ownerless;
    ownerless.AddField("balance", "3.00");
    std::filesystem::create_directories(Documents());
    ownerless.SaveToFile(File().string());
    BalanceModule module;
    module.Load();
    EXPECT_EQ(module.balance, "3.00") << "what Parse read stays";
    EXPECT_NE(harness_.Console().find("cached data unreadable"), std::string::npos);

    // The tags are never closed; the error must end inside Load.
    WriteFile(File(), "\xEF\xBB\xBF<message><broken");
    BalanceModule damaged;
    EXPECT_NO_THROW(damaged.Load());
}

// Save passes the refusal on to its caller, while Load builds the path inside its try block and
// only reports it. The owner matches the login, so the name alone is at fault.
TEST_F(CachedDataModuleTest, AFileNameMustBeOnePlainName) {
    LogIn("13900000001");
    for (const char* name : {"../balance.xml", "sub/balance.xml", "/tmp/balance.xml", "..", ""}) {
        BalanceModule module;
        module.SetFileName(name);
        module.SetOwner("13900000001");
        EXPECT_THROW(module.Save(), IOException) << name;
        EXPECT_NO_THROW(module.Load()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Home() / "balance.xml"));
}

}  // namespace
}  // namespace kavrin::pova::orlen
