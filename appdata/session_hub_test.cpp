/*
 * Exercises the session hub from outside: each fixture test starts on a fresh hub, changes it
 * through its setters, then restarts it and checks what came back from the login-information file.
 * The harness supplies the clock, the Documents directory and the captured console, so expiry and
 * unreadable files can be tested without waiting or real user data. The hub is process-wide state,
 * which is why it is reset around each test and again inside Restart. Other tests cover the
 * session kind, clearing and logout, racing first use, and the display texts, which need no hub.
 */
#include "appdata/session_hub.h"

#include <gtest/gtest.h>

#include <thread>

#include "appdata/account_list_modules.h"
#include "appdata/account_record_modules.h"
#include "appdata/appdata_test_support.h"
#include "appdata/bill_detail_cache.h"
#include "appdata/notice_store.h"
#include "foundation/net/net_xml_message.h"

namespace kavrin::pova::orlen {
namespace {

using namespace std::chrono_literals;
using testing::WriteFile;

// The derived constructor runs after the harness in the base is built, and the derived destructor
// runs before the harness is torn down, so both resets happen while the harness exists. Without
// them a hub filled by one test would leak into the next.
class SessionHubTest : public testing::AppDataTest {
protected:
    SessionHubTest() { SessionHub::Reset(); }
    ~SessionHubTest() override { SessionHub::Reset(); }
    // The next start: a new hub that reads the login information.
    static SessionHub& Restart() {
        // The reset has to come first: Instance would otherwise return the hub already in memory,
        // and values would seem to survive a restart without having been in the file. Tests use
        // the returned reference for what follows the restart.
        SessionHub::Reset();
        auto& hub = SessionHub::Instance();
        hub.LoadLoginInfo();
        return hub;
    }
};

TEST_F(SessionHubTest, FirstStartIsLoggedOutInTheHomeAreaNotAuthorised) {
    auto& hub = Restart();
    EXPECT_FALSE(hub.IsLoggedIn());
    EXPECT_TRUE(hub.IsHomeArea());
    EXPECT_EQ(hub.LoginMode(), LoginKind::ServicePassword);
    EXPECT_EQ(hub.SessionKind(), 0);
    EXPECT_FALSE(hub.RememberLogin());
    // Any code other than the home code would do; the default compared against is "20".
    hub.SetAreaCode("31");
    EXPECT_FALSE(hub.IsHomeArea());
}

TEST_F(SessionHubTest, ARememberedLoginLastsUntilTheEndOfItsExpiryDay) {
    struct Case {
        std::chrono::hours later;
        bool kept;
    };
    // The offsets count from the moment of saving. Seven days lands exactly on the expiry,
    // 2026-12-22 08:00:00, and is still kept; eight days lands on 2026-12-23 and is dropped.
    const Case cases[] = {{0h, true}, {6 * 24h, true}, {7 * 24h, true}, {8 * 24h, false}};
    for (const Case& c : cases) {
        auto& hub = Restart();
        hub.SetUserNumber("13912345678");
        hub.SetRememberLogin(true);
        hub.SetLoginMode(LoginKind::RandomCode);
        hub.SaveLoginInfo();
        EXPECT_EQ(hub.LoginExpiry(), "2026-12-22 08:00:00") << "seven days after the harness's start";

        // The clock moves between saving and restarting, because the expiry is judged when the
        // file is loaded.
        harness_.Clock().Advance(c.later);
        auto& restarted = Restart();
        EXPECT_EQ(restarted.UserNumber(), c.kept ? "13912345678" : "") << c.later.count();
        EXPECT_EQ(restarted.RememberLogin(), c.kept) << c.later.count();
        EXPECT_EQ(restarted.LoginExpiry().empty(), !c.kept) << c.later.count();
        EXPECT_EQ(restarted.LoginMode(), LoginKind::RandomCode) << "the mode is kept either way";
        // Winding the clock back gives the next case the same starting moment, so the fixed expiry
        // text above holds in every round.
        harness_.Clock().Advance(-c.later);
    }
}

// RememberLogin is left at its default of false, so saving must blank the number while still
// writing the area fields.
TEST_F(SessionHubTest, ALoginNotRememberedKeepsOnlyTheArea) {
    auto& hub = Restart();
    hub.SetUserNumber("13912345678");
    hub.SetAreaCode("31");
    hub.SetAreaName("北岭");
    hub.SetSubAreaCode("312");
    hub.SetSubAreaName("南湾");
    hub.SaveLoginInfo();
    net::NetXmlMessage file;
    file.FromFile(SessionHub::LoginInfoPath());
    EXPECT_EQ(file.GetTable(0).GetColumnName(0), "number");
    // The fallback "?" tells an absent field from an empty one: getting "" proves that the column
    // was written with no value.
    EXPECT_EQ(file.TryGetField("number", "?"), "");
    EXPECT_EQ(file.GetTable(0).ColumnCount(), 7);

    auto& restarted = Restart();
    EXPECT_FALSE(restarted.IsLoggedIn());
    EXPECT_EQ(restarted.AreaCode(), "31");
    EXPECT_EQ(restarted.AreaName(), "北岭");
    EXPECT_EQ(restarted.SubAreaCode(), "312");
    EXPECT_EQ(restarted.SubAreaName(), "南湾");
}

TEST_F(SessionHubTest, ForeignOrBrokenLoginFilesChangeNothingTheyCannotName) {
    std::filesystem::create_directories(Documents());
    // This file holds only two of the seven fields and no expiry, so it checks the mode text, the
    // missing-field defaults and the missing expiry in one load.
    net::NetXmlMessage file;
    file.AddField("number", "13900000000");
    file.AddField("loginMode", "randomcode");  // letter case differs from the member name
    file.SaveToFile(SessionHub::LoginInfoPath());
    auto& hub = Restart();
    EXPECT_EQ(hub.LoginMode(), LoginKind::ServicePassword);
    EXPECT_EQ(hub.UserNumber(), "13900000000") << "no expiry: kept";
    EXPECT_EQ(hub.AreaCode(), "20") << "missing fields give the defaults";
    EXPECT_EQ(hub.SubAreaCode(), "201");

    // Restart must not throw here: bad content is reported on the console and the new hub stays
    // logged out, without the number loaded from the previous file.
    WriteFile(SessionHub::LoginInfoPath(), "not xml at all");
    auto& broken = Restart();
    EXPECT_FALSE(broken.IsLoggedIn());
    EXPECT_NE(harness_.Console().find("login information unreadable"), std::string::npos);
}

TEST_F(SessionHubTest, AuthorisationStateFollowsItsModes) {
    auto& hub = SessionHub::Instance();
    struct Step {
        std::int32_t mode;
        std::int32_t expected;
    };
    // The steps share one hub, so their order matters. Modes 1 and 2 give kind 3 and mode 0 gives
    // 0, while mode 5 changes nothing: it reads 3 after a 3 and 0 after a 0.
    const Step steps[] = {{2, 3}, {1, 3}, {5, 3}, {0, 0}, {5, 0}, {1, 3}};
    for (const Step& step : steps) {
        hub.SetAuthState(step.mode);
        EXPECT_EQ(hub.SessionKind(), step.expected) << "mode " << step.mode;
    }
    // Clearing first makes the 3 below proof that SyncLoginMode set it, not a leftover of the last
    // step.
    hub.ClearSessionKind();
    hub.SetLoginMode(LoginKind::ServicePassword);
    SessionHub::SyncLoginMode();
    EXPECT_EQ(hub.SessionKind(), 3);
    // A value outside the enumeration must leave the cleared kind at 0.
    hub.SetLoginMode(static_cast<LoginKind>(7));
    hub.ClearSessionKind();
    SessionHub::SyncLoginMode();
    EXPECT_EQ(hub.SessionKind(), 0);
}

TEST_F(SessionHubTest, ClearingUserDataSparesFeeUsageAndNoticesAndRenewsTheBillDetails) {
    auto& hub = SessionHub::Instance();
    hub.SetUserNumber("13912345678");
    // One value in each cache, as a screen would have copied it from a reply.
    hub.FeeInfoModule().SetFeeText1("fee");
    hub.PackageModule().SetPackageText1("package");
    hub.IntegralModule().SetIntegralText1("points");
    hub.HallQueueModule().SetQueueText1("queue");
    hub.MyBusinessModule().Items().Add(MyBusinessItem());
    hub.MySmsBusinessModule().Items().Add(MySmsBusinessItem());
    hub.FeeUseModule().Items().Add(FeeUseItem());
    hub.NoticeStore().ReadIds().push_back("17");
    hub.BillDetailRegistry().SetCurrentKey("202611");

    // The caches are fetched from the hub again after this call, since clearing may replace an
    // object, as it does with the bill detail registry.
    hub.ClearUserData();
    EXPECT_EQ(hub.FeeInfoModule().FeeText1(), "");
    EXPECT_EQ(hub.PackageModule().PackageText1(), "");
    EXPECT_EQ(hub.IntegralModule().IntegralText1(), "");
    EXPECT_EQ(hub.HallQueueModule().QueueText1(), "");
    EXPECT_EQ(hub.MyBusinessModule().Items().Count(), 0);
    EXPECT_EQ(hub.MySmsBusinessModule().Items().Count(), 0);
    EXPECT_EQ(hub.FeeUseModule().Items().Count(), 1) << "fee usage is kept";
    EXPECT_EQ(hub.NoticeStore().ReadIds(), std::vector<std::string>{"17"}) << "so are the notice marks";
    EXPECT_EQ(hub.BillDetailRegistry().CurrentKey(), "") << "a new registry";
    EXPECT_EQ(hub.UserNumber(), "13912345678");
    EXPECT_FALSE(std::filesystem::exists(SessionHub::LoginInfoPath())) << "files are not touched";

    // Remembering is switched on so that the empty number in the file can only come from Logout
    // itself, not from the rule for logins that are not remembered.
    hub.SetRememberLogin(true);
    hub.SetAuthState(1);
    hub.Logout();
    EXPECT_FALSE(hub.IsLoggedIn());
    EXPECT_EQ(hub.SessionKind(), 0);
    net::NetXmlMessage file;
    file.FromFile(SessionHub::LoginInfoPath());
    EXPECT_EQ(file.TryGetField("number", "?"), "");
}

TEST_F(SessionHubTest, ThreadsRacingForTheFirstUseShareOneHub) {
    SessionHub::Reset();
    SessionHub* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        // Each thread writes its own array element, so the writes do not collide. Capturing the
        // loop reference is sound because it names the element, which outlives the loop.
        threads.emplace_back([&slot] {
            slot = &SessionHub::Instance();
            (void)slot->UserNumber();
        });
    }
    SessionHub::Instance().SetUserNumber("1");
    // Joining comes before the comparison: it makes the plain pointer writes visible here and ends
    // all use of the hub by the threads.
    for (auto& thread : threads) thread.join();
    for (auto* hub : seen) EXPECT_EQ(hub, seen[0]);
}

TEST(EnumTextHelper, TextsOfTheSessionEnumerations) {
    EXPECT_EQ(EnumTextHelper::LoginModeText(0), "随机密码");
    EXPECT_EQ(EnumTextHelper::LoginModeText(1), "服务密码");
    EXPECT_EQ(EnumTextHelper::LoginModeText(2), "");
    EXPECT_EQ(EnumTextHelper::SettingChoiceText(1), "使用设备定位");
    EXPECT_EQ(EnumTextHelper::SettingChoiceText(0), "使用地图中心");
    // Anything but 1 falls back to the map centre, unlike the other two helpers, which give an
    // empty text when out of range.
    EXPECT_EQ(EnumTextHelper::SettingChoiceText(9), "使用地图中心");
    // Business kinds count from 1, so kind 1 is the first text and 7 the last, with 0 and 8 just
    // outside.
    EXPECT_EQ(EnumTextHelper::BusinessKindText(1), "套餐业务");
    EXPECT_EQ(EnumTextHelper::BusinessKindText(7), "其他类");
    EXPECT_EQ(EnumTextHelper::BusinessKindText(0), "");
    EXPECT_EQ(EnumTextHelper::BusinessKindText(8), "");
}

}  // namespace
}  // namespace kavrin::pova::orlen
