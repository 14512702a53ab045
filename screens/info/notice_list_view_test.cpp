/*
 * Drives the notice list and its detail screen through a launched app with a scripted service. The
 * tests tap titles as a user would, then check the badge, the pictures, the notice store, the
 * files in Documents and the number of requests the service received. Scripted replies are set
 * before Launch, so that they are in place for the start-up traffic as well. Open must run before
 * Table or PictureOf, which go through the list pointer it sets.
 */
#include "screens/info/notice_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/menu_item_list.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"
#include "foundation/net/net_xml_message.h"
#include "platform/testing/inspection.h"
#include "platform/ui/application.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_responses.h"
#include "screens/info/notice_detail_view.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace orlen = kavrin::pova::orlen;
namespace ct = orlen::catalog_texts;
namespace commands = kavrin::pova::pelcor::commands;
namespace fs = std::filesystem;

// The start-up traffic writes the service's notice list (four notices, the fourth without a
// detail file in the bundle).
class NoticeListViewTest : public testing::ScreenTest {
protected:
    // A failed ASSERT in this helper leaves only Open, not the calling test.
    void Open() {
        Tap("公告通知");
        list = TopAs<NoticeListView>();
        ASSERT_NE(list, nullptr);
    }
    platform::TableView& Table() { return *list->tableView; }
    static orlen::NoticeStore& Store() { return orlen::SessionHub::Instance().NoticeStore(); }
    static int Badge() { return platform::Application::Shared().IconBadgeNumber(); }
    // The count covers everything received so far, so an unchanged number after another visit
    // means that no further request went out.
    int Requests(std::string_view command) {
        const auto received = Service().ReceivedCommands();
        return static_cast<int>(std::count(received.begin(), received.end(), command));
    }
    // Asks the source for the cell anew, so the picture reflects the store's marks at this moment;
    // a cell without an image gives an empty name.
    std::string PictureOf(int row) {
        auto image = Table().CellForRowAtIndexPath({0, row})->GetImageView()->GetImage();
        return image ? image->Name() : std::string();
    }
    fs::path DetailInDocuments(const std::string& id) const {
        return Documents() / (std::string(ct::files::kNoticeDetailPrefix) + id + ".xml");
    }
    // A notice list in Documents naming these ids.
    void WriteList(const std::vector<std::string>& ids) {
        orlen::MenuItemList notices;
        for (const auto& id : ids) {
            auto item = std::make_shared<orlen::MenuItem>();
            item->SetTitle("公告 " + id);
            item->SetTargetKey(id);
            notices.Add(item);
        }
        // The list is read from Documents before the bundle, so this file decides which rows the
        // screen shows. The folder may not exist yet and is made first.
        const auto path = Documents() / std::string(ct::files::kNoticeList);
        fs::create_directories(path.parent_path());
        notices.Save(path.string());
    }

    NoticeListView* list = nullptr;
};

TEST_F(NoticeListViewTest, NewNoticesAreMarkedAndOpeningOneMarksItReadAndLowersTheBadge) {
    Launch();
    EXPECT_EQ(Badge(), 4) << "every listed notice is new at first";
    Open();
    ASSERT_EQ(Table().NumberOfRowsInSection(0), 4);
    EXPECT_THAT(PictureOf(0), HasSubstr("notice_unread"));
    Tap("系统升级公告");
    EXPECT_EQ(Badge(), 3) << "at once";
    EXPECT_EQ(TopAs<NoticeDetailView>()->NoticeId(), "N2012031502");
    EXPECT_THAT(Screen(), HasSubstr("系统升级"));
    // Going back makes the list appear again with a new source, so row 1 now shows the read
    // picture while row 0, not opened, stays unread.
    GoBack();
    EXPECT_THAT(PictureOf(1), HasSubstr("notice_read"));
    EXPECT_THAT(PictureOf(0), HasSubstr("notice_unread"));
    EXPECT_THAT(Store().ReadIds(), ElementsAre("N2012031502"));
    // The second visit finds the id no longer among the new ones and must neither lower the badge
    // again nor list the id twice.
    Tap("系统升级公告");
    GoBack();
    EXPECT_EQ(Badge(), 3) << "a read notice changes nothing";
    EXPECT_THAT(Store().ReadIds(), ElementsAre("N2012031502"));
}

