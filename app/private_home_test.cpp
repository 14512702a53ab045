// What a run of the client leaves in its home: the login, the caches, the settings, the notices
// and their details, the diary, the address book, each its owner's alone, in folders only its
// owner may enter. (A business-data update needs an FTP server, which these tests do not start.)
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/testing/screen_fixture.h"
#include "appdata/session_hub.h"
#include "platform/addressbook/address_book.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"
#include "screens/settings/client_setting_view.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/main_menu_view.h"
#include "testsupport/test_files.h"
#include "tools/demo-service/demo_subscribers.h"

namespace application {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

class PrivateHomeTest : public testing::ScreenTest {
protected:
    PrivateHomeTest() : savedMask_(::umask(022)) {}
    ~PrivateHomeTest() override { ::umask(savedMask_); }

    void DismissAlerts() {
        while (!platform::AlertView::VisibleAlerts().empty()) PressAlertButton(0);
    }
    void LogInThroughTheForm() {
        const auto& subscriber = halvex::demo::kDemoSubscribers[0];
        auto& menu = dynamic_cast<MainMenuView&>(*App().HomeStack()->RootViewController());
        platform::UserTapRow(*menu.tableView, {1, 0});
        RunUntilIdle();
        auto* login = TopAs<ClientLoginView>();
        ASSERT_NE(login, nullptr);
        (void)Screen();  // on the display: the table made its cells
        platform::UserType(*login->NumberField(), std::string(subscriber.number));
        platform::UserType(*login->PasswordField(), std::string(subscriber.password));
        platform::UserEndEditing();
        platform::UserTapBarButton(*login->SubmitButton());
        RunUntilIdle();
        Advance(ClientLoginView::kSettleSeconds + 0.1);
        Advance(ClientLoginView::kSendDelaySeconds);
        Settle();
        ASSERT_EQ(kavrin::pova::orlen::SessionHub::Instance().UserNumber(), subscriber.number);
    }
    void TurnOffTheFirstSwitchOfTheClientSettings() {
        Tap("客户端设置");
        auto* settings = TopAs<ClientSettingView>();
        ASSERT_NE(settings, nullptr);
        auto& toggle = dynamic_cast<platform::Switch&>(
            *settings->tableView->CellForRowAtIndexPath({0, 0})->AccessoryView());
        platform::UserToggleSwitch(toggle);
        RunUntilIdle();
        GoBack();
    }

private:
    mode_t savedMask_;
};

TEST_F(PrivateHomeTest, ARunThroughTheClientLeavesNothingInTheHomeThatOtherUsersMayOpen) {
    // The fixture wrote the configuration, as scripts/run or the user would.
    ASSERT_EQ(::chmod((Harness().Home() / "halvex.conf").c_str(), 0600), 0);
    Launch();  // the start-up check and the notice lists
    Advance(1.1);
    DismissAlerts();
    LogInThroughTheForm();
    SelectTab(2);  // the fees, fetched and cached
    Advance(1.1);
    Settle();
    SelectTab(0);
    Tap("公告通知");
    Tap("营业厅预约服务上线");  // a detail that only the service has
    Settle();
    GoBack();
    SelectTab(4);
    TurnOffTheFirstSwitchOfTheClientSettings();
    auto book = platform::AddressBook::Open();
    book->AddPerson(std::make_shared<platform::AddressBookPerson>("五", "", "王"));
    ASSERT_TRUE(book->Save());
    platform::UserMemoryWarning();  // noted in the diary
    Settle();

    std::set<std::string> seen;
    std::vector<std::string> open;
    for (const auto& entry : fs::recursive_directory_iterator(Harness().Home())) {
        const std::string name = fs::relative(entry.path(), Harness().Home()).string();
        seen.insert(name);
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0) << name;
        if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            open.push_back(name + " " + std::to_string(info.st_mode & 07777));
    }
    EXPECT_THAT(open, IsEmpty());
    EXPECT_THAT(
        seen,
        IsSupersetOf({"Documents", "Documents/login_info.xml", "Documents/settings.xml",
                      "Documents/notice_ids.xml", "Documents/data/list_notices.xml",
                      "Documents/data/list_recommended.xml", "Documents/data/detail/notice_N2012050104.xml",
                      "Documents/fee_summary.xml", "Documents/logs", "Documents/AddressBook.txt"}))
        << "the run wrote what it is meant to check";
    EXPECT_EQ(testsupport::FileMode(Harness().Home()), 0700u);
}

}  // namespace
}  // namespace application
