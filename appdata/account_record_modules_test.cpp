/*
 * Checks the record caches through their files: values that survive saving and loading, kinds and
 * numbers that cannot be read, missing fields, and what Clear leaves behind. Many tests give the
 * module other values before Load, so that a value read from the file can be told from one left
 * untouched. The hall queue takes the most care, because its Parse can change the state by date
 * and save the file again while loading. Those tests therefore look at the file itself as well as
 * at the module.
 */
#include "appdata/account_record_modules.h"

#include <gtest/gtest.h>

#include "appdata/account_test_support.h"
#include "foundation/common/kavrin_format.h"

namespace kavrin::pova::orlen {
namespace {

using testing::AccountGolden;
using ::testing::HasSubstr;
using testing::kSubscriberA;
using testing::kSubscriberB;
using testing::ReadFile;
using testing::WriteFile;

class AccountRecordModulesTest : public testing::AccountDataTest {
protected:
    // A cache file of table 0 only.
    void WriteFields(const std::string& fileName,
                     std::initializer_list<std::pair<std::string, std::string>> fields) {
        // The fields are written in the order given. The modules look them up by name, so the
        // owner may come last even where it is read first.
        net::NetXmlMessage message;
        for (const auto& [key, value] : fields) message.AddField(key, value);
        WriteFile(CacheFile(fileName), message.ToString());
    }
};

TEST_F(AccountRecordModulesTest, FeeSummaryRoundTrip) {
    ExpectRoundTrip<FeeInfoModule>("fee_summary.xml", [](const FeeInfoModule& m) {
        EXPECT_EQ(m.FeeKind(), ModuleValueKind::Postpaid);
        EXPECT_EQ(m.FeeText1(), "86.50");
        EXPECT_EQ(m.FeeText2(), "本月已用 42.30 元");
        EXPECT_EQ(m.FeeText3(), "2026-12-15 07:55:00");
        EXPECT_EQ(m.FeeText4(), "");
    });
}

TEST_F(AccountRecordModulesTest, PointsRoundTrip) {
    ExpectRoundTrip<IntegralModule>("points.xml", [](const IntegralModule& m) {
        EXPECT_EQ(m.IntegralText1(), "1280");
        EXPECT_EQ(m.IntegralText2(), "360");
        EXPECT_EQ(m.IntegralText3(), "2026-12-31");
    });
}

TEST_F(AccountRecordModulesTest, PackageRoundTrip) {
    ExpectRoundTrip<PackageModule>("package.xml", [](const PackageModule& m) {
        EXPECT_EQ(m.PackageKind(), ModuleValueKind::Combined);
        EXPECT_EQ(m.PackageText1(), "畅聊 58 元套餐");
        EXPECT_EQ(m.PackageCount1(), 500);
        EXPECT_EQ(m.PackageCount2(), 212);
        EXPECT_EQ(m.PackageText2(), "国内流量");
        EXPECT_EQ(m.PackageCount3(), 1024);
        // A negative count is a valid number and is kept as it is, not raised to 0.
        EXPECT_EQ(m.PackageCount4(), -3);
        EXPECT_EQ(m.PackageText3(), "短信");
        EXPECT_DOUBLE_EQ(m.PackageAmount1(), 58.5);
        EXPECT_DOUBLE_EQ(m.PackageAmount2(), 0.25);
    });
}

TEST_F(AccountRecordModulesTest, HallQueueRoundTripOfAComingVisitKeepsItWaiting) {
    ExpectRoundTrip<HallQueueModule>("hall_queue.xml", [](const HallQueueModule& m) {
        // The state stays open as long as the current day is not later than the date of the fourth
        // text below; after that Parse would close it.
        EXPECT_EQ(m.State(), HallQueueValueKind::Waiting);
        EXPECT_EQ(m.QueueText1(), "东城营业厅");
        EXPECT_EQ(m.QueueText2(), "A027");
        EXPECT_EQ(m.QueueText3(), "普通业务");
        EXPECT_EQ(m.QueueText4(), "2026-12-20 09:30:00");
        EXPECT_EQ(m.QueueCount(), "6");
        EXPECT_EQ(m.ReplyNote(), "请留意叫号");
    });
}

TEST_F(AccountRecordModulesTest, HallQueueFifthAndSixthTextsAreNotKept) {
    LogIn(kSubscriberA);
    HallQueueModule saved;
    saved.SetOwner(kSubscriberA);
    saved.SetQueueText1("东城营业厅");
    saved.SetQueueText5("五");
    saved.SetQueueText6("六");
    saved.Save();
    // A second module is used so that what it shows can come from the file alone.
    HallQueueModule loaded;
    loaded.Load();
    // This text proves that the file was written and read; without it, the two empty texts below
    // would prove nothing.
    EXPECT_EQ(loaded.QueueText1(), "东城营业厅");
    EXPECT_EQ(loaded.QueueText5(), "");
    EXPECT_EQ(loaded.QueueText6(), "");
}

// The date rule: an open booking whose day has passed is closed, and its file says so
// afterwards -- the rewrite must not take the file for another subscriber's and delete it. A
// booking of today or later stays open.
TEST_F(AccountRecordModulesTest, HallQueueDateRuleClosesPastBookingsAndRewritesTheSubscribersOwnFile) {
    // The dates are built from NowText because Parse compares with the same clock.
    const std::string today = KavrinFormat::NowText();
    // Parse compares date parts and ignores the time: "today 00:00:01" stays open although that
    // moment has passed, while yesterday at 09:30 is closed. An empty date gives an empty day and
    // skips the rule, and a Complete booking is not subject to it.
    struct Case {
        const char* name;
        std::string date;
        HallQueueValueKind state;
        HallQueueValueKind expected;
    } cases[] = {
        {"tomorrow", KavrinFormat::AddDaysText(today, 1), HallQueueValueKind::Waiting,
         HallQueueValueKind::Waiting},
        {"today", KavrinFormat::DatePart(today) + " 00:00:01", HallQueueValueKind::Waiting,
         HallQueueValueKind::Waiting},
        {"today, as the service writes it", KavrinFormat::DatePart(today) + " 23:59",
         HallQueueValueKind::Waiting, HallQueueValueKind::Waiting},
        {"yesterday", KavrinFormat::AddDaysText(today, -1), HallQueueValueKind::Waiting,
         HallQueueValueKind::Closed},
        {"yesterday, as the service writes it",
         KavrinFormat::DatePart(KavrinFormat::AddDaysText(today, -1)) + " 09:30", HallQueueValueKind::Waiting,
         HallQueueValueKind::Closed},
        {"no date", "", HallQueueValueKind::Waiting, HallQueueValueKind::Waiting},
        {"complete", KavrinFormat::AddDaysText(today, 1), HallQueueValueKind::Complete,
         HallQueueValueKind::Complete},
    };
    LogIn(kSubscriberA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HallQueueModule saved;
        saved.SetOwner(kSubscriberA);
        saved.SetState(c.state);
        saved.SetQueueText4(c.date);
        saved.SetQueueText2("A027");
        // The date rule belongs to Parse, so a booking of yesterday is still stored as Waiting
        // here, and the load below is what closes it.
        saved.Save();

        HallQueueModule loaded;
        loaded.Load();
        EXPECT_EQ(loaded.State(), c.expected);
        // For a closed booking Parse sets the owner itself before it saves; in the other cases it
        // is left to Load.
        EXPECT_EQ(loaded.Owner(), kSubscriberA);
        EXPECT_EQ(loaded.QueueText2(), "A027");
        ASSERT_TRUE(std::filesystem::exists(CacheFile(loaded.FileName())));
        // The file is read directly, since another HallQueueModule would derive Closed from the
        // date again and hide a rewrite that did not take place.
        net::NetXmlMessage file;
        file.FromFile(CacheFile(loaded.FileName()).string());
        // States are stored in lower case, so the comparison is with "closed" and not with the
        // member name "Closed".
        EXPECT_EQ(file.GetField("state"), c.expected == HallQueueValueKind::Closed    ? "closed"
                                          : c.expected == HallQueueValueKind::Waiting ? "waiting"
                                                                                      : "complete");
        EXPECT_EQ(file.GetField("holder"), kSubscriberA);
    }
}

TEST_F(AccountRecordModulesTest, HallQueueDateRuleLeavesAnotherSubscribersFileAlone) {
    const std::string yesterday = KavrinFormat::AddDaysText(KavrinFormat::NowText(), -1);
    LogIn(kSubscriberA);
    HallQueueModule saved;
    saved.SetOwner(kSubscriberA);
    saved.SetState(HallQueueValueKind::Waiting);
    saved.SetQueueText4(yesterday);
    saved.Save();
    // Taken before the loads, while the file still says Waiting for a day that has passed, which
    // is just what the date rule would rewrite.
    const std::string bytes = ReadFile(CacheFile(saved.FileName()));

    // The empty name stands for nobody being logged in; Parse tests for it separately before it
    // compares the owners.
    for (const char* user : {kSubscriberB, ""}) {
        SCOPED_TRACE(user);
        LogIn(user);
        HallQueueModule loaded;
        loaded.Load();
        EXPECT_EQ(loaded.QueueText4(), "") << "another subscriber's visit is not shown";
        // Parse has set Closed in memory by then, but Load empties the module because the owner
        // differs, and an emptied hall queue is Waiting.
        EXPECT_EQ(loaded.State(), HallQueueValueKind::Waiting);
        // Equal bytes rule out a rewrite as well as a deletion.
        EXPECT_EQ(ReadFile(CacheFile(saved.FileName())), bytes);
    }
}

// Kinds and states are stored by member name and read back whatever their letter case.
TEST_F(AccountRecordModulesTest, KindAndStateTexts) {
    LogIn(kSubscriberA);
    // One text is tried as the kind of two modules and as the state of the third. A text that
    // names no kind leaves Prepaid in place, whereas a text that names no state gives Complete:
    // "monthly" results in Prepaid and Complete.
    struct Case {
        const char* text;
        ModuleValueKind kind;  // from a module that held Prepaid before
        HallQueueValueKind state;
    } cases[] = {
        {"Postpaid", ModuleValueKind::Postpaid, HallQueueValueKind::Complete},
        {"COMBINED", ModuleValueKind::Combined, HallQueueValueKind::Complete},
        {"closed", ModuleValueKind::Prepaid, HallQueueValueKind::Closed},
        {"Waiting", ModuleValueKind::Prepaid, HallQueueValueKind::Waiting},
        {"monthly", ModuleValueKind::Prepaid, HallQueueValueKind::Complete},
        {"", ModuleValueKind::Prepaid, HallQueueValueKind::Complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FeeInfoModule fee;
        PackageModule package;
        HallQueueModule hall;
        // feeText4 comes after the kind in the module's table, so its value shows whether the
        // reading went on past an unknown kind.
        WriteFields(fee.FileName(), {{"feeText1", "1"},
                                     {"feeText2", "2"},
                                     {"feeText3", "3"},
                                     {"kind", c.text},
                                     {"feeText4", "4"},
                                     {"holder", kSubscriberA}});
        WriteFields(package.FileName(), {{"kind", c.text},
                                         {"packageText1", "p"},
                                         {"packageCount1", "1"},
                                         {"packageCount2", "2"},
                                         {"packageText2", ""},
                                         {"packageCount3", "3"},
                                         {"packageCount4", "4"},
                                         {"packageText3", ""},
                                         {"packageAmount1", "1.5"},
                                         {"packageAmount2", "2.5"},
                                         {"holder", kSubscriberA}});
        // The far date keeps the date rule from turning Waiting into Closed. The other fields may
        // be left out, as the hall queue reads them with defaults.
        WriteFields(hall.FileName(),
                    {{"state", c.text}, {"queueText4", "2099-01-01"}, {"holder", kSubscriberA}});
        // Prepaid is neither the kind of an emptied fee summary nor one of the texts tried, so
        // finding it afterwards means that the kind was not touched.
        fee.SetFeeKind(ModuleValueKind::Prepaid);
        package.SetPackageKind(ModuleValueKind::Prepaid);
        // Starting from Waiting shows that Complete, for a text that names no state, was set by
        // the reading.
        hall.SetState(HallQueueValueKind::Waiting);
        fee.Load();
        package.Load();
        hall.Load();
        EXPECT_EQ(fee.FeeKind(), c.kind);
        EXPECT_EQ(fee.FeeText4(), "4") << "an unknown kind does not stop the reading";
        EXPECT_EQ(package.PackageKind(), c.kind);
        EXPECT_EQ(hall.State(), c.state);
    }
    EXPECT_THAT(Console(), ::testing::Not(HasSubstr("unreadable")));
}

TEST_F(AccountRecordModulesTest, PackageNumbersThatDoNotConvertReadAsZero) {
    LogIn(kSubscriberA);
    PackageModule package;
    // The file has every field of the table, because a missing one would end the reading before
    // the numbers under test.
    WriteFields(package.FileName(), {{"kind", "None"},
                                     {"packageText1", "p"},
                                     {"packageCount1", "12abc"},
                                     {"packageCount2", " 7"},
                                     {"packageText2", ""},
                                     {"packageCount3", "99999999999"},
                                     {"packageCount4", "4"},
                                     {"packageText3", ""},
                                     {"packageAmount1", "abc"},
                                     {"packageAmount2", "1,250.5"},
                                     {"holder", kSubscriberA}});
    package.SetPackageCount1(5);
    package.Load();
    // The module held 5 before the load, so 0 was really written: a count with letters behind the
    // digits is rejected whole and not read as 12.
    EXPECT_EQ(package.PackageCount1(), 0);
    // The blank in front is enough to make the count unreadable.
    EXPECT_EQ(package.PackageCount2(), 0);
    // 99999999999 is above 2147483647, the largest 32-bit value; the result is 0, not the nearest
    // limit.
    EXPECT_EQ(package.PackageCount3(), 0);
    // This field follows three that did not convert, which shows that such a value does not end
    // the reading.
    EXPECT_EQ(package.PackageCount4(), 4);
    EXPECT_DOUBLE_EQ(package.PackageAmount1(), 0.0);
    // Amounts accept a comma between the thousands: "1,250.5" becomes 1250.5.
    EXPECT_DOUBLE_EQ(package.PackageAmount2(), 1250.5);
}

// A missing field ends the reading there: the fields before it have the file's values, the
// others what the module held; the error reaches the console, not the caller.
TEST_F(AccountRecordModulesTest, AMissingFieldStopsTheReadingAtThatField) {
    LogIn(kSubscriberA);
    FeeInfoModule fee;
    // feeText3 is left out. The table order is feeText1, feeText2, feeText3, kind, feeText4, so
    // the reading stops at the third field, and the last two are not read although the file has
    // them.
    WriteFields(fee.FileName(), {{"feeText1", "new1"},
                                 {"feeText2", "new2"},
                                 {"kind", "Prepaid"},
                                 {"feeText4", "new4"},
                                 {"holder", kSubscriberA}});
    fee.SetFeeText3("old3");
    fee.SetFeeText4("old4");
    fee.Load();
    EXPECT_EQ(fee.FeeText1(), "new1");
    EXPECT_EQ(fee.FeeText2(), "new2");
    EXPECT_EQ(fee.FeeText3(), "old3");
    EXPECT_EQ(fee.FeeText4(), "old4");
    // The file says Prepaid, but the kind stands behind the missing field, so the module keeps the
    // None it started with.
    EXPECT_EQ(fee.FeeKind(), ModuleValueKind::None);
    EXPECT_THAT(Console(), HasSubstr("cached data unreadable"));

    // The hall queue reads every field with a default instead.
    HallQueueModule hall;
    WriteFields(hall.FileName(), {{"queueText2", "B3"}, {"holder", kSubscriberA}});
    hall.SetQueueText1("old");
    hall.Load();
    // A missing text replaces the old value with the empty text, unlike the strict reading above,
    // which leaves old values standing.
    EXPECT_EQ(hall.QueueText1(), "");
    EXPECT_EQ(hall.QueueText2(), "B3");
    // The missing state reads as Complete, although a new hall queue starts as Waiting.
    EXPECT_EQ(hall.State(), HallQueueValueKind::Complete);
}

TEST_F(AccountRecordModulesTest, ClearEmptiesOwnerAndValuesButThePackageKeepsItsKind) {
    FeeInfoModule fee;
    fee.SetOwner(kSubscriberA);
    fee.SetFeeKind(ModuleValueKind::Postpaid);
    fee.SetFeeText2("x");
    fee.Clear();
    EXPECT_EQ(fee.Owner(), "");
    // The kind of the fee summary is reset like its other fields, unlike the kind of the package
    // below.
    EXPECT_EQ(fee.FeeKind(), ModuleValueKind::None);
    EXPECT_EQ(fee.FeeText2(), "");

    PackageModule package;
    package.SetOwner(kSubscriberA);
    package.SetPackageKind(ModuleValueKind::Combined);
    package.SetPackageText3("t");
    package.SetPackageCount4(9);
    package.SetPackageAmount2(2.5);
    package.Clear();
    EXPECT_EQ(package.Owner(), "");
    // The package kind is marked KeptByReset() in the table; the texts, counts and amounts are not
    // and go back to empty or 0.
    EXPECT_EQ(package.PackageKind(), ModuleValueKind::Combined);
    EXPECT_EQ(package.PackageText3(), "");
    EXPECT_EQ(package.PackageCount4(), 0);
    EXPECT_DOUBLE_EQ(package.PackageAmount2(), 0.0);

    IntegralModule points;
    points.SetOwner(kSubscriberA);
    points.SetIntegralText3("z");
    points.Clear();
    EXPECT_EQ(points.Owner(), "");
    EXPECT_EQ(points.IntegralText3(), "");

    HallQueueModule hall;
    hall.SetOwner(kSubscriberA);
    // Closed differs from what Clear must leave, so Waiting has to come from
    // HallQueueModule::Clear, which sets it after the common reset.
    hall.SetState(HallQueueValueKind::Closed);
    hall.SetReplyNote("n");
    hall.Clear();
    EXPECT_EQ(hall.Owner(), "");
    EXPECT_EQ(hall.State(), HallQueueValueKind::Waiting);
    EXPECT_EQ(hall.ReplyNote(), "");
}

}  // namespace
}  // namespace kavrin::pova::orlen
