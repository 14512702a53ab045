// Launching the application against the demo service: the tab shell, the start-up traffic, the
// update poll and the system's events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/testing/screen_fixture.h"
#include "app/texts.h"
#include "appdata/app_settings.h"
#include "appdata/business_catalog.h"
#include "appdata/catalog_singleton.h"
#include "appdata/hall_catalog.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"
#include "foundation/common/kavrin_format.h"
#include "foundation/common/version_text.h"
#include "platform/testing/inspection.h"
#include "platform/ui/application.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_responses.h"
#include "screens/shell/main_menu_view.h"
#include "testsupport/loopback_ports.h"
#include "testsupport/test_files.h"
#include "transfer/testpeer/peer_process.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/record_forms_test_support.h"
#include "transfer/update/update_record.h"
#include "uitoolkit/kvn_badge_view.h"
#include "uitoolkit/message_helper.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
namespace pelcor = kavrin::pova::pelcor;
namespace commands = pelcor::commands;

class AppStartupTest : public testing::ScreenTest {
protected:
    // The count on the home menu's notice row as drawn (0 without a badge).
    int NoticeRowBadge() {
        auto& menu = dynamic_cast<MainMenuView&>(*App().HomeStack()->RootViewController());
        auto* cell =
            dynamic_cast<common::KVNBadgedCell*>(menu.tableView->CellForRowAtIndexPath({0, 4}).get());
        return cell ? cell->BadgeNumber() : 0;
    }
    int Received(std::string_view command) {
        const auto received = Service().ReceivedCommands();
        return static_cast<int>(std::count(received.begin(), received.end(), command));
    }
    // A start-up reply of the service's own making.
    void ScriptStartup(const std::string& latestVersion, bool checkUpdates) {
        pelcor::PelcorStartupCheckResponse reply;
        reply.SetResult(pelcor::PelcorResultCode::Success);
        reply.SetLatestVersion(latestVersion);
        reply.SetCheckBusinessUpdate(checkUpdates);
        Service().Script(commands::kStartupCheck, ScriptedReply::Reply(reply));
    }
    static int AlertsTitled(std::string_view title) {
        const auto& shown = platform::inspect::AlertsShown();
        return static_cast<int>(std::count_if(shown.begin(), shown.end(),
                                              [&](const auto& alert) { return alert.title == title; }));
    }
    static std::vector<std::string> AlertTitles() {
        std::vector<std::string> titles;
        for (const auto& alert : platform::inspect::AlertsShown()) titles.push_back(alert.title);
        return titles;
    }
    // The titles of the alerts as the user meets them on top of the screen: looked at now, after
    // each of two seconds of reading, and after each answer with the first button, until three
    // seconds pass without an alert. An alert that comes back on top after covering ones went is
    // met again.
    std::vector<std::string> AlertsMet() {
        std::vector<std::string> met;
        const platform::AlertView* last = nullptr;
        auto look = [&] {
            const platform::AlertView* top = platform::inspect::VisibleAlert();
            if (top && top != last) met.push_back(top->Title());
            last = top;
        };
        look();
        for (int second = 0; second < 2; ++second) {
            Advance(1.0);
            look();
        }
        for (int quiet = 0; quiet < 3 && met.size() < 10;) {
            if (platform::inspect::VisibleAlert()) {
                PressAlertButton(0);
                quiet = 0;
            } else {
                Advance(1.0);
                ++quiet;
            }
            look();
        }
        return met;
    }
};

