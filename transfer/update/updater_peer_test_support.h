#pragma once

// The updater's peer tests: the demo service and a pyftpdlib server on loopback, the client's
// configuration naming both, and what the tests look at afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/business_catalog.h"
#include "appdata/hall_catalog.h"
#include "foundation/common/date_time.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/runloop/thread.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/navigation.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "protocol/pelcor_list_responses.h"
#include "testsupport/test_files.h"
#include "testsupport/test_ports.h"
#include "tools/demo-service/demo_service.h"
#include "transfer/testpeer/gtest_peer.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/business_updater.h"
#include "transfer/update/record_forms_test_support.h"
#include "transfer/update/update_record.h"
#include "uitoolkit/message_helper.h"

namespace kavrin::pova::orlen::updater_peer {

namespace fs = std::filesystem;
namespace testpeer = net::testpeer;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr const char* kUser = "pova-demo";
constexpr const char* kPassword = "update-pass-27";
constexpr const char* kConnectFailed = "无法连接数据更新服务器，请稍后再试。";
constexpr const char* kDownloadFailed = "数据文件下载失败，请稍后再试。";
constexpr const char* kInstallFailed = "数据文件安装失败，请稍后再试。";
// What the lists already loaded show changes only with the next start: the message says so.
constexpr const char* kDone =
    "数据更新完成，哈维掌上营业厅的业务数据已是最新，下次启动后将显示新的数据。感谢您使用哈维掌上营业厅！";
constexpr const char* kDefaultStamp = "2012-01-01 00:00:00";

// How the test server behaves (transfer/update/testdata/update_ftpd.py).
struct ServerOptions {
    int rate = 0;           // download bytes per second, 0 = no limit
    int failFirst = 0;      // downloads that break off after half the file
    std::string failMatch;  // ... of paths holding this text (for these and the two below)
    bool half = false;      // files sent as their first half, the transfer ended as complete
    int pad = 0;            // bytes sent after each file, the same
};

inline std::string Bytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

// A data file that the client reads, of no rows, holding `text` (a data file must be a document of
// the client's: one that is not is refused at its download).
inline std::string Xml(const std::string& text) {
    return "<message>" + text + "</message>";
}
// One of `size` bytes (at least those of Xml("")), its text letters drawn from `seed`.
inline std::string XmlOfSize(std::size_t size, unsigned seed = 0) {
    std::mt19937 generator(seed);
    std::string text(size - Xml("").size(), 'a');
    for (char& letter : text) letter = static_cast<char>('a' + generator() % 26);
    return Xml(text);
}
inline int SizeOf(const std::string& bytes) {
    return static_cast<int>(bytes.size());
}

// The files left in the staging folder of the current Documents, relative to it.
inline std::vector<std::string> StagedFiles() {
    const fs::path staging = platform::Folders::Documents() / "update-staging";
    std::vector<std::string> files;
    if (!fs::exists(staging)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(staging)) {
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), staging).string());
    }
    return files;
}

// An install of g's a, b and c stopped in the current Documents once it had moved a: what stood in
// the three places kept aside (the old a and b, nothing in c's), b and c still staged and the old
// b in its place. Its record of the three, for the caller to write.
inline UpdateRecord StopAnInstallAfterA(const std::string& stamp) {
    const fs::path documents = platform::Folders::Documents();
    const fs::path staging = documents / "update-staging";
    WriteFile(documents / "data/a.xml", "old a");
    WriteFile(documents / "data/b.xml", "old b");
    WriteFile(staging / "g/data/a.xml", Xml("new a"));
    WriteFile(staging / "g/data/b.xml", Xml("new b"));
    WriteFile(staging / "g/data/c.xml", Xml("new c"));
    UpdateRecord record{stamp, {}};
    for (const std::string name : {"a", "b", "c"}) {
        const std::string relative = "g/data/" + name + ".xml";
        record.files.push_back({relative, "/" + relative, FileIdentity::Of(staging / relative),
                                record_forms::KeepAside(documents, "data/" + name + ".xml")});
    }
    record_forms::ListPlaces(documents, {"data/a.xml", "data/b.xml", "data/c.xml"});
    fs::rename(staging / "g/data/a.xml", documents / "data/a.xml");
    return record;
}

