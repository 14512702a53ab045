/*
 * Launches the client, runs its start-up traffic on a second thread and reacts to activation and
 * low memory. Launch first settles an interrupted update, then shows the tabs, schedules a
 * one-second poll and starts the thread. That thread asks the service for a start-up check, starts
 * the business-data check if the reply wants one, and fetches the notices; what touches the
 * delegate goes through the main run loop. The poll watches the update manager and offers new
 * files in an alert. The thread handle sits in a mutex-guarded slot outside the delegate, so the
 * process can wait for it at exit.
 */
#include "app/app_delegate.h"

#include <exception>
#include <filesystem>
#include <mutex>

#include "app/texts.h"
#include "appdata/app_settings.h"
#include "appdata/business_catalog.h"
#include "appdata/catalog_mode_switch.h"
#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"
#include "appdata/hall_catalog.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "foundation/common/version_text.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/main_menu_view.h"
#include "screens/widgets/notice_store_sync.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/screen_names.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/business_updater.h"
#include "uitoolkit/contact_store.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
namespace common = kavrin::pova::common;
using orlen::AppSettings;

namespace {

// Kept outside the delegate because the static wait has no delegate to ask. The mutex guards the
// pointer, not the thread's work.
struct StartupSlot {
    std::mutex mutex;
    std::shared_ptr<platform::Thread> thread;
};

StartupSlot& Startup() {
    static StartupSlot slot;
    return slot;
}

// The start-up thread stops the poll through the main thread, which owns the timer.
void StopUpdatePollFrom(const std::weak_ptr<AppDelegate>& self) {
    // The weak pointer is locked only when the task runs on the main loop; if the delegate has
    // gone by then, the task does nothing.
    platform::RunLoop::Main().Post([self] {
        if (auto delegate = self.lock()) delegate->StopUpdatePoll();
    });
}

// Drops a catalogue that has been loaded, without loading one that has not.
template <class Catalog>
void DropCatalog() {
    // The local pointer keeps the catalogue alive through the call, even if Reset empties the slot
    // that held it.
    if (std::shared_ptr<Catalog> catalog = orlen::CatalogSlot<Catalog>()) catalog->Reset();
}

// A notice-list file of the reply in Documents, its folder made (its owner's alone) when missing.
std::string NoticeListPath(std::string_view name) {
    const std::string path = common::FilePathHelper::AppFolder(name);
    platform::Folders::MakePrivateFolders(std::filesystem::path(path).parent_path());
    return path;
}

}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() {
    // The tick is handed a plain reference to the delegate, so the timer must not outlive it.
    if (updatePollTimer_) updatePollTimer_->Invalidate();
}

std::shared_ptr<AppDelegate> AppDelegate::Self() {
    // Works only while a shared_ptr owns the delegate; called from the constructor it would throw
    // std::bad_weak_ptr.
    return std::static_pointer_cast<AppDelegate>(shared_from_this());
}

bool AppDelegate::DidFinishLaunchingWithOptions(platform::Application&) {
    try {
        // An update that a crash stopped is finished or undone before any data file is read.
        orlen::BusinessUpdater::ResumeStoppedRun();
        // The order matters: the window takes its content from tabBarController_, which must exist
        // by then. An exception in any step skips the later ones, so a failure here leaves no
        // window, poll or start-up thread.
        BuildTabs();
        SetupTabBarController();
        window_ = std::make_shared<platform::Window>(platform::Screen::Main().Bounds());
        window_->AddSubview(tabBarController_->GetView());
        window_->MakeKeyAndVisible();

        auto& session = orlen::SessionHub::Instance();
        auto& location = orlen::CatalogModeSwitch::Instance();
        location.SetAreaCode(session.AreaCode());
        location.SetSubAreaCode(session.SubAreaCode());

        // Scheduled before the thread starts, so that a stop the thread posts finds a timer to
        // invalidate.
        updatePollTimer_ = platform::Timer::ScheduleFor<AppDelegate>(
            *this, 1.0, true,
            [](AppDelegate& delegate, platform::Timer&) { delegate.OnBusinessUpdateChecked(); });

        auto thread = std::make_shared<platform::Thread>(
            [self = std::weak_ptr<AppDelegate>(Self())] { SendStartupRequests(self); },
            std::string(app_texts::kStartupThreadName), true);
        {
            // Stored before Start, so that a wait can find the thread as soon as it runs.
            std::lock_guard lock(Startup().mutex);
            Startup().thread = thread;
        }
        thread->Start();
    } catch (const std::exception& error) {
        screen_log::Write(std::string(app_texts::kLaunchFailedLine) + ": " + error.what());
    }
    // A failed launch also reports true; its trace is the diary line.
    return true;
}

