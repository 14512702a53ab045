/*
 * Runs the whole client inside a test process and drives it as a user would. The constructor
 * prepares a temporary home, a demo service and a configuration that points to it, and clears the
 * program's singletons; Launch then starts the application. The gesture helpers act through the
 * user-input API and run the main thread until idle, so a test can look at the result at once.
 * Helpers that reach the application's tabs need Launch first. Work on other threads is waited for
 * only by Settle.
 */
#include "app/testing/screen_fixture.h"

#include <chrono>
#include <fstream>

#include "app/application_classes.h"
#include "appdata/app_settings.h"
#include "appdata/area_catalog.h"
#include "appdata/business_catalog.h"
#include "appdata/catalog_mode_switch.h"
#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"
#include "appdata/directory_catalog.h"
#include "appdata/hall_catalog.h"
#include "appdata/ranking_catalog.h"
#include "appdata/session_hub.h"
#include "foundation/common/date_time.h"
#include "platform/runloop/thread.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/user_input.h"
#include "testsupport/test_ports.h"
#include "transfer/update/business_update_manager.h"
#include "uitoolkit/contact_store.h"
#include "uitoolkit/kvn_location_manager.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application::testing {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;

namespace {

// Most slots are emptied. The business and text catalogs stay in their slots and are reset in
// place, if they were ever made. The area and sub-area codes are put back to their defaults by
// hand, as the mode switch itself is not replaced.
void ResetCatalogs() {
    orlen::CatalogSlot<orlen::HallCatalog>().reset();
    orlen::CatalogSlot<orlen::HotspotCatalog>().reset();
    orlen::CatalogSlot<orlen::MapSpanTable>().reset();
    orlen::CatalogSlot<orlen::AreaCatalog>().reset();
    orlen::CatalogSlot<orlen::SubAreaCatalog>().reset();
    orlen::CatalogSlot<orlen::RankingCatalog>().reset();
    orlen::CatalogSlot<orlen::RankingCategoryCatalog>().reset();
    orlen::CatalogSlot<orlen::MyMobileFunctionCatalog>().reset();
    orlen::CatalogSlot<orlen::DirectoryCatalog>().reset();
    orlen::CatalogSlot<orlen::ScoredDirectoryCatalog>().reset();
    if (auto businesses = orlen::CatalogSlot<orlen::BusinessCatalog>()) businesses->Reset();
    if (auto texts = orlen::CatalogSlot<orlen::BusinessTextCatalog>()) texts->Reset();
    auto& location = orlen::CatalogModeSwitch::Instance();
    location.SetAreaCode(std::string(orlen::catalog_texts::kDefaultAreaCode));
    location.SetSubAreaCode(std::string(orlen::catalog_texts::kDefaultSubAreaCode));
}

// The singletons of the program, as at a fresh start.
void ResetProgram() {
    // Runs both before and after each test, so a test neither inherits the state of an earlier one
    // nor leaves its own behind.
    orlen::BusinessUpdateManager::Reset();
    orlen::SessionHub::Reset();
    orlen::AppSettings::Reset();
    ResetCatalogs();
    common::ContactStore::Reset();
    common::NumberPadDoneButton::Reset();
    common::KVNLocationManager::Reset();
    common::MessageHelper::OnAlertClicked(nullptr, 0);
}

}  // namespace

// The order matters: the update folder exists before the service is given it as its FTP root, and
// the service exists before its URL is written to halvex.conf. The application is not started
// here, which leaves a test room to script replies or put update files before Launch.
ScreenTest::ScreenTest() : harness_(HALVEX_SOURCE_DIR "/resources") {
    RegisterApplicationClasses();
    std::filesystem::create_directories(UpdateFolder());
    halvex::demo::DemoServiceOptions options;
    options.dataFolder = peerFolder_.Path() / "demo-data";
    options.ftpRoot = UpdateFolder();
    options.logFile = peerFolder_.Path() / "demo-service.log";
    options.port = testsupport::TestListenPort();
    service_ = std::make_unique<halvex::demo::DemoService>(options);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the client can read it.
    std::ofstream(harness_.Home() / "halvex.conf") << "service_url = " << service_->Url() << "\n";
    ResetProgram();
}