inline int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// The updater against the demo service (its update check lists what the FTP root holds) and a
// pyftpdlib server on loopback serving that root, with the client's configuration naming both.
// Virtual clock: the connect's pause for the waiting alert costs no time; the transfers are real.
class BusinessUpdaterPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        HALVEX_REQUIRE_PROGRAM(python, "/usr/bin/python3");
        if (std::system((python.string() + " -c 'import pyftpdlib' >/dev/null 2>&1").c_str()) != 0) {
            if (testpeer::IsCi()) FAIL() << "python3-pyftpdlib is not installed";
            GTEST_SKIP() << "python3-pyftpdlib is not installed";
        }
        python_ = python;
        BusinessUpdateManager::Reset();
        AppSettings::Reset();
    }
    void TearDown() override {
        updater_.reset();
        platform::Thread::JoinAll();
        platform::Window::CloseAll();
        common::MessageHelper::OnAlertClicked(nullptr, 0);
        platform::AlertView::Reset();
        BusinessCatalog::Instance()->Reset();
        HallCatalog::Instance()->Reset();
        BusinessUpdateManager::Reset();
        AppSettings::Reset();
    }

    // A file of the FTP root, dated before the virtual clock's day, so that an update stamped
    // then is newer than every file.
    void Put(const std::string& relative, const std::string& bytes) {
        const fs::path path = ftpRoot_.Path() / relative;
        WriteFile(path, bytes);
        fs::last_write_time(path,
                            std::chrono::file_clock::from_sys(DateTime(2026, 12, 1, 9, 0, 0).ToTimePoint()));
    }
    std::string Served(const std::string& relative) const { return ReadFile(ftpRoot_.Path() / relative); }
    // Group g's new a, x and b on the server, and an install of them by a client before the undo
    // stopped once it had moved a: x and b still staged, the old b installed, and the record of
    // the three in the fourth form, which keeps nothing to undo by.
    void StopAnInstallOfGHalfway() {
        UpdateRecord record{"2026-12-15 07:30:00", {}};
        for (const std::string name : {"a", "x", "b"}) {
            const std::string relative = "g/data/" + name + ".xml";
            Put(relative, Xml("new " + name));
            WriteFile(Staging() / relative, Xml("new " + name));
            record.files.push_back({relative, "/" + relative, FileIdentity::Of(Staging() / relative)});
        }
        WriteFile(Documents() / "data/b.xml", "old b");
        record_forms::WriteFourthFormRecord(Documents(), record);
        fs::rename(Staging() / "g/data/a.xml", Documents() / "data/a.xml");
    }
    void StartServer(const ServerOptions& options = {}) {
        server_.reset();
        server_ = std::make_unique<testpeer::ListeningPeer>(testpeer::StartListeningPeer(
            python_,
            [&](int port) {
                std::vector<std::string> arguments{HALVEX_SOURCE_DIR
                                                   "/transfer/update/testdata/update_ftpd.py",
                                                   "--port",
                                                   std::to_string(port),
                                                   "--root",
                                                   ftpRoot_.Path().string(),
                                                   "--user",
                                                   kUser,
                                                   "--password",
                                                   kPassword,
                                                   "--rate",
                                                   std::to_string(options.rate),
                                                   "--fail-first",
                                                   std::to_string(options.failFirst),
                                                   "--fail-match",
                                                   options.failMatch,
                                                   "--pad",
                                                   std::to_string(options.pad)};
                if (options.half) arguments.push_back("--half");
                const auto passive = testsupport::PassivePortArguments();
                arguments.insert(arguments.end(), passive.begin(), passive.end());
                return arguments;
            },
            serverLog_.Path() / "pyftpd.log"));
        Configure("ftp_server = 127.0.0.1:" + std::to_string(server_->port) +
                  "\nftp_password = " + kPassword + "\n");
    }
    // halvex.conf of the current home: the demo service, the FTP user and `lines`.
    void Configure(const std::string& lines) {
        WriteFile(platform::Folders::Home() / "halvex.conf",
                  "service_url = " + service_.Url() + "\nftp_user = " + kUser + "\n" + lines);
        AppSettings::Reset();
    }
    BusinessUpdateManager::ResponsePtr Check() {
        BusinessUpdateManager::Instance().CheckForUpdates();
        return BusinessUpdateManager::Instance().Response();
    }
    // A kept reply of the test's own: groups of (path, size) files.
    void Keep(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>& groups) {
        auto reply = std::make_shared<pelcor::PelcorUpdateCheckResponse>();
        reply->SetResult(pelcor::PelcorResultCode::Success);
        for (const auto& [name, files] : groups) {
            for (const auto& [path, size] : files) reply->AddFile(path, size, name);
        }
        BusinessUpdateManager::Instance().SetResponse(reply);
    }
    static std::vector<std::string> KeptGroups() {
        std::vector<std::string> names;
        if (auto response = BusinessUpdateManager::Instance().Response()) {
            for (const auto& group : response->Groups()) names.push_back(group.Name());
        }
        return names;
    }

    // The update list's place: a screen under the owner on a navigation stack in a window.
    void OpenOwner() {
        root_ = std::make_shared<platform::ViewController>();
        stack_ = std::make_shared<platform::NavigationController>(root_);
        window_ = std::make_shared<platform::Window>();
        window_->AddSubview(stack_->GetView());
        window_->MakeKeyAndVisible();
        owner_ = std::make_shared<platform::ViewController>();
        stack_->PushViewController(owner_, false);
        harness_.RunUntilIdle();
    }
    BusinessUpdater& Updater() {
        if (!updater_) {
            updater_ = std::make_unique<BusinessUpdater>();
            updater_->RunEnded().Connect([this](bool installed) { ended_.push_back(installed); });
        }
        return *updater_;
    }
    // Runs the main loop until the started run has ended and its threads are gone, noting the
    // progress bar's value at every turn.
    void WaitForTheEnd() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const std::size_t endings = ended_.size();
        while (ended_.size() == endings || Updater().IsRunning()) {
            harness_.RunUntilIdle();
            const auto& alert = Updater().ProgressAlert();
            if (alert->Visible() && alert->ProgressView())
                progress_.push_back(alert->ProgressView()->Progress());
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run did not end";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        harness_.RunUntilIdle();
    }
    // Runs the update of one group to its end and closes the alert it ends with, which says
    // `message`.
    void RunToTheEnd(int group, const std::string& message) {
        ASSERT_TRUE(Updater().Run({group}, owner_));
        WaitForTheEnd();
        EXPECT_EQ(VisibleMessage(), message);
        platform::UserPressAlertButton(0);
        harness_.RunUntilIdle();
    }
    static std::string VisibleMessage() {
        auto* alert = platform::inspect::VisibleAlert();
        return alert ? alert->Message() : std::string("(no alert)");
    }
    std::string LogText() const {
        std::string text;
        const fs::path logs = platform::Folders::Documents() / "logs";
        if (fs::exists(logs)) {
            for (const auto& entry : fs::directory_iterator(logs)) text += ReadFile(entry.path());
        }
        return text;
    }
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    static fs::path Documents() { return platform::Folders::Documents(); }
    static fs::path Staging() { return Documents() / "update-staging"; }
    // Documents as before any update, for the next case of a table.
    static void Clean() {
        for (const char* name :
             {"data", "update-staging", "update-undo", "update-staging.list", "settings.xml"})
            fs::remove_all(Documents() / name);
        AppSettings::Reset();
    }

    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
    fs::path python_;
    platform::TempFolder ftpRoot_;
    platform::TempFolder serverLog_;
    halvex::demo::DemoService service_{[this] {
        halvex::demo::DemoServiceOptions options;
        options.ftpRoot = ftpRoot_.Path();
        options.dataFolder = serverLog_.Path() / "demo-data";
        // No socket may hold its port, not one in TIME_WAIT: its listener sets no SO_REUSEADDR.
        options.port = testsupport::TestPort(testsupport::PortUse::AnyBind);
        return options;
    }()};
    std::unique_ptr<testpeer::ListeningPeer> server_;
    std::shared_ptr<platform::ViewController> root_;
    std::shared_ptr<platform::NavigationController> stack_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::ViewController> owner_;
    std::unique_ptr<BusinessUpdater> updater_;
    std::vector<bool> ended_;
    std::vector<float> progress_;
};

}  // namespace kavrin::pova::orlen::updater_peer
