/*
 * Checks the list caches against real cache files: stored samples go through a round trip, and
 * small files built on the spot cover single rules. A test logs a subscriber in, puts a file where
 * the module expects it, calls Load and looks at the items. The login matters as much as the file,
 * since Parse refuses a list whose owner is not the current user. The remaining tests need no file
 * and cover the index limits and the copying of reply items.
 */
#include "appdata/account_list_modules.h"

#include <gtest/gtest.h>

#include "appdata/account_test_support.h"
#include "protocol/pelcor_list_responses.h"

namespace kavrin::pova::orlen {
namespace {

using testing::AccountGolden;
using ::testing::HasSubstr;
using testing::kSubscriberA;
using testing::kSubscriberB;
using testing::ReadFile;
using testing::WriteFile;

class AccountListModulesTest : public testing::AccountDataTest {
protected:
    // A list file: the owner field and a list table of these columns and rows.
    void WriteList(const std::string& fileName, const std::string& owner, std::vector<std::string> columns,
                   std::vector<std::vector<std::string>> rows) {
        net::NetXmlMessage message;
        // "holder" is the field that Parse takes the owner from; without it the load would not get
        // as far as the rows.
        message.AddField("holder", owner);
        for (const auto& column : columns) message.AddListColumn(column);
        // List rows count from 1 and columns from 0, so rows[0][1] goes to row 1, column 1. A row
        // shorter than the column list leaves its last cells unset.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                message.SetListValue(static_cast<int>(r) + 1, static_cast<int>(c), rows[r][c]);
        }
        WriteFile(CacheFile(fileName), message.ToString());
    }