std::shared_ptr<platform::Thread> AppDelegate::StartupThread() {
    std::lock_guard lock(Startup().mutex);
    return Startup().thread;
}

void AppDelegate::WaitForStartupTraffic() {
    std::shared_ptr<platform::Thread> thread;
    {
        std::lock_guard lock(Startup().mutex);
        // Moving the pointer out empties the slot, so a second call skips the join. The join
        // happens after the lock is released, so StartupThread does not block for as long as the
        // traffic lasts.
        thread = std::move(Startup().thread);
    }
    if (thread) thread->Join();
    // Only the start-up thread starts the background check: it has started all there are.
    orlen::BusinessUpdateManager::Instance().WaitForBackgroundCheck();
}

void AppDelegate::SendStartupRequests(std::weak_ptr<AppDelegate> self) {
    try {
        auto& settings = AppSettings::Instance();
        const platform::DeviceInfo& device = platform::Device::Current();
        pelcor::PelcorStartupCheckRequest request;
        request.SetDeviceId(device.uniqueIdentifier);
        request.SetClientVersion(settings.ClientVersion());
        request.SetDeviceTextA(device.systemName);
        request.SetDeviceTextB(device.systemVersion);
        request.SetClientTag(std::string(app_texts::kClientKind));
        request.SetDeviceTextC(device.model);

        const auto startup = orlen::ServiceRequestPacket::SendTyped(request);
        // No reply and a refusal are treated alike: the poll stops, and neither the update check
        // nor the notice request is sent.
        if (!startup || startup->Result() != pelcor::PelcorResultCode::Success) {
            StopUpdatePollFrom(self);
            return;
        }
        // By numeric parts: 1.10 is newer than 1.9.
        if (kavrin::VersionText::IsNewer(startup->LatestVersion(), settings.ClientVersion()))
            settings.SetNewVersionAvailable(true);
        // The flag decides only about business data; the notices are fetched either way.
        if (startup->CheckBusinessUpdate()) {
            orlen::BusinessUpdateManager::Instance().CheckForUpdatesInBackground();
        } else {
            StopUpdatePollFrom(self);
        }
        CheckNotices(self);
    } catch (const std::exception& error) {
        screen_log::Error(std::string(app_texts::kStartupFailedLine) + error.what());
    } catch (...) {
        screen_log::Error(std::string(app_texts::kStartupFailedLine) + "unknown error");
    }
}

void AppDelegate::CheckNotices(const std::weak_ptr<AppDelegate>& self) {
    pelcor::PelcorNoticeListRequest request;
    const auto notices = orlen::ServiceRequestPacket::SendTyped(request);
    if (!notices || notices->Result() != pelcor::PelcorResultCode::Success) return;
    // Neither merge call below is passed the list, so the file is written before they run.
    notices->SaveNoticeList(NoticeListPath(orlen::catalog_texts::files::kNoticeList));
    platform::RunLoop::Main().Invoke([self] {
        auto delegate = self.lock();
        // Without a delegate or a home screen the store is still brought up to date, just with no
        // menu to redraw.
        if (delegate && delegate->homeScreen_) {
            delegate->homeScreen_->MergeNotices();
        } else {
            SyncNoticeStore();
        }
    });
    notices->SaveZumoraList(NoticeListPath(orlen::catalog_texts::files::kRecommendedList));
}

void AppDelegate::StopUpdatePoll() {
    // The timer is invalidated but kept, so UpdatePollTimer() can still be asked whether the poll
    // runs.
    if (updatePollTimer_) updatePollTimer_->Invalidate();
}

