/*
 * Runs the bill cache against files in a temporary home, with one of two subscribers logged in.
 * Golden files stand for bills cached earlier, and StoreReply plays the part of the bill screen by
 * registering and saving a new module. A second registry is used wherever a test must see the file
 * read, because a registry answers from its table once it holds a module. The remaining tests
 * cover refused keys, saving without lines and copying reply items.
 */
#include "appdata/bill_detail_cache.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "appdata/account_test_support.h"
#include "foundation/common/errors.h"
#include "protocol/pelcor_list_responses.h"

namespace kavrin::pova::orlen {
namespace {

using testing::AccountGolden;
using ::testing::HasSubstr;
using testing::kSubscriberA;
using testing::kSubscriberB;
using testing::ReadFile;
using testing::WriteFile;

class BillDetailCacheTest : public testing::AccountDataTest {
protected:
    static std::string BillFile(const std::string& key) { return "billdet_" + key + ".xml"; }

    // What the bill screen does after a successful reply it has no module for.
    static BillDetailModule& StoreReply(BillDetailRegistry& registry, const std::string& key, double total) {
        const std::string user = SessionHub::Instance().UserNumber();
        auto made = std::make_unique<BillDetailModule>(key);
        BillDetailModule& module = *made;
        // Ownership moves to the registry before the module is filled; the reference stays valid
        // because the object itself does not move.
        registry.Add(key, std::move(made));
        module.Items()->SetOwner(user);
        module.Items()->SetBillKey(key);
        module.Items()->SetTotal(total);
        // The empty first text makes this a line of kind 1.
        module.Items()->AddItem("月基本费", "套餐", total, "");
        // The list's owner is not among the fields it writes, so the module needs the owner as
        // well for the file to be accepted on a later load.
        module.SetOwner(user);
        module.Save();
        return module;
    }

    static BillDetailModule* Get(BillDetailRegistry& registry, const std::string& key) {
        // The key is set first because a miss makes the registry load its current key, not the one
        // passed in. The raw pointer returned lives as long as the registry or another holder
        // keeps the module.
        registry.SetCurrentKey(key);
        return registry.GetModule(key).get();
    }
};

TEST_F(BillDetailCacheTest, RoundTripThroughTheRegistry) {
    LogIn(kSubscriberA);
    Install("bill_202611.xml", BillFile("202611"));
    BillDetailRegistry registry;
    BillDetailModule* module = Get(registry, "202611");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Key(), "202611");
    EXPECT_EQ(module->Owner(), kSubscriberA);
    const BillDetailItemList& lines = *module->Items();
    EXPECT_EQ(lines.Owner(), kSubscriberA);
    EXPECT_EQ(lines.BillKey(), "202611");
    EXPECT_DOUBLE_EQ(lines.Total(), 128.4);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.GetItem(0)->ItemText2(), "月基本费");
    EXPECT_EQ(lines.GetItem(0)->ItemText3(), "套餐");
    EXPECT_DOUBLE_EQ(lines.GetItem(0)->Amount(), 58.0);
    EXPECT_EQ(lines.GetItem(0)->Kind(), 1);
    EXPECT_EQ(lines.GetItem(1)->ItemText1(), "语音");
    EXPECT_EQ(lines.GetItem(1)->Kind(), 2);
    EXPECT_DOUBLE_EQ(lines.GetItem(2)->Amount(), 23.6);
    // An index past the last of the three lines answers null and does not raise.
    EXPECT_EQ(lines.GetItem(3), nullptr);

    // With the installed file gone, the comparison below can only pass if Save wrote a new one,
    // identical to the golden text.
    std::filesystem::remove(CacheFile(BillFile("202611")));
    module->Save();
    EXPECT_EQ(ReadFile(CacheFile(BillFile("202611"))), ReadFile(AccountGolden("bill_202611.xml")));
}

TEST_F(BillDetailCacheTest, TheLinesFirstTextDecidesItsKindWhateverTheFileSays) {
    LogIn(kSubscriberA);
    // The stored kinds swapped: 2 for the line without a first text, 1 for the others.
    std::string golden = ReadFile(AccountGolden("bill_202611.xml"));
    auto replaceAll = [&golden](const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text, so a replacement is never searched again.
        for (std::size_t at = golden.find(from); at != std::string::npos;
             at = golden.find(from, at + to.size()))
            golden.replace(at, from.size(), to);
    };
    // The swap goes through "#": changing 1 to 2 directly would make the old and new 2 cells
    // impossible to tell apart.
    replaceAll("<cell>1</cell>", "<cell>#</cell>");
    replaceAll("<cell>2</cell>", "<cell>1</cell>");
    replaceAll("<cell>#</cell>", "<cell>2</cell>");
    WriteFile(CacheFile(BillFile("202611")), golden);
    BillDetailRegistry registry;
    BillDetailModule* module = Get(registry, "202611");
    ASSERT_NE(module, nullptr);
    // The file now says 2, 1, 1 for the three lines, yet the texts still give 1, 2, 2.
    EXPECT_EQ(module->Items()->GetItem(0)->Kind(), 1);
    EXPECT_EQ(module->Items()->GetItem(1)->Kind(), 2);
    EXPECT_EQ(module->Items()->GetItem(2)->Kind(), 2);

    BillDetailItemList list;
    list.AddItem("a", "b", 1.0, "");
    list.AddItem("a", "b", 1.0, "x");
    EXPECT_EQ(list.GetItem(0)->Kind(), 1);
    EXPECT_EQ(list.GetItem(1)->Kind(), 2);
    EXPECT_EQ(list.GetItem(1)->ItemText1(), "x");
}