// Threads are joined first, while the application and the singletons they may use still exist; the
// singletons are reset last. The members then go in reverse order of declaration: the service
// before the home, and the folder with the service's data and log at the end.
ScreenTest::~ScreenTest() {
    Settle();
    platform::AlertView::Reset();
    platform::Application::Shutdown();
    harness_.RunUntilIdle();
    ResetProgram();
}

// The delegate is found by its registered name, which is why the constructor registers the
// classes.
void ScreenTest::Launch() {
    harness_.Start("AppDelegate");
    Settle();
}

void ScreenTest::Settle() {
    // A thread may start another (the start-up traffic starts the update check).
    for (int round = 0; round < 3; ++round) {
        // Joining comes before running the main thread, so that work a finished thread left for it
        // is done in the same round. The three rounds are a fixed limit, not a wait until no
        // thread remains.
        platform::Thread::JoinAll();
        harness_.RunUntilIdle();
    }
}

AppDelegate& ScreenTest::App() {
    return dynamic_cast<AppDelegate&>(*platform::Application::Shared().Delegate());
}

// Writes the given number of 'x' characters, making the group's folder when needed. The stream is
// closed before the date is set, as a later write would change the date again.
void ScreenTest::PutUpdateFile(const std::string& relative, std::size_t bytes) const {
    const auto path = UpdateFolder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(kavrin::DateTime(2012, 4, 20, 9, 0, 0).ToTimePoint()));
}

std::string ScreenTest::Screen() {
    return platform::inspect::RenderScreen().text;
}

// Throws when nothing is selected or the selected tab is no navigation stack, so callers may use
// the reference unchecked.
platform::NavigationController& ScreenTest::SelectedStack() {
    auto* tabs = App().TabBarController();
    auto* stack = dynamic_cast<platform::NavigationController*>(tabs->SelectedViewController());
    if (!stack) throw std::logic_error("the selected tab is no navigation stack");
    return *stack;
}

platform::ViewController* ScreenTest::TopScreen() {
    return SelectedStack().TopViewController();
}

std::vector<std::string> ScreenTest::SelectedStackNames() {
    return platform::inspect::StackNames(SelectedStack());
}

// Renders the screen anew and needs exactly one match. On none or several, the assertion prints
// the screen and leaves this function only; the calling test runs on, marked as failed.
void ScreenTest::Tap(const std::string& text) {
    const auto screen = platform::inspect::RenderScreen();
    const auto found = screen.FindByName(text);
    ASSERT_EQ(found.size(), 1u) << "\"" << text << "\" names " << found.size() << " targets on\n"
                                << screen.text;
    const auto& target = *found.front();
    if (target.isRow) {
        platform::UserTapRow(*target.table, target.row);
    } else {
        platform::UserTap(*target.view);
    }
    harness_.RunUntilIdle();
}

// Counts tabs from 0, left to right. The tap passes the tab bar's delegate, which may refuse it,
// so the selection need not change.
void ScreenTest::SelectTab(int index) {
    platform::UserSelectTab(*App().TabBarController(), index);
    harness_.RunUntilIdle();
}

void ScreenTest::PressAlertButton(int index) {
    platform::UserPressAlertButton(index);
    harness_.RunUntilIdle();
}

void ScreenTest::GoBack() {
    platform::UserGoBack(SelectedStack());
    harness_.RunUntilIdle();
}

// Sets the user number in the session and nothing else: no request goes to the service and no
// login screen is closed.
void ScreenTest::LogIn(const std::string& number) {
    orlen::SessionHub::Instance().SetUserNumber(number);
}

}  // namespace application::testing