TEST_F(NoticeListViewTest, AShippedDetailSendsNoRequestAndAFetchedOneIsKeptInDocuments) {
    Launch();
    Open();
    // This notice has a detail in the bundle, so the flag is already true once the view has
    // loaded.
    Tap("春季流量优惠活动开始了");
    EXPECT_TRUE(TopAs<NoticeDetailView>()->HasDetailFile());
    EXPECT_EQ(Requests(commands::kGetNoticeDetail), 0);
    GoBack();

    Tap("营业厅预约服务上线");
    Settle();
    EXPECT_EQ(Requests(commands::kGetNoticeDetail), 1);
    EXPECT_TRUE(fs::exists(DetailInDocuments("N2012050104")));
    auto* detail = TopAs<NoticeDetailView>();
    EXPECT_EQ(detail->lblTitle->Text(), "营业厅预约服务上线");
    EXPECT_THAT(detail->memDetail->Text(), HasSubstr("凭预约号优先叫号"));
    GoBack();
    // Each tap makes a new detail screen that remembers nothing of the first, so only the kept
    // file can spare the request.
    Tap("营业厅预约服务上线");
    Settle();
    EXPECT_EQ(Requests(commands::kGetNoticeDetail), 1) << "the kept file serves the next visit";
    EXPECT_THAT(TopAs<NoticeDetailView>()->memDetail->Text(), HasSubstr("凭预约号优先叫号"));
}

TEST_F(NoticeListViewTest, ARefusedDetailShowsTheDefaultsAndNoPath) {
    // A refusal is still an answer: the screen shows its detail, finds no file to read and falls
    // back to the defaults.
    Service().Script(commands::kGetNoticeDetail, ScriptedReply::Refusal());
    Launch();
    Open();
    Tap("营业厅预约服务上线");
    Settle();
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);
    auto* detail = TopAs<NoticeDetailView>();
    EXPECT_EQ(detail->lblTitle->Text(), ct::kNoticeTitleDefault);
    EXPECT_EQ(detail->memDetail->Text(), ct::kNoticeTextDefault);
    // A failed read puts the path it looked for into the text, and that must not reach the user.
    EXPECT_THAT(Screen(), Not(HasSubstr(Documents().string())));
    EXPECT_FALSE(fs::exists(DetailInDocuments("N2012050104")));
}

TEST_F(NoticeListViewTest, ADetailAnsweredByAnotherOperationIsToldAndNeverKept) {
    kavrin::pova::pelcor::PelcorZumoraDetailResponse other;
    // The reply is successful and has both a title and a body, so nothing but its operation tells
    // that it does not belong to the request.
    other.SetResult(kavrin::pova::pelcor::PelcorResultCode::Success);
    other.SetTitle("另一项推荐业务");
    other.SetBody("不是这条公告的内容");
    Service().Script(commands::kGetNoticeDetail, ScriptedReply::Reply(other));
    Launch();
    Open();
    Tap("营业厅预约服务上线");
    Settle();
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr) << "the user is told";
    EXPECT_EQ(platform::inspect::VisibleAlert()->Message(), "无法读取服务的回复：答复与本次请求不符");
    PressAlertButton(0);
    // Such a reply counts as no answer, so the query gives false and the screen returns before
    // showing or keeping anything.
    EXPECT_THAT(Screen(), Not(HasSubstr("另一项推荐业务")));
    EXPECT_FALSE(fs::exists(DetailInDocuments("N2012050104")));
}