TEST_F(AppStartupTest, TheHomeAreaLaunchShowsFiveTabsAndTheHomeMenu) {
    Launch();
    auto& tabs = *App().TabBarController();
    std::vector<std::string> roots;
    std::vector<std::string> titles;
    for (const auto& stack : tabs.ViewControllers()) {
        auto* navigation = dynamic_cast<platform::NavigationController*>(stack.get());
        ASSERT_NE(navigation, nullptr);
        roots.push_back(platform::inspect::StackNames(*navigation).front());
        titles.push_back(stack->GetTabBarItem()->Title());
        EXPECT_NE(stack->GetTabBarItem()->GetImage(), nullptr) << titles.back();
    }
    EXPECT_THAT(roots, ElementsAre("MainMenuView", "BusinessSearch", "MyFeeInfo", "BusinessRankingListView",
                                   "SettingMenuView"));
    EXPECT_THAT(titles, ElementsAre("首页", "搜索", "我的话费", "排行榜", "设置"));
    EXPECT_EQ(tabs.SelectedIndex(), 0);
    EXPECT_EQ(App().FeeStack()->GetView()->Tag(), 1);
    EXPECT_EQ(App().MyMobileStack()->GetView()->Tag(), 2);

    const std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr("== 哈维掌上营业厅 =="));
    for (const char* row :
         {"我的移动", "业务大厅", "推荐服务", "客户服务", "公告通知", "云汀东城", "点击此处登录"})
        EXPECT_THAT(screen, HasSubstr(row));
    EXPECT_EQ(App().SettingStack()->TopViewController()->GetNavigationItem()->Title(), "系统设置");
    EXPECT_EQ(App().FeeStack()->TopViewController()->GetNavigationItem()->Title(), "话费余额查询");
    EXPECT_TRUE(platform::inspect::UnreadableTexts().empty());
}

TEST_F(AppStartupTest, OutsideTheHomeAreaTheThirdTabIsTheOtherAreaList) {
    std::filesystem::create_directories(Documents());
    orlen::SessionHub::Instance().SetAreaCode("22");
    orlen::SessionHub::Instance().SaveLoginInfo();
    orlen::SessionHub::Reset();
    Launch();
    auto& tabs = *App().TabBarController();
    auto* third = dynamic_cast<platform::NavigationController*>(tabs.ViewControllers()[2].get());
    ASSERT_NE(third, nullptr);
    EXPECT_THAT(platform::inspect::StackNames(*third), ElementsAre("OtherMyMobileListView"));
    EXPECT_EQ(third->GetTabBarItem()->Title(), "我的话费");
    EXPECT_THAT(Screen(), HasSubstr("外地用户登录"));
}

// The service's latest version against the client's 2.1.0, by numeric parts.
TEST_F(AppStartupTest, ANewerServiceVersionSetsTheFlagAndTheHomeMenuOffersItOnce) {
    struct Case {
        const char* latest;
        bool newer;
    };
    for (const Case& c : {Case{"2.1.0", false}, Case{"2.1", false}, Case{"2.0.9", false},
                          Case{"2.10.0", true}, Case{"2.1.1", true}}) {
        SCOPED_TRACE(c.latest);
        EXPECT_EQ(kavrin::VersionText::IsNewer(c.latest, "2.1.0"), c.newer);
    }
    ScriptStartup("2.10.0", true);
    Launch();
    EXPECT_TRUE(orlen::AppSettings::Instance().NewVersionAvailable());
    Advance(1.0);
    EXPECT_THAT(AlertTitles(), ElementsAre("发现新版本"));
    EXPECT_FALSE(orlen::AppSettings::Instance().NewVersionAvailable());
    PressAlertButton(1);
    EXPECT_THAT(platform::inspect::UrlsOpened(),
                ElementsAre(orlen::AppSettings::Instance().DownloadPageUrl()));
    Advance(3.0);
    EXPECT_EQ(AlertTitles().size(), 1u) << "once per flag";
}

TEST_F(AppStartupTest, TheSameVersionOffersNothing) {
    ScriptStartup("2.1.0", true);
    Launch();
    EXPECT_FALSE(orlen::AppSettings::Instance().NewVersionAvailable());
    Advance(2.0);
    EXPECT_TRUE(AlertTitles().empty());
}

TEST_F(AppStartupTest, AStartupReplyWithoutTheUpdateFlagStopsThePollAndStillFetchesNotices) {
    ScriptStartup("2.1.0", false);
    Launch();
    EXPECT_FALSE(App().UpdatePollTimer()->IsValid());
    EXPECT_EQ(Received(commands::kCheckDataUpdate), 0);
    EXPECT_EQ(Received(commands::kListNotices), 1);
    EXPECT_TRUE(std::filesystem::exists(Documents() / "data/list_notices.xml"));
    EXPECT_TRUE(std::filesystem::exists(Documents() / "data/list_recommended.xml"));
}

// A failed start-up check, whatever the failure: no update check, no notices, the poll stopped,
// nothing told to the user, and the application goes on.
enum class Failure { Refusal, Undecodable, ServiceDown };