// Only a bill with lines of the logged-in subscriber and a total is kept; otherwise the screen
// queries again.
TEST_F(BillDetailCacheTest, BillsThatAreNotRegistered) {
    LogIn(kSubscriberA);
    BillDetailRegistry registry;
    EXPECT_EQ(Get(registry, "202610"), nullptr) << "no file";

    // The zero-total bill is saved to disk but also sits in this registry's table, so a fresh
    // registry is needed to see the file being turned down.
    StoreReply(registry, "202609", 0.0);
    BillDetailRegistry fresh;
    EXPECT_EQ(Get(fresh, "202609"), nullptr) << "a zero total";

    LogIn(kSubscriberB);
    // The golden bill belongs to subscriber A, while B is now logged in.
    Install("bill_202611.xml", BillFile("202611"));
    EXPECT_EQ(Get(fresh, "202611"), nullptr) << "another subscriber's bill";
    EXPECT_TRUE(fresh.Modules().empty());

    // Loading the module directly shows the state the registry discards: no list and no owner.
    BillDetailModule refused("202611");
    refused.Load();
    EXPECT_EQ(refused.Items(), nullptr);
    EXPECT_EQ(refused.Owner(), "");
}

TEST_F(BillDetailCacheTest, AReplyStoredByTheScreenIsFoundAgainAndKeptInTheTable) {
    LogIn(kSubscriberA);
    BillDetailRegistry registry;
    // The lookup must miss and leave the table without this key, or Add inside StoreReply would
    // raise.
    ASSERT_EQ(Get(registry, "202612"), nullptr);
    BillDetailModule& stored = StoreReply(registry, "202612", 66.6);
    EXPECT_EQ(Get(registry, "202612"), &stored);

    // A registry with an empty table has to go to the file the first one saved.
    BillDetailRegistry next;
    BillDetailModule* loaded = Get(next, "202612");
    ASSERT_NE(loaded, nullptr);
    EXPECT_DOUBLE_EQ(loaded->Items()->Total(), 66.6);
    EXPECT_EQ(loaded->Items()->GetItem(0)->ItemText2(), "月基本费");

    // Once in the table the module is answered without reading its file again.
    std::filesystem::remove(CacheFile(BillFile("202612")));
    EXPECT_EQ(Get(next, "202612"), loaded);

    EXPECT_THROW(next.Add("202612", std::make_unique<BillDetailModule>("202612")), ArgumentException);
    // The refused second module leaves the table with its single entry.
    EXPECT_EQ(next.Modules().size(), 1u);
}

TEST_F(BillDetailCacheTest, ClearDropsTheLinesAndSavingWithoutLinesRaises) {
    LogIn(kSubscriberA);
    BillDetailModule module("202611");
    module.SetOwner(kSubscriberA);
    module.Clear();
    EXPECT_EQ(module.Items(), nullptr);
    EXPECT_EQ(module.Owner(), kSubscriberA);
    // The owner is set, so the missing list is what stops the save; the next check shows that no
    // file was left behind.
    EXPECT_THROW(module.Save(), InvalidOperationException);
    EXPECT_FALSE(std::filesystem::exists(CacheFile(BillFile("202611"))));
}

// A bill key becomes part of a file name: anything but one plain name is refused and logged,
// and nothing is read or written outside Documents.
TEST_F(BillDetailCacheTest, KeysThatAreNotOnePlainFileNameAreRefused) {
    LogIn(kSubscriberA);
    // What the key ".." would name with the prefix and suffix: a file it must not read.
    Install("bill_202611.xml", BillFile(".."));
    // The last key is built with an explicit length to keep its embedded null character; from the
    // plain literal it would be just "a", an ordinary name.
    const std::vector<std::string> keys = {
        "../x", "..", ".", "", "sub/x", "a\\b", "/tmp/billdet", std::string("a\0b", 3)};
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // A new registry for each key means an empty table says something about that key alone.
        BillDetailRegistry registry;
        EXPECT_EQ(Get(registry, key), nullptr);
        EXPECT_TRUE(registry.Modules().empty());

        BillDetailModule module(key);
        EXPECT_EQ(module.FileName(), "");
        // Owner, list and total are all present, so the save can fail only for want of a file
        // name, which raises IOException and not the error for a missing list.
        module.SetOwner(kSubscriberA);
        module.Items()->SetTotal(1.0);
        EXPECT_THROW(module.Save(), IOException);
        EXPECT_NO_THROW(module.Load());
        // Loading without a file name leaves the empty list the module was made with.
        EXPECT_EQ(module.Items()->Count(), 0);
    }
    EXPECT_THAT(Console(), HasSubstr("bill key refused"));
    // Walks the whole home, not just Documents, to catch a cache file written elsewhere under it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Home())) {
        const std::string name = entry.path().filename().string();
        // Finding the prefix at position 0 means the name starts with it. The one such file
        // allowed is billdet_...xml, installed above for the key "..".
        if (name.rfind("billdet_", 0) == 0) {
            EXPECT_EQ(entry.path(), CacheFile(BillFile(".."))) << "written: " << entry.path();
        }
    }
}

TEST_F(BillDetailCacheTest, ReplyItemsCopyFieldForField) {
    pelcor::PelcorBillDetailItem line;
    line.SetKind(1);
    line.SetItemText1("t1");
    line.SetItemText2("t2");
    line.SetItemText3("t3");
    line.SetAmount(9.5);
    const BillDetailItem copy = BillDetailItem::From(line);
    // The line has a first text, for which AddItem would give kind 2; From keeps the 1 it was
    // handed.
    EXPECT_EQ(copy.Kind(), 1);
    EXPECT_EQ(copy.ItemText1() + copy.ItemText2() + copy.ItemText3(), "t1t2t3");
    EXPECT_DOUBLE_EQ(copy.Amount(), 9.5);
}

}  // namespace
}  // namespace kavrin::pova::orlen