TEST_F(NoticeListViewTest, AnIdThatCannotNameAFileIsFetchedAndShownButNeverKept) {
    // The service's list is refused so that it does not compete with the one written below.
    Service().Script(commands::kListNotices, ScriptedReply::Refusal());
    Launch();
    // The id holds path separators and parent steps, so it cannot be one component of a path and
    // gives no file name.
    WriteList({"../../escape"});
    Open();
    Tap("公告 ../../escape");
    Settle();
    EXPECT_EQ(Requests(commands::kGetNoticeDetail), 1);
    EXPECT_EQ(TopAs<NoticeDetailView>()->lblTitle->Text(), ct::kNoticeTitleDefault)
        << "the demo service has no such notice";
    EXPECT_FALSE(fs::exists(Documents() / "escape.xml"));
    EXPECT_FALSE(fs::exists(Documents().parent_path() / "escape.xml"));
    // The two checks above name likely places; this walk covers the whole tree from the parent of
    // Documents, whatever folder the prefix might lead to.
    for (const auto& entry : fs::recursive_directory_iterator(Documents().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();
}

TEST_F(NoticeListViewTest, TheStoreFileIsReadAgainOnlyAfterAMinute) {
    Launch();
    EXPECT_EQ(Badge(), 4);
    // Marks written into the store's file behind the session's back.
    auto writeMarks = [] {
        // A separate store object saves to the same file, so the session's store in memory knows
        // nothing of the change.
        orlen::NoticeStore other;
        other.SetReadIds({"N2012031502"});
        other.SetNewIds({"N2012030101", "N2012040103", "N2012050104"});
        other.Save();
    };
    writeMarks();
    NoticeListView::SyncNoticeStore();
    EXPECT_EQ(Badge(), 4) << "within the minute the marks in memory hold";
    // Written a second time so that the file holds these marks whether or not the sync before has
    // saved the store.
    writeMarks();
    // One second past the minute. The file then gives one read and three new ids, which together
    // are the four listed notices, hence a badge of 3.
    Advance(61);
    NoticeListView::SyncNoticeStore();
    EXPECT_THAT(Store().ReadIds(), ElementsAre("N2012031502")) << "the file's marks after a minute";
    EXPECT_EQ(Badge(), 3);
}

TEST_F(NoticeListViewTest, ALongNoticeScrollsAndAShortOneStillHasTenPointsOfRoom) {
    Launch();
    kavrin::net::NetXmlMessage file;
    file.AddField(ct::columns::kNoticeTitle, "长公告");
    file.AddField(ct::columns::kNoticeText, std::string(3000, 'x'));
    fs::create_directories(DetailInDocuments("N2012050104").parent_path());
    // This notice has no detail in the bundle; with a file in Documents the screen opens without a
    // request, which the count of 0 below confirms.
    file.SaveToFile(DetailInDocuments("N2012050104").string());
    Open();
    Tap("东湖科技园营业厅开业");
    Settle();
    auto* detail = TopAs<NoticeDetailView>();
    // A short text gets the height of the scroll view plus 10: a view 400 points high would scroll
    // over 410.
    EXPECT_DOUBLE_EQ(detail->scrollView->ContentSize().height, detail->scrollView->Frame().Height() + 10);
    GoBack();
    Tap("营业厅预约服务上线");
    Settle();
    EXPECT_EQ(Requests(commands::kGetNoticeDetail), 0);
    detail = TopAs<NoticeDetailView>();
    const auto text = detail->memDetail->Frame();
    EXPECT_GT(text.MaxY(), detail->scrollView->Frame().Height());
    // A long text gets a tenth more than its own height, plus its top and 10 points. For example,
    // 1000 points of text starting at 50 would give 1100 + 50 + 10 = 1160.
    EXPECT_DOUBLE_EQ(detail->scrollView->ContentSize().height,
                     1.1 * detail->memDetail->ContentSize().height + text.origin.y + 10);
    platform::UserScroll(*detail->scrollView, 50);
    RunUntilIdle();
    EXPECT_EQ(detail->scrollView->BackgroundColor(), orlen::AppSettings::Instance().LightGreyColor());
    // Scrolling back to 0 must restore the dark shade, so the colour follows the offset and not
    // merely the fact that the user scrolled.
    platform::UserScroll(*detail->scrollView, 0);
    RunUntilIdle();
    EXPECT_EQ(detail->scrollView->BackgroundColor(), orlen::AppSettings::Instance().DarkGreyColor());
}

}  // namespace
}  // namespace application