// A tick has three outcomes: nothing left to watch ends the poll, no updates so far leaves it
// running for the next second, and updates end it and raise the alert.
void AppDelegate::OnBusinessUpdateChecked() {
    auto& manager = orlen::BusinessUpdateManager::Instance();
    if (!manager.WatchForUpdates()) {
        StopUpdatePoll();
        return;
    }
    if (!manager.HasUpdates()) return;
    // Stopped before the alert goes up, so that later ticks do not raise a second one.
    StopUpdatePoll();
    newFilesAlert_ = std::make_shared<platform::AlertView>(
        std::string(app_texts::kNewFilesTitle),
        AppSettings::Instance().AppTitle() + std::string(app_texts::kNewFilesMessage),
        std::string(app_texts::kNewFilesLater),
        std::vector<std::string>{std::string(app_texts::kNewFilesShow)});
    // The delegate owns the alert and the alert owns this handler; a strong pointer here would
    // close a cycle and keep both alive.
    newFilesAlert_->Clicked().Connect([self = std::weak_ptr<AppDelegate>(Self())](int index) {
        if (auto delegate = self.lock()) delegate->ShowUpdateFileList(index);
    });
    newFilesAlert_->Show();
}

void AppDelegate::ShowUpdateFileList(int buttonIndex) {
    // Index 0 is the "later" button; the "show" button is index 1 and falls through to open the
    // list.
    if (buttonIndex == 0) {
        // Declined: the next check asks only for files newer than now. An install stopped after
        // this cannot leave the data mixed under the new stamp: the next start finishes or undoes
        // it before anything reads them.
        orlen::BusinessUpdater::DeclineNewFiles();
        return;
    }
    // Uses the tab selected when the button is pressed, not when the alert appeared: with the
    // settings tab in front, the list opens on the settings stack. If any link in this chain is
    // null, nothing opens.
    auto* stack = dynamic_cast<platform::NavigationController*>(tabBarController_->SelectedViewController());
    auto* root = stack ? stack->RootViewController() : nullptr;
    if (auto* navigation = root ? root->GetNavigationController() : nullptr)
        ScreenFactory::Open(*navigation, screen_names::kUpdateFileListView);
}

void AppDelegate::DidBecomeActive(platform::Application&) {
    platform::ConsoleWriteLine(app_texts::kActiveLine);
    try {
        if (!tabBarController_) return;
        const auto& stacks = tabBarController_->ViewControllers();
        const int selected = tabBarController_->SelectedIndex();
        // Also covers an empty tab list: with size 0, index 0 is already out of range.
        if (selected < 0 || selected >= static_cast<int>(stacks.size())) return;
        auto* stack =
            dynamic_cast<platform::NavigationController*>(stacks[static_cast<std::size_t>(selected)].get());
        // Only the top screen of the selected tab counts; a login form under another screen or on
        // another tab is left as it is.
        if (auto* login = stack ? dynamic_cast<ClientLoginView*>(stack->TopViewController()) : nullptr)
            login->RefreshFields();
    } catch (const std::exception&) {
        // Coming back to the front must not fail over a form that could not be tidied.
    }
}

// Dropped catalogues load again on their next use, and whoever still holds a shared pointer to an
// old one keeps that object. The subscriber's number survives ClearUserData, so the user stays
// logged in.
void AppDelegate::DidReceiveMemoryWarning(platform::Application&) {
    orlen::SessionHub::Instance().ClearUserData();
    DropCatalog<orlen::HotspotCatalog>();
    DropCatalog<orlen::HallCatalog>();
    DropCatalog<orlen::BusinessTextCatalog>();
    DropCatalog<orlen::BusinessCatalog>();
    common::ContactStore::Reset();
    platform::ConsoleWriteLine(app_texts::kMemoryWarningLine);
    screen_log::Debug(app_texts::kMemoryWarningText);
    // Under the title the message box keeps silent: only the diary line remains.
    common::MessageHelper::ShowText(common::MessageHelper::SilencedTitle(), app_texts::kMemoryWarningText);
}

}  // namespace application