class FailedStartupTest : public AppStartupTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailedStartupTest, StopsThePollAndFetchesNoNotices) {
    testsupport::RefusingPort closed;
    switch (GetParam()) {
        case Failure::Refusal:
            Service().Script(commands::kStartupCheck, ScriptedReply::Refusal());
            break;
        case Failure::Undecodable:
            Service().Script(commands::kStartupCheck, ScriptedReply::Undecodable());
            break;
        case Failure::ServiceDown:
            testsupport::WriteFile(
                Harness().Home() / "halvex.conf",
                "service_url = http://127.0.0.1:" + std::to_string(closed.Port()) + "/pova/service\n");
            orlen::AppSettings::Reset();
            break;
    }
    Launch();
    EXPECT_FALSE(App().UpdatePollTimer()->IsValid());
    EXPECT_EQ(Received(commands::kListNotices), 0);
    EXPECT_EQ(Received(commands::kCheckDataUpdate), 0);
    EXPECT_FALSE(std::filesystem::exists(Documents() / "data/list_recommended.xml"));
    if (GetParam() != Failure::Undecodable) {
        EXPECT_THAT(AlertTitles(), ElementsAre()) << "the start-up check fails silently";
    } else {
        // The request sender tells of a reply it cannot read, whatever the request.
        EXPECT_EQ(AlertTitles().size(), 1u);
        PressAlertButton(0);
    }
    SelectTab(1);
    EXPECT_THAT(Screen(), HasSubstr("== 业务搜索 =="));
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedStartupTest,
                         ::testing::Values(Failure::Refusal, Failure::Undecodable, Failure::ServiceDown));

// The service answers the start-up check, naming a newer client, and then fails the update
// check. The user meets the update check's failure once (after why its reply was unusable, when
// it was), and the newer client after it, not over it.
enum class UpdateCheckFailure { EmptyReply, ServerError };

class FailedUpdateCheckTest : public AppStartupTest,
                              public ::testing::WithParamInterface<UpdateCheckFailure> {};

TEST_P(FailedUpdateCheckTest, IsToldOnceAndTheNewVersionIsOfferedAfterIt) {
    ScriptStartup("2.10.0", true);
    const bool empty = GetParam() == UpdateCheckFailure::EmptyReply;
    Service().Script(commands::kCheckDataUpdate,
                     empty ? ScriptedReply::Empty() : ScriptedReply::HttpStatus(500));
    Launch();
    EXPECT_EQ(Received(commands::kCheckDataUpdate), 1);
    const std::vector<std::string> told = empty ? std::vector<std::string>{"数据错误", "提示", "发现新版本"}
                                                : std::vector<std::string>{"提示", "发现新版本"};
    EXPECT_EQ(AlertsMet(), told);
    std::vector<std::string> messages = platform::inspect::AlertMessagesShown();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "未能从服务取得可用的答复，请检查网络后再试。"),
              1);
    if (empty) {
        EXPECT_THAT(messages, ::testing::Contains("无法读取服务的回复：无法识别的结果代码（）"));
    }
}

INSTANTIATE_TEST_SUITE_P(EmptyReplyOrServerError, FailedUpdateCheckTest,
                         ::testing::Values(UpdateCheckFailure::EmptyReply, UpdateCheckFailure::ServerError));

// The home menu merges the shipped list when it first appears (three notices); the start-up
// traffic, slower here, merges the service's list (four) afterwards. The menu shows the count
// of each merge at once.
TEST_F(AppStartupTest, TheNoticeBadgeShowsTheCountOfEachMergeAtOnce) {
    Service().Script(commands::kListNotices, ScriptedReply::Delayed(std::chrono::milliseconds(300)));
    Harness().Start("AppDelegate");
    EXPECT_EQ(NoticeRowBadge(), 3);
    Settle();
    const auto& fresh = orlen::SessionHub::Instance().NoticeStore().NewIds();
    ASSERT_EQ(fresh.size(), 4u) << "the demo service lists four notices";
    EXPECT_EQ(platform::Application::Shared().IconBadgeNumber(), 4);
    EXPECT_EQ(NoticeRowBadge(), 4);
}

