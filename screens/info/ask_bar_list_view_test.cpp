/*
 * Drives the question list, the answer screen and the online question through simulated taps,
 * typing and scrolling. The tests start the app and walk the menus as a user would, then check the
 * cells, frames and composed messages that result. Tests needing their own questions save a menu
 * file into Documents before opening the list, because the list's source reads it only when it is
 * created.
 */
#include "screens/info/ask_bar_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/menu_item_list.h"
#include "appdata/session_hub.h"
#include "platform/graphics/font.h"
#include "platform/sms/message_compose.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "screens/info/ask_bar_detial_view.h"
#include "screens/info/custom_online_service_view.h"
#include "uitoolkit/kvn_badge_view.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace orlen = kavrin::pova::orlen;
namespace ct = orlen::catalog_texts;
namespace fs = std::filesystem;

class AskBarListViewTest : public testing::ScreenTest {
protected:
    // Leaves the list in a raw pointer that the navigation stack's screen backs, so it is for use
    // while that screen is alive.
    void Open() {
        Launch();
        Tap("客户服务");
        Tap("常见问题");
        list = TopAs<AskBarListView>();
        ASSERT_NE(list, nullptr);
    }
    int BadgeOf(int row) {
        auto cell = std::dynamic_pointer_cast<kavrin::pova::common::KVNBadgedCell>(
            list->TableView->CellForRowAtIndexPath({0, row}));
        // -1 stands for a cell that is missing or not a badged one; it can't match an expected
        // number, since those start at 1.
        return cell ? cell->BadgeNumber() : -1;
    }

    AskBarListView* list = nullptr;
};

TEST_F(AskBarListViewTest, QuestionsAreNumberedInRowOrderAlsoInReusedCells) {
    // A long list in Documents: more rows than the screen holds.
    orlen::MenuItemList questions;
    for (int i = 0; i < 30; ++i) {
        auto item = std::make_shared<orlen::MenuItem>();
        item->SetTitle("问题" + std::to_string(i + 1));
        item->SetTargetKey("Q" + std::to_string(i + 1));
        questions.Add(item);
    }
    const auto path = Documents() / std::string(ct::files::kQuestionList);
    fs::create_directories(path.parent_path());
    questions.Save(path.string());
    Open();
    EXPECT_EQ(BadgeOf(0), 1);
    EXPECT_EQ(BadgeOf(1), 2);
    // Moves down 880 points, twenty rows of 44, so that cells which showed the first questions can
    // be taken over by later rows.
    platform::UserScroll(*list->TableView, 20 * 44);
    RunUntilIdle();
    ASSERT_GT(list->TableView->ReuseQueueSize("Item") + list->TableView->VisibleCells().size(), 0u);
    for (const auto& path : list->TableView->IndexPathsForVisibleRows())
        EXPECT_EQ(BadgeOf(path.row), path.row + 1);
    // Back at the top, row 0 must read 1 again, whatever number its cell carried further down.
    platform::UserScroll(*list->TableView, 0);
    RunUntilIdle();
    EXPECT_EQ(BadgeOf(0), 1);
}

TEST_F(AskBarListViewTest, AnAnswerShowsInARowSizedToItsTextWithTappableNumbers) {
    Open();
    Tap(list->TableView->CellForRowAtIndexPath({0, 0})->TextLabel()->Text());
    auto* detail = TopAs<AskBarDetialView>();
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->tableView->AllowsSelection());
    const platform::Font font = platform::Font::Named(orlen::AppSettings::Instance().FontName(), 14);
    // Repeats the screen's own measurement: same font, same separator, width 220. The equality
    // holds only for an answer below the screen's 1000 point cap, so the first question must have
    // a text shorter than that.
    const double height = platform::TextMetrics::Measure(detail->Answer() + "\n\n", font, 220).height;
    EXPECT_DOUBLE_EQ(detail->AnswerSize().height, height);
    EXPECT_DOUBLE_EQ(detail->tableView->RectForRowAtIndexPath({1, 0}).Height(), height + 40);
    EXPECT_DOUBLE_EQ(detail->tableView->RectForRowAtIndexPath({0, 0}).Height(), 44);
    auto answer = detail->AnswerView();
    ASSERT_NE(answer, nullptr);
    EXPECT_DOUBLE_EQ(answer->Frame().Height(), height + 30) << "10 points shorter than its row";
    EXPECT_FALSE(answer->Editable());
    // The answer's text view repeats the question ahead of the answer, although the first row
    // shows it too.
    EXPECT_THAT(answer->Text(), HasSubstr(detail->Question()));
    platform::UserTapRow(*detail->tableView, {0, 0});
    RunUntilIdle();
    EXPECT_FALSE(detail->tableView->IndexPathForSelectedRow().has_value()) << "rows are not selectable";
}

