/*
 * Drives the suggestion form through the launched client, the way a user reaches it: tab, menu
 * row, typing, send button. Time moves under the tests' control through Advance, so the delay
 * between tap and exchange can be checked from both sides. Outcomes are read in three places: the
 * form's own controls, the commands the demo service received, and the suggestions it recorded.
 */
#include "screens/settings/suggest_submit_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/testing/screen_fixture.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "protocol/pelcor_constants.h"
#include "screens/widgets/busy_view.h"
#include "tools/demo-service/suggestion_book.h"

namespace application {
namespace {

using halvex::demo::ScriptedReply;
using halvex::demo::SuggestionBook;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace commands = kavrin::pova::pelcor::commands;

class SuggestSubmitViewTest : public testing::ScreenTest {
protected:
    // The form goes into a member because ASSERT_NE needs a function returning void.
    void Open() {
        Launch();
        SelectTab(4);
        Tap("意见建议");
        form = TopAs<SuggestSubmitView>();
        ASSERT_NE(form, nullptr);
    }
    // Performs the tap only; the exchange waits behind the two-second timer, so a test that
    // expects it must Advance past that.
    void Send() {
        platform::UserTapBarButton(*form->SendButton());
        RunUntilIdle();
    }
    int SuggestionsSent() {
        const auto commands = Service().ReceivedCommands();
        // A name before :: is looked up among namespaces and types only, so the local vector of
        // the same name does not hide the alias.
        return static_cast<int>(std::count(commands.begin(), commands.end(), commands::kSubmitSuggestion));
    }
    std::vector<halvex::demo::Suggestion> Recorded() const {
        return SuggestionBook::Read(UpdateFolder().parent_path() / "demo-data");
    }

    SuggestSubmitView* form = nullptr;
};

TEST_F(SuggestSubmitViewTest, ThePlaceholderGoesWhileTypingAndTheCounterCountsEveryCharacter) {
    Open();
    EXPECT_EQ(form->memSuggest->Text(), "请在这里输入您的意见或建议，我们会认真阅读");
    EXPECT_EQ(form->memSuggest->TextColor(), platform::Color::Gray());
    EXPECT_TRUE(form->lblInputCount->Hidden());
    EXPECT_EQ(form->memSuggest->GetLayer().CornerRadius(), 8);
    platform::UserType(*form->memSuggest, " 信号 好");
    EXPECT_FALSE(form->lblInputCount->Hidden());
    // Blanks count too: space, 信, 号, space, 好 make 5 characters, though they take 11 bytes in
    // UTF-8.
    EXPECT_EQ(form->lblInputCount->Text(), "已输入：5字");
    EXPECT_EQ(form->memSuggest->TextColor(), platform::Color::Black());
    platform::UserType(*form->memSuggest, "");
    platform::UserEndEditing();
    EXPECT_TRUE(form->lblInputCount->Hidden());
    EXPECT_EQ(form->memSuggest->Text(), "请在这里输入您的意见或建议，我们会认真阅读");
    // Light gray here, while the placeholder of a newly opened form is gray.
    EXPECT_EQ(form->memSuggest->TextColor(), platform::Color::LightGray());
}

TEST_F(SuggestSubmitViewTest, BlankOrPlaceholderSuggestionsAreRefusedBeforeAnythingIsSent) {
    Open();
    // Full-width spaces are what a Chinese keyboard types as blanks.
    for (const char* text :
         {"", "   ", "\u3000\u3000", " \u3000\n", "请在这里输入您的意见或建议，我们会认真阅读"}) {
        SCOPED_TRACE(text);
        platform::UserType(*form->memSuggest, text);
        Send();
        ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
        EXPECT_THAT(Screen(), HasSubstr("请输入建议内容"));
        PressAlertButton(0);
        EXPECT_TRUE(form->SendButton()->Enabled());
    }
    // Longer than the two-second delay, so a send scheduled by a refused tap would show in the
    // count.
    Advance(3);
    EXPECT_EQ(SuggestionsSent(), 0);
}

TEST_F(SuggestSubmitViewTest, ASuggestionIsSentAfterTheOverlayAndRecordedAsTypedWithAnEmptyContact) {
    Open();
    platform::UserType(*form->memSuggest, "  希望增加夜间客服  ");
    Send();
    EXPECT_FALSE(form->SendButton()->Enabled()) << "disabled from the tap";
    EXPECT_FALSE(form->Busy()->Hidden());
    Send();  // a second tap while waiting does nothing
    Advance(1.9);
    EXPECT_EQ(SuggestionsSent(), 0) << "not before two seconds";
    // 1.9 + 0.2 = 2.1 seconds since the first tap, just past the delay.
    Advance(0.2);
    Settle();
    EXPECT_EQ(SuggestionsSent(), 1);
    const auto recorded = Recorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].text, "  希望增加夜间客服  ") << "untrimmed";
    EXPECT_EQ(recorded[0].contact, "");
    EXPECT_TRUE(form->Busy()->Hidden());
    EXPECT_THAT(Screen(), HasSubstr("您的建议已提交"));
    PressAlertButton(0);
    EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView"));
}

TEST_F(SuggestSubmitViewTest, ARefusedSuggestionLeavesTheFormReadyForAnotherTry) {
    // Only the first submission is refused; the second try below gets through.
    Service().Script(commands::kSubmitSuggestion, ScriptedReply::Refusal(), 1);
    Open();
    platform::UserType(*form->memSuggest, "营业厅排队太久");
    platform::UserType(*form->edtContact, "13800000000");
    Send();
    Advance(2.1);
    Settle();
    EXPECT_EQ(SuggestionsSent(), 1);
    EXPECT_TRUE(form->Busy()->Hidden());
    EXPECT_TRUE(form->SendButton()->Enabled());
    EXPECT_THAT(SelectedStackNames(), ElementsAre("SettingMenuView", "SuggestSubmitView"));
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);
    // Nothing is typed again, so this also shows that the refusal left the text and contact in the
    // form.
    Send();
    Advance(2.1);
    Settle();
    const auto recorded = Recorded();
    // Two submissions but one record, since the refused one never reached the book.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].contact, "13800000000");
}

}  // namespace
}  // namespace application
