// A URL the application opens (a call, a web page, a route) leaves the application on the
// phone: the stand-in shows on the screen what would open, until the person is back.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sample/sample_app.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"

namespace sample {
namespace {

using Lines = std::vector<std::string>;

// Starts the sample and moves to its second tab, where the "Website" button is.
class OpenedUrlTest : public ::testing::Test {
protected:
    OpenedUrlTest() : harness_(std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata") {
        SampleAppDelegate::Register();
        harness_.Start("SampleAppDelegate");
        UserSelectTab(*App().tabs, 1);
        harness_.RunUntilIdle();
        // Launching and changing tabs write to the log, and a test here expects it to be empty.
        SampleLog().clear();
    }

    // Drops the closing line break, then takes what follows the one before it: "a\nb\n" gives "b".
    // For a single line rfind returns npos, and adding 1 wraps it to 0, so the whole line is
    // returned.
    static std::string LastLine() {
        std::string text = inspect::RenderScreen().text;
        text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }
    void OpenWebsite() {
        UserTap(*inspect::FindButton("Website"));
        harness_.RunUntilIdle();
    }

    AppHarness harness_;
};

TEST_F(OpenedUrlTest, TheScreenNamesTheUrlAndTheApplicationStaysAsItWas) {
    const std::string before = inspect::RenderScreen().text;
    OpenWebsite();
    EXPECT_EQ(LastLine(), "(系统将打开：http://www.example.com/client)");
    EXPECT_EQ(inspect::UrlsOpened(), Lines{"http://www.example.com/client"});
    // Finding the old text at position 0 means the new text starts with all of it, so the notice
    // is added at the end.
    EXPECT_EQ(inspect::RenderScreen().text.rfind(before, 0), 0u) << "the screen under it is as it was";
    EXPECT_EQ(inspect::VisibleAlert(), nullptr) << "not an alert of the application";
    // The message is evaluated only when the check fails, and then the log has a front line.
    EXPECT_TRUE(SampleLog().empty()) << "no callback of the application: " << SampleLog().front();

    harness_.Advance(30);
    EXPECT_EQ(LastLine(), "(系统将打开：http://www.example.com/client)") << "time passing leaves it";
}

TEST_F(OpenedUrlTest, ThePersonComingBackTakesItAway) {
    // One way of coming back, run after a URL has been opened anew.
    struct Case {
        const char* name;
        std::function<void()> back;
    };
    auto& settings = *App().settings;
    const Case cases[] = {
        {"a touch anywhere",
         [] {
             UserTapAt({160, 240});
         }},
        {"an input to a view", [&] { UserScroll(*settings.scroll_, 40); }},
        {"typing", [&] { UserType(*settings.search_, "营业厅"); }},
        {"the application coming to the front", [] { UserActivate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWebsite();
        ASSERT_NE(LastLine().find("系统将打开"), std::string::npos);
        c.back();
        harness_.RunUntilIdle();
        EXPECT_EQ(inspect::RenderScreen().text.find("系统将打开"), std::string::npos);
        // The application's own record of the URL is cleared too, not just the line on the screen.
        EXPECT_EQ(Application::Shared().OpeningUrl(), "");
    }
}

TEST_F(OpenedUrlTest, AnInputThatOpensAUrlShowsItsOwnAndARefusedOneLeavesTheLast) {
    OpenWebsite();
    UserSelectTab(*App().tabs, 0);
    UserTapRow(*App().list->tableView_, {0, 0});
    harness_.RunUntilIdle();
    auto* text = inspect::VisibleViewsOf<TextView>().at(0);
    // The link is chosen by its text, and the hyphen is gone from the tel: URL that it opens.
    UserTapLink(*text, "020-81230000");
    harness_.RunUntilIdle();
    EXPECT_EQ(LastLine(), "(系统将打开：tel:02081230000)");

    auto alert = std::make_shared<AlertView>("Busy", "Please wait", "OK");
    alert->Show();
    harness_.RunUntilIdle();
    EXPECT_THROW(UserTapLink(*text, 1), AlertOpenError);
    // Searches the whole text, because the alert is on the screen as well now.
    EXPECT_NE(inspect::RenderScreen().text.find("(系统将打开：tel:02081230000)"), std::string::npos)
        << "a refused input changes nothing";
    // The website and the call. The refused tap adds no third.
    EXPECT_EQ(inspect::UrlsOpened().size(), 2u);
}

}  // namespace
}  // namespace sample