// Declining stamps the data with the moment of the decline, saved, so that the next check asks
// only for newer files: these are not offered again.
TEST_F(AppStartupTest, DecliningNewFilesStampsTheDataAndTheyAreNotOfferedAgain) {
    PutUpdateFile("catalogue/data/business.xml", 4000);
    Launch();
    EXPECT_EQ(Received(commands::kCheckDataUpdate), 1);
    Advance(1.0);
    EXPECT_EQ(AlertsTitled("数据更新"), 1);
    EXPECT_FALSE(App().UpdatePollTimer()->IsValid());
    auto* alert = platform::inspect::VisibleAlert();
    ASSERT_EQ(alert->Title(), "数据更新");
    EXPECT_EQ(alert->ButtonTitleAtIndex(0), "忽略");
    const std::string before = kavrin::KavrinFormat::NowText();
    PressAlertButton(0);
    Advance(3.0);
    EXPECT_EQ(AlertsTitled("数据更新"), 1);

    orlen::AppSettings::Reset();
    const std::string stamp = orlen::AppSettings::Instance().DataUpdateTime();
    EXPECT_GE(stamp, before) << "saved";
    EXPECT_LE(stamp, kavrin::KavrinFormat::NowText());
    auto& manager = orlen::BusinessUpdateManager::Instance();
    manager.ClearResponse();
    manager.CheckForUpdates();
    EXPECT_FALSE(manager.HasUpdates());
}

// While a record stands whose files are to be fetched again, the data are known to be mixed: the
// decline leaves the stamp as it is, so that the next check still offers the groups that mend them.
TEST_F(AppStartupTest, DecliningWhileFilesAreToBeFetchedAgainLeavesTheStampAndTheyAreOffered) {
    PutUpdateFile("catalogue/data/business.xml", 4000);
    std::filesystem::create_directories(Documents());
    orlen::UpdateRecord{"2026-12-15 07:30:00",
                        {{"catalogue/data/business.xml", "/catalogue/data/business.xml", {}, {}, true}}}
        .Write(Documents());
    Launch();
    Advance(1.0);
    auto* alert = platform::inspect::VisibleAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->Title(), "数据更新");
    PressAlertButton(0);
    Advance(3.0);

    orlen::AppSettings::Reset();
    EXPECT_EQ(orlen::AppSettings::Instance().DataUpdateTime(), "2012-01-01 00:00:00");
    auto& manager = orlen::BusinessUpdateManager::Instance();
    manager.ClearResponse();
    manager.CheckForUpdates();
    EXPECT_TRUE(manager.HasUpdates());
    EXPECT_TRUE(std::filesystem::exists(Documents() / "update-staging.list"));
}