    // Periods in list order, so one comparison checks both the content and the sorting.
    static std::vector<std::string> Periods(const FeeUseModule& module) {
        std::vector<std::string> periods;
        for (const auto& item : module.Items().Items()) periods.push_back(item.Period());
        return periods;
    }
};

TEST_F(AccountListModulesTest, FeeUsageRoundTrip) {
    ExpectRoundTrip<FeeUseModule>("fee_use.xml", [](const FeeUseModule& m) {
        // The count is asserted first because GetItem gives a null pointer past the end, and the
        // lines below dereference it. A failed ASSERT leaves the lambda, not the whole test.
        ASSERT_EQ(m.Items().Count(), 3);
        EXPECT_EQ(Periods(m), (std::vector<std::string>{"2026-12", "2026-11", "2026-10"}));
        EXPECT_DOUBLE_EQ(m.GetItem(0)->Amount(), 42.3);
        EXPECT_DOUBLE_EQ(m.GetItem(1)->Amount(), 88.0);
        EXPECT_DOUBLE_EQ(m.GetItem(2)->Amount(), 0.05);
    });
}

TEST_F(AccountListModulesTest, FeeUsageLoadsNewestPeriodFirst) {
    LogIn(kSubscriberA);
    FeeUseModule module;
    // The rows are out of order on purpose, and the amounts 1 to 4 mark their places in the file.
    WriteList(module.FileName(), kSubscriberA, {"period", "amount"},
              {{"2026-09", "1"}, {"2026-10", "2"}, {"2025-12", "3"}, {"2026-11", "4"}});
    module.Load();
    // 2025-12 comes last although its month is the highest: the text starts with the year, so the
    // year decides first.
    EXPECT_EQ(Periods(module), (std::vector<std::string>{"2026-11", "2026-10", "2026-09", "2025-12"}));
    EXPECT_DOUBLE_EQ(module.GetItem(0)->Amount(), 4.0) << "amounts move with their periods";
    // Negative means that the first argument goes before the second, here 2026-11 before 2026-10.
    EXPECT_LT(FeeUseComparer::Compare(*module.GetItem(0), *module.GetItem(1)), 0);
}

TEST_F(AccountListModulesTest, SubscribedBusinessesRoundTrip) {
    ExpectRoundTrip<MyBusinessModule>("my_businesses.xml", [](const MyBusinessModule& m) {
        ASSERT_EQ(m.Items().Count(), 2);
        const MyBusinessItem& first = *m.Items().GetItem(0);
        // The texts of this row all differ, so a getter tied to the wrong column of
        // kBusinessColumns shows up here.
        EXPECT_EQ(first.BusinessCode(), "B1001");
        EXPECT_EQ(first.ItemText2(), "来电提醒");
        EXPECT_EQ(first.ItemText3(), "2026-01-01");
        EXPECT_EQ(first.ItemText4(), "可退订");
        EXPECT_EQ(first.FeeText(), "5元/月");
        EXPECT_TRUE(first.Flag());
        const MyBusinessItem& second = *m.Items().GetItem(1);
        EXPECT_EQ(second.BusinessCode(), "B2040");
        EXPECT_EQ(second.ItemText3(), "");
        EXPECT_FALSE(second.Flag());
    });
}

TEST_F(AccountListModulesTest, SubscribedSmsBusinessesRoundTripWithTheirCancellationValues) {
    ExpectRoundTrip<MySmsBusinessModule>("my_sms_businesses.xml", [](const MySmsBusinessModule& m) {
        ASSERT_EQ(m.Items().Count(), 2);
        const MySmsBusinessItem& first = *m.Items().GetItem(0);
        EXPECT_EQ(first.ItemId(), "S-7");
        EXPECT_EQ(first.BusinessCode(), "TQ01");
        EXPECT_EQ(first.FeeText(), "3元/月");
        EXPECT_EQ(first.ItemText2(), "天气早知道");
        EXPECT_EQ(first.ItemText3(), "每日天气");
        EXPECT_EQ(first.ItemText4(), "发送 QXTQ 退订");
        // The item type and the first SMS text come from the two columns marked Optional(); this
        // sample has them.
        EXPECT_EQ(first.ItemType(), "weather");
        EXPECT_EQ(first.SmsText1(), "QXTQ");
        EXPECT_TRUE(first.Flag());
        EXPECT_FALSE(m.Items().GetItem(1)->Flag());
    });

    // There is no LogIn in this part: it needs kSubscriberA to be the current user already, as
    // Parse would refuse the file otherwise.
    MySmsBusinessModule module;
    MySmsBusinessItem item;
    item.SetItemId("S-1");
    item.SetItemType("2");
    item.SetSmsText1("DG");
    module.Items().Add(item);
    // The owner has to be set before Save, which takes a file without the right owner for somebody
    // else's.
    module.SetOwner(kSubscriberA);
    module.Save();
    MySmsBusinessModule loaded;
    loaded.Load();
    ASSERT_EQ(loaded.Items().Count(), 1);
    EXPECT_EQ(loaded.Items().GetItem(0)->ItemId(), "S-1");
    EXPECT_EQ(loaded.Items().GetItem(0)->ItemType(), "2");
    EXPECT_EQ(loaded.Items().GetItem(0)->SmsText1(), "DG");
}

// Files written before the cancellation values were kept still load; the values are empty.
TEST_F(AccountListModulesTest, AnOlderSmsBusinessFileLoadsWithoutCancellationValues) {
    LogIn(kSubscriberA);
    MySmsBusinessModule module;
    Install("my_sms_businesses_older.xml", module.FileName());
    module.Load();
    ASSERT_EQ(module.Items().Count(), 2);
    EXPECT_EQ(module.Items().GetItem(0)->ItemText2(), "天气早知道");
    EXPECT_EQ(module.Items().GetItem(0)->ItemType(), "");
    EXPECT_EQ(module.Items().GetItem(0)->SmsText1(), "");
    // The second row is checked as well, to show that the absent columns do not end the reading
    // after the first.
    EXPECT_EQ(module.Items().GetItem(1)->ItemText2(), "晚间新闻");
}

TEST_F(AccountListModulesTest, FlagTextsReadAsSwitches) {
    LogIn(kSubscriberA);
    MyBusinessModule module;
    // Letter case and surrounding blanks do not matter, but the word must be "true"; "1" and "yes"
    // count as false and are not errors.
    const std::vector<std::pair<std::string, bool>> flags = {{"True", true},   {"true", true}, {"TRUE", true},
                                                             {" true ", true}, {"1", false},   {"yes", false},
                                                             {"", false}};
    std::vector<std::vector<std::string>> rows;
    for (const auto& [text, expected] : flags) rows.push_back({"B", text});
    // The flag is the second column here and the fifth in kBusinessColumns, so this passes because
    // columns are found by name. The rows fill two of the six columns, and the unset cells do not
    // make a row fail.
    WriteList(module.FileName(), kSubscriberA,
              {"businessCode", "flag", "feeText", "itemText2", "itemText3", "itemText4"}, rows);
    module.Load();
    ASSERT_EQ(module.Items().Count(), static_cast<int>(flags.size()));
    for (std::size_t i = 0; i < flags.size(); ++i)
        EXPECT_EQ(module.Items().GetItem(static_cast<int>(i))->Flag(), flags[i].second)
            << '"' << flags[i].first << '"';
}

TEST_F(AccountListModulesTest, IndexedGettersAnswerNoneOutsideTheList) {
    FeeUseModule fees;
    fees.AddItem(FeeUseItem());
    fees.AddItem(FeeUseItem());
    MyBusinessItemList businesses;
    businesses.Add(MyBusinessItem());
    MySmsBusinessItemList sms;
    // With two items, 2 equals Count() and is the first index past the end.
    for (int index : {-1, 2, 100}) {
        // The module's getter goes through the const overload of the list, the next line through
        // the non-const one.
        EXPECT_EQ(fees.GetItem(index), nullptr) << index;
        EXPECT_EQ(fees.Items().GetItem(index), nullptr) << index;
    }
    EXPECT_NE(fees.GetItem(1), nullptr);
    EXPECT_EQ(businesses.GetItem(businesses.Count()), nullptr);
    EXPECT_EQ(businesses.GetItem(-1), nullptr);
    EXPECT_NE(businesses.GetItem(0), nullptr);
    // In an empty list even index 0 is outside.
    EXPECT_EQ(sms.GetItem(0), nullptr);
}

TEST_F(AccountListModulesTest, AnotherSubscribersListLoadsEmptyAndOwnerless) {
    LogIn(kSubscriberB);
    FeeUseModule fees;
    Install("fee_use.xml", fees.FileName());
    // The module is given an item and an owner beforehand, so the load has to remove old content
    // and cannot pass by doing nothing.
    fees.AddItem(FeeUseItem());
    fees.SetOwner(kSubscriberB);
    fees.Load();
    EXPECT_EQ(fees.Items().Count(), 0);
    // Parse has already taken the owner from the file when it refuses the list, so the empty owner
    // is the work of Load.
    EXPECT_EQ(fees.Owner(), "");

    MyBusinessModule businesses;
    Install("my_businesses.xml", businesses.FileName());
    businesses.Load();
    EXPECT_EQ(businesses.Items().Count(), 0);
    EXPECT_TRUE(std::filesystem::exists(CacheFile(businesses.FileName()))) << "loading never deletes";
}

// A row whose amount does not convert ends the reading; the rows before it stay.
TEST_F(AccountListModulesTest, AnUnreadableAmountEndsTheReading) {
    LogIn(kSubscriberA);
    FeeUseModule module;
    WriteList(module.FileName(), kSubscriberA, {"period", "amount"},
              {{"2026-10", "1.5"}, {"2026-11", "about 3"}, {"2026-12", "2"}});
    module.Load();
    // The third row is readable but comes after the failing one, so it is not reached; skipping
    // just the bad row would give 2026-12 and 2026-10.
    EXPECT_EQ(Periods(module), (std::vector<std::string>{"2026-10"}));
    // The error ends up on the console; Load does not pass it on to its caller.
    EXPECT_THAT(Console(), HasSubstr("cached data unreadable"));
}

TEST_F(AccountListModulesTest, ItemsCopyTheRepliesItemsFieldForField) {
    pelcor::PelcorFeeUseItem fee;
    fee.SetPeriod("2026-11");
    fee.SetAmount(12.5);
    const FeeUseItem feeCopy = FeeUseItem::From(fee);
    EXPECT_EQ(feeCopy.Period(), "2026-11");
    EXPECT_DOUBLE_EQ(feeCopy.Amount(), 12.5);

    pelcor::PelcorMyBusinessItem business;
    business.SetBusinessCode("c");
    business.SetItemText2("2");
    business.SetItemText3("3");
    business.SetItemText4("4");
    business.SetFeeText("f");
    business.SetFlag(true);
    const MyBusinessItem businessCopy = MyBusinessItem::From(business);
    // One letter or digit per field: the joined text shows at once which field was lost or
    // swapped.
    EXPECT_EQ(businessCopy.BusinessCode() + businessCopy.ItemText2() + businessCopy.ItemText3() +
                  businessCopy.ItemText4() + businessCopy.FeeText(),
              "c234f");
    EXPECT_TRUE(businessCopy.Flag());

    pelcor::PelcorMySmsBusinessItem sms;
    sms.SetItemId("i");
    sms.SetBusinessCode("c");
    sms.SetItemType("t");
    sms.SetSmsText1("s");
    sms.SetSmsText2("x");
    sms.SetItemText2("2");
    sms.SetItemText3("3");
    sms.SetItemText4("4");
    sms.SetFeeText("f");
    sms.SetFlag(true);
    const MySmsBusinessItem smsCopy = MySmsBusinessItem::From(sms);
    EXPECT_EQ(smsCopy.ItemId() + smsCopy.BusinessCode() + smsCopy.ItemType() + smsCopy.SmsText1() +
                  smsCopy.ItemText2() + smsCopy.ItemText3() + smsCopy.ItemText4() + smsCopy.FeeText(),
              "icts234f");
    EXPECT_TRUE(smsCopy.Flag());
}

}  // namespace
}  // namespace kavrin::pova::orlen