TEST_F(AskBarListViewTest, AMissingAnswerFileShowsTheDefaults) {
    orlen::MenuItemList questions;
    auto item = std::make_shared<orlen::MenuItem>();
    item->SetTitle("没有解答的问题");
    // No answer file exists for this key, so the detail screen has to find the file unread and
    // replace both texts.
    item->SetTargetKey("Q404");
    questions.Add(item);
    const auto path = Documents() / std::string(ct::files::kQuestionList);
    fs::create_directories(path.parent_path());
    questions.Save(path.string());
    Open();
    Tap("没有解答的问题");
    auto* detail = TopAs<AskBarDetialView>();
    EXPECT_EQ(detail->Question(), ct::kQuestionTitleDefault);
    EXPECT_EQ(detail->Answer(), ct::kQuestionTextDefault);
}

TEST_F(AskBarListViewTest, TheOnlineQuestionGoesToTheServiceNumberThroughTheComposer) {
    Open();
    Tap("在线咨询");
    auto* online = TopAs<CustomOnlineServiceView>();
    ASSERT_NE(online, nullptr);
    // The button is disabled only while the push runs, so it must be usable again once the new
    // screen is on top.
    EXPECT_TRUE(list->OnlineButton()->Enabled());
    EXPECT_EQ(online->memQuestion->TextColor(), platform::Color::Gray());
    // Plain spaces, ideographic spaces (U+3000) and a mix with a line break: trimming has to
    // remove each kind for the send to stop at an empty question.
    for (const char* blanks : {"   ", "\u3000\u3000", "\u3000 \n"}) {
        platform::UserType(*online->memQuestion, blanks);
        Tap("发送");
        EXPECT_THAT(platform::inspect::SmsComposed(), IsEmpty()) << "blanks open nothing";
    }
    platform::UserType(*online->memQuestion, "\u3000怎样查询积分？ ");
    Tap("发送");
    // Exactly one message also proves that the three blank sends before it left nothing behind.
    ASSERT_EQ(platform::inspect::SmsComposed().size(), 1u);
    EXPECT_THAT(platform::inspect::SmsComposed().back().recipients, ElementsAre("10658800"));
    EXPECT_EQ(platform::inspect::SmsComposed().back().body, "怎样查询积分？");
}

TEST_F(AskBarListViewTest, LeavingTheQuestionEmptyBringsThePlaceholderBackAndAnUneditedOneIsSentAsItIs) {
    Open();
    Tap("在线咨询");
    auto* online = TopAs<CustomOnlineServiceView>();
    // Nothing has been typed yet, so the placeholder is still the view's real text and passes the
    // empty check.
    Tap("发送");
    ASSERT_EQ(platform::inspect::SmsComposed().size(), 1u);
    EXPECT_EQ(platform::inspect::SmsComposed().back().body, "请输入您的问题。");
    platform::inspect::VisibleComposer()->UserFinish(0);
    RunUntilIdle();
    // Typing an empty text starts an edit, which clears the placeholder; ending it with nothing
    // entered must restore it.
    platform::UserType(*online->memQuestion, "");
    platform::UserEndEditing();
    EXPECT_EQ(online->memQuestion->Text(), "请输入您的问题。");
    platform::UserType(*online->memQuestion, "套餐怎么改");
    platform::UserEndEditing();
    EXPECT_EQ(online->memQuestion->Text(), "套餐怎么改");
}

TEST_F(AskBarListViewTest, OutsideTheHomeAreaTheListHasNoOnlineButton) {
    Launch();
    // Set after the launch but before the tap, since the same menu entry then leads straight to
    // the list instead of the customer-care menu.
    orlen::SessionHub::Instance().SetAreaCode("22");
    Tap("客户服务");
    auto* outside = TopAs<AskBarListView>();
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(outside->ShowOnlineButton());
    // Checks the bar itself as well as the flag, because the flag only takes effect if it is set
    // before the list loads.
    EXPECT_EQ(outside->GetNavigationItem()->RightBarButtonItem(), nullptr);
}

}  // namespace
}  // namespace application