// A run stopped (a crash, a kill) once its files were all in is finished by the next start,
// before the start-up traffic asks for updates with the data stamp: the recorded stamp is newer
// than the file on offer.
TEST_F(AppStartupTest, AnUpdateStoppedWhileInstallingIsFinishedByTheNextStart) {
    PutUpdateFile("业务目录/data/business.xml", 4000);
    const std::filesystem::path staged = Documents() / "update-staging/业务目录/data/business.xml";
    std::filesystem::create_directories(staged.parent_path());
    std::filesystem::copy_file(
        HALVEX_SOURCE_DIR "/tools/demo-service/update-files/业务目录/data/business.xml", staged);
    orlen::UpdateRecord{"2026-12-15 07:30:00",
                        {{"业务目录/data/business.xml", "/业务目录/data/business.xml",
                          orlen::FileIdentity::Of(staged), orlen::PlaceBefore{}}}}
        .Write(Documents());
    Launch();
    EXPECT_EQ(orlen::AppSettings::Instance().DataUpdateTime(), "2026-12-15 07:30:00");
    EXPECT_FALSE(orlen::BusinessUpdateManager::Instance().HasUpdates());
    EXPECT_NE(orlen::BusinessCatalog::Instance()->FindByCode("VA2007"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(staged));
    EXPECT_FALSE(std::filesystem::exists(Documents() / "update-staging.list"));
}

// A run stopped once it had moved the new catalogue in, whose other file is then lost from the
// staging folder: the next start cannot finish it and undoes it before any catalogue reads its
// file. The catalogue place held nothing, so the bundle's catalogue is read, the stamp stays and
// the update is offered again.
TEST_F(AppStartupTest, AnUpdateStoppedWhileInstallingThatCannotBeFinishedIsUndoneByTheNextStart) {
    namespace fs = std::filesystem;
    PutUpdateFile("业务目录/data/business.xml", 4000);
    const fs::path update = HALVEX_SOURCE_DIR "/tools/demo-service/update-files/业务目录/data";
    const fs::path installed = Documents() / "data/business.xml";
    std::vector<orlen::RecordedFile> files;
    for (const std::string name : {"business.xml", "business_text.xml"}) {
        const fs::path staged = Documents() / "update-staging/业务目录/data" / name;
        fs::create_directories(staged.parent_path());
        fs::copy_file(update / name, staged);
        files.push_back({"业务目录/data/" + name, "/业务目录/data/" + name, orlen::FileIdentity::Of(staged),
                         orlen::record_forms::KeepAside(Documents(), "data/" + name)});
    }
    orlen::UpdateRecord{"2026-12-15 07:30:00", files}.Write(Documents());
    fs::create_directories(installed.parent_path());
    fs::rename(Documents() / "update-staging/业务目录/data/business.xml", installed);
    fs::remove(Documents() / "update-staging/业务目录/data/business_text.xml");

    Launch();
    EXPECT_EQ(orlen::BusinessCatalog::Instance()->FindByCode("VA2007"), nullptr)
        << "the new catalogue was read";
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(fs::exists(Documents() / "update-staging.list"));
    EXPECT_EQ(orlen::AppSettings::Instance().DataUpdateTime(), "2012-01-01 00:00:00");
    EXPECT_TRUE(orlen::BusinessUpdateManager::Instance().HasUpdates());
}

TEST_F(AppStartupTest, AcceptingNewFilesOpensTheUpdateListOnTheSelectedTab) {
    PutUpdateFile("halls/data/halls.xml", 1500);
    ScriptStartup("2.1.0", true);
    Launch();
    SelectTab(4);
    Advance(1.0);
    ASSERT_EQ(platform::inspect::VisibleAlert()->Title(), "数据更新");
    PressAlertButton(1);
    EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView", "UpdateFileListView"));
}

TEST_F(AppStartupTest, AnUpdateCheckWithoutFilesLeavesThePollRunningAndOffersNothing) {
    Launch();
    EXPECT_EQ(Received(commands::kCheckDataUpdate), 1);
    Advance(5.0);
    EXPECT_TRUE(App().UpdatePollTimer()->IsValid());
    EXPECT_EQ(AlertsTitled("数据更新"), 0);
}

TEST_F(AppStartupTest, AMemoryWarningKeepsTheSubscriberAndReloadsTheCataloguesOnNextUse) {
    Launch();
    LogIn("13812340001");
    const auto halls = orlen::HallCatalog::Instance();
    const auto businesses = orlen::BusinessCatalog::Instance();
    const int hallCount = halls->Count();
    ASSERT_GT(hallCount, 0);
    platform::UserMemoryWarning();
    RunUntilIdle();
    EXPECT_EQ(orlen::SessionHub::Instance().UserNumber(), "13812340001");
    EXPECT_EQ(orlen::CatalogSlot<orlen::HallCatalog>(), nullptr);
    EXPECT_NE(orlen::HallCatalog::Instance(), halls);
    EXPECT_EQ(orlen::HallCatalog::Instance()->Count(), hallCount);
    EXPECT_NE(orlen::BusinessCatalog::Instance(), businesses);
    EXPECT_EQ(AlertsTitled(kavrin::pova::common::MessageHelper::SilencedTitle()), 0)
        << "the notice goes to the diary only";
    EXPECT_EQ(platform::inspect::VisibleAlert(), nullptr);
    std::string diary;
    for (const auto& entry : std::filesystem::directory_iterator(Documents() / "logs")) {
        diary += testsupport::ReadFile(entry.path());
    }
    EXPECT_THAT(diary, HasSubstr(std::string(app_texts::kMemoryWarningText)));
}

TEST_F(AppStartupTest, BecomingActiveLeavesOtherScreensAlone) {
    Launch();
    Tap("业务大厅");
    const auto before = SelectedStackNames();
    platform::UserActivate();
    RunUntilIdle();
    EXPECT_EQ(SelectedStackNames(), before);
}

}  // namespace
}  // namespace application
