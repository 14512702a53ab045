#include "transfer/update/business_updater.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/business_catalog.h"
#include "appdata/data_stamp.h"
#include "appdata/hall_catalog.h"
#include "foundation/common/date_time.h"
#include "foundation/common/kavrin_format.h"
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
#include "testsupport/loopback_ports.h"
#include "testsupport/test_files.h"
#include "tools/demo-service/demo_service.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/testpeer/fixed_resolver.h"
#include "transfer/testpeer/gtest_peer.h"
#include "transfer/testpeer/peer_process.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/record_forms_test_support.h"
#include "transfer/update/update_record.h"
#include "transfer/update/update_sync.h"
#include "transfer/update/updater_peer_test_support.h"
#include "uitoolkit/message_helper.h"

namespace kavrin::pova::orlen {
namespace {

using namespace updater_peer;
namespace fs = std::filesystem;
namespace testpeer = net::testpeer;
using testsupport::ReadBytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

TEST_F(BusinessUpdaterPeerTest, TheDemoUpdateIsFetchedInstalledAndNotOfferedAgain) {
    // The demo's own update files, served as the run command serves them.
    const fs::path demoFiles = HALVEX_SOURCE_DIR "/tools/demo-service/update-files";
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(demoFiles)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), demoFiles).generic_string();
        Put(relative, ReadFile(entry.path()));
        files.push_back(relative);
    }
    // One file that takes a few seconds at the server's rate (which holds per transfer), so
    // that the bar is seen moving.
    Put("营业厅信息/data/hall_photos.bin", Bytes(600 * 1024, 7));
    files.push_back("营业厅信息/data/hall_photos.bin");
    StartServer({.rate = 250'000, .failFirst = 0, .failMatch = ""});
    OpenOwner();
    BusinessCatalog::Instance()->Reset();
    ASSERT_EQ(BusinessCatalog::Instance()->FindByCode("VA2007"), nullptr) << "not in the bundle";
    ASSERT_EQ(HallCatalog::Instance()->FindByKey("H2009"), nullptr);
    HallCatalog::Instance()->Reset();
    ASSERT_EQ(Check()->GroupCount(), 2);
    EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"业务目录", "营业厅信息"}));

    ASSERT_TRUE(Updater().Run({0, 1}, owner_));
    EXPECT_EQ(Updater().TotalBytes(), [&] {
        std::int64_t total = 0;
        for (const auto& file : files)
            total += static_cast<std::int64_t>(fs::file_size(ftpRoot_.Path() / file));
        return total;
    }());
    EXPECT_FALSE(Updater().Run({0}, owner_)) << "one run at a time";
    WaitForTheEnd();

    // The waiting alert, the progress alert, then the closing alert.
    const auto& shown = platform::inspect::AlertsShown();
    ASSERT_GE(shown.size(), 3U);
    EXPECT_EQ(shown[0].message, "正在连接服务器，请稍候。");
    EXPECT_EQ(shown[1].title, "正在下载更新数据，请稍候");
    EXPECT_EQ(VisibleMessage(), kDone);
    EXPECT_EQ(platform::inspect::VisibleAlert()->Title(), "");
    ASSERT_GE(progress_.size(), 3U);
    EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
    EXPECT_TRUE(std::any_of(progress_.begin(), progress_.end(), [](float p) { return p > 0 && p < 1; }));
    EXPECT_EQ(Updater().ProgressAlert()->ProgressView()->Progress(), 1.0F) << "the last value shown";
    EXPECT_EQ(Updater().DoneBytes(), Updater().TotalBytes());

    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const std::string fromGroup = file.substr(file.find('/') + 1);  // from "data/" on
        EXPECT_EQ(ReadBytes(Documents() / fromGroup), ReadBytes(ftpRoot_.Path() / file));
    }
    EXPECT_TRUE(KeptGroups().empty());
    // The diary, which the user reads on the debug log screen: a line for every file, in the
    // client's language, with the staged path from the home folder on.
    const std::string log = LogText();
    EXPECT_EQ(Count(log, "更新文件已安装：Documents/update-staging/"), static_cast<int>(files.size()));
    EXPECT_EQ(log.find(harness_.Home().string()), std::string::npos) << log;
    for (std::size_t at = 0, end = 0; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = log.substr(at, end - at);
        const std::size_t message = line.find(" ------ ");
        ASSERT_NE(message, std::string::npos) << line;
        EXPECT_GE(static_cast<unsigned char>(line[message + 8]), 0x80)
            << "not in the client's language: " << line;
    }
    const std::string stamp = AppSettings::Instance().DataUpdateTime();
    EXPECT_GE(stamp, "2026-12-15 08:00:00");
    EXPECT_NE(ReadFile(Documents() / "settings.xml").find(stamp), std::string::npos) << "saved";

    // The catalogues read the installed files before the bundle's.
    BusinessCatalog::Instance()->Reset();
    ASSERT_NE(BusinessCatalog::Instance()->FindByCode("VA2007"), nullptr);
    EXPECT_EQ(BusinessCatalog::Instance()->FindByCode("VA2007")->Name(), "语音助手");
    HallCatalog::Instance()->Reset();
    EXPECT_NE(HallCatalog::Instance()->FindByKey("H2009"), nullptr);

    platform::UserPressAlertButton(0);
    harness_.Advance(1);
    EXPECT_EQ(stack_->TopViewController(), root_.get()) << "back to the screen under the list";
    EXPECT_FALSE(Updater().IsRunning());

    EXPECT_EQ(Check()->GroupCount(), 0) << "installed files are not offered again";
}

TEST_F(BusinessUpdaterPeerTest, AFileThatFailsTwiceIsInstalledOnlyWhenThreeAttemptsAreAllowed) {
    const std::string big = Bytes(256 * 1024, 1);
    const std::string small = Bytes(10 * 1024, 2);
    Put("g/data/a.bin", big);
    Put("g/data/b.bin", small);
    struct Case {
        int attempts;
        bool installed;
    };
    // Fewer than one attempt counts as one.
    for (const Case c : {Case{3, true}, Case{2, false}, Case{0, false}}) {
        SCOPED_TRACE(c.attempts);
        // A server that drops the first two transfers of a.bin, each after half the file.
        StartServer({.rate = 4'000'000, .failFirst = 2, .failMatch = "a.bin"});
        AppSettings::Instance().SetDataUpdateTime(kDefaultStamp);
        AppSettings::Instance().SetDownloadAttempts(c.attempts);
        OpenOwner();
        ASSERT_EQ(Check()->GroupCount(), 1);
        const std::string logBefore = LogText();
        progress_.clear();
        ASSERT_TRUE(Updater().Run({0}, owner_));
        WaitForTheEnd();

        EXPECT_TRUE(
            std::all_of(progress_.begin(), progress_.end(), [](float p) { return p >= 0 && p <= 1; }));
        const std::string log = LogText().substr(logBefore.size());
        EXPECT_EQ(Count(log, "更新文件本次下载失败："), std::max(1, std::min(c.attempts, 2)));
        if (c.installed) {
            EXPECT_EQ(VisibleMessage(), kDone);
            EXPECT_EQ(ReadFile(Documents() / "data/a.bin"), big);
            EXPECT_EQ(ReadFile(Documents() / "data/b.bin"), small);
            EXPECT_EQ(Updater().DoneBytes(), Updater().TotalBytes()) << "the dropped halves are taken off";
            EXPECT_TRUE(KeptGroups().empty());
            EXPECT_NE(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        } else {
            EXPECT_EQ(VisibleMessage(), kDownloadFailed);
            EXPECT_FALSE(fs::exists(Documents() / "data/a.bin"));
            EXPECT_FALSE(fs::exists(Staging() / "g/data/a.bin")) << "the partial file is deleted";
            EXPECT_EQ(Updater().DoneBytes(), 0);
            EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g"}));
            EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
            EXPECT_NE(log.find("更新文件下载失败：Documents/update-staging/g/data/a.bin"), std::string::npos);
        }
        platform::UserPressAlertButton(0);
        harness_.Advance(1);
        fs::remove_all(Documents() / "data");
        updater_.reset();
    }
}

TEST_F(BusinessUpdaterPeerTest, AFailureMidwayInstallsNothingAndTheNextRunStartsFromACleanStagingFolder) {
    Put("g/data/a.xml", XmlOfSize(30 * 1024, 3));
    Put("g/data/b.xml", XmlOfSize(30 * 1024, 4));
    Put("g/data/c.xml", XmlOfSize(30 * 1024, 5));
    StartServer({.rate = 0, .failFirst = 1, .failMatch = "b.xml"});
    OpenOwner();
    ASSERT_EQ(Check()->GroupCount(), 1);

    ASSERT_TRUE(Updater().Run({0}, owner_));
    WaitForTheEnd();
    EXPECT_EQ(VisibleMessage(), kDownloadFailed);
    EXPECT_TRUE(fs::exists(Staging() / "g/data/a.xml")) << "fetched before the failure";
    EXPECT_FALSE(fs::exists(Staging() / "g/data/b.xml"));
    EXPECT_FALSE(fs::exists(Staging() / "g/data/c.xml")) << "nothing fetched after it";
    EXPECT_FALSE(fs::exists(Documents() / "data"));
    EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g"}));
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    platform::UserPressAlertButton(0);
    harness_.RunUntilIdle();
    EXPECT_EQ(stack_->TopViewController(), owner_.get()) << "the list stays after a failure";

    // Something an older run left behind is not installed by the next one.
    WriteFile(Staging() / "old/data/stray.xml", Xml("stray"));
    ASSERT_TRUE(Updater().Run({0}, owner_));
    WaitForTheEnd();
    EXPECT_EQ(VisibleMessage(), kDone);
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
        EXPECT_EQ(ReadFile(Documents() / "data" / name), Served(std::string("g/data/") + name)) << name;
    }
    EXPECT_FALSE(fs::exists(Staging() / "old"));
    EXPECT_FALSE(fs::exists(Documents() / "data/stray.xml"));
    EXPECT_EQ(Updater().DoneBytes(), Updater().TotalBytes()) << "counted from 0, and once";
}

// A power loss keeps only what was flushed, so the order of the flushes is what the record's
// promise rests on. They are watched as they happen, with what each found on disk.
TEST_F(BusinessUpdaterPeerTest, TheRecordIsWrittenOnlyOnceWhatItVouchesForIsOnTheDevice) {
    const std::vector<std::string> files = {"g/data/a.xml", "g/data/detail/b.xml", "h/data/c.xml"};
    for (const std::string& file : files) Put(file, Xml("new " + file));
    StartServer();
    OpenOwner();
    Keep({{"g",
           {{"/g/data/a.xml", SizeOf(Served(files[0]))}, {"/g/data/detail/b.xml", SizeOf(Served(files[1]))}}},
          {"h", {{"/h/data/c.xml", SizeOf(Served(files[2]))}}}});
    const fs::path record = Documents() / "update-staging.list";
    struct Flush {
        fs::path path;
        unsigned mode = 0;
        bool recorded = false;  // the record was there
        unsigned recordMode = 0;
        bool allInPlace = false;  // every file of the run in its place
    };
    std::mutex lock;
    std::vector<Flush> flushes;
    std::optional<UpdateRecord> written;
    SetSyncObserver([&](const fs::path& path) {
        Flush flush{path, testsupport::FileMode(path)};
        flush.recorded = fs::exists(record);
        if (flush.recorded) flush.recordMode = testsupport::FileMode(record);
        if (flush.recorded && !written) written = UpdateRecord::Read(Documents());
        flush.allInPlace = std::all_of(files.begin(), files.end(), [&](const std::string& file) {
            const fs::path target = Documents() / file.substr(2);
            return fs::exists(target) && ReadFile(target) == Xml("new " + file);
        });
        std::lock_guard guard(lock);
        flushes.push_back(flush);
    });
    ASSERT_TRUE(Updater().Run({0, 1}, owner_));
    WaitForTheEnd();
    SetSyncObserver(nullptr);
    ASSERT_EQ(VisibleMessage(), kDone);

    std::lock_guard guard(lock);
    const auto position = [&](const fs::path& path) {
        const auto found =
            std::find_if(flushes.begin(), flushes.end(), [&](const Flush& f) { return f.path == path; });
        return found - flushes.begin();
    };
    const auto firstRecorded =
        std::find_if(flushes.begin(), flushes.end(), [](const Flush& f) { return f.recorded; }) -
        flushes.begin();
    // Every staged file, then its folders from the deepest up, before the record appears.
    std::vector<fs::path> staged;
    for (const std::string& file : files) {
        for (fs::path path = Staging() / file; path != Documents(); path = path.parent_path()) {
            SCOPED_TRACE(path);
            ASSERT_LT(position(path), firstRecorded) << "flushed before the record";
            EXPECT_LT(position(path), position(path.parent_path()));
            EXPECT_EQ(flushes[static_cast<std::size_t>(position(path))].mode,
                      path == Staging() / file ? 0600U : 0700U);
        }
    }
    ASSERT_LT(position(Documents()), firstRecorded) << "the staging folder's own name";
    // The folders of the installed files are flushed once they are all in, before the record
    // goes.
    for (const std::string& file : files) {
        const fs::path folder = (Documents() / file.substr(2)).parent_path();
        EXPECT_TRUE(std::any_of(flushes.begin(), flushes.end(), [&](const Flush& f) {
            return f.path == folder && f.recorded && f.allInPlace;
        })) << folder;
        EXPECT_EQ(ReadFile(Documents() / file.substr(2)), Xml("new " + file));
        EXPECT_EQ(testsupport::FileMode(Documents() / file.substr(2)), 0600U);
    }
    for (const Flush& flush : flushes) EXPECT_EQ(flush.recordMode, flush.recorded ? 0600U : 0U);
    EXPECT_EQ(testsupport::FileMode(Documents() / "data"), 0700U);
    EXPECT_EQ(testsupport::FileMode(Documents() / "data/detail"), 0700U);
    // The record's removal is flushed too, after everything else of the run.
    ASSERT_FALSE(flushes.empty());
    EXPECT_EQ(flushes.back().path, Documents());
    EXPECT_FALSE(flushes.back().recorded);
    EXPECT_TRUE(flushes[flushes.size() - 2].recorded);
    EXPECT_FALSE(fs::exists(record));
    // Each file with the name the server gave it, from which it can be fetched again.
    ASSERT_TRUE(written);
    std::vector<std::string> serverPaths;
    for (const RecordedFile& file : written->files) {
        serverPaths.push_back(file.serverPath);
        EXPECT_TRUE(file.identity) << file.relative;
    }
    EXPECT_EQ(serverPaths,
              (std::vector<std::string>{"/g/data/a.xml", "/g/data/detail/b.xml", "/h/data/c.xml"}));
}

// An install that stopped halfway leaves its record, and the next run in the same process
// finishes it before it fetches anything. A run that then fails to download leaves the data as the
// finished install made them.
TEST_F(BusinessUpdaterPeerTest, ARunAfterAStoppedInstallFinishesItBeforeFetchingAgain) {
    StopAnInstallOfGHalfway();
    const fs::path record = Documents() / "update-staging.list";
    StartServer();
    OpenOwner();
    const int size = SizeOf(Xml("new a"));
    Keep({{"g", {{"/g/data/a.xml", size}, {"/g/data/x.xml", size}, {"/g/data/b.xml", size}}}});

    // b no longer served: the install is finished, the download fails.
    fs::remove(ftpRoot_.Path() / "g/data/b.xml");
    RunToTheEnd(0, kDownloadFailed);
    BusinessUpdater::ResumeStoppedRun();
    for (const char* name : {"a", "x", "b"}) {
        EXPECT_EQ(ReadFile(Documents() / "data" / (std::string(name) + ".xml")),
                  Xml(std::string("new ") + name))
            << name;
    }
    EXPECT_FALSE(fs::exists(record));
    AppSettings::Reset();
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), "2026-12-15 07:30:00")
        << "the finished install's stamp";
    EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g"})) << "the group's newest files are still to fetch";
}

// A folder where a file of the run goes, a file where one of its folders goes, or two files of
// the run of which one would need the other's place as its folder: the install looks at every
// place before the first file moves, and none does. The diary names the obstacle, the run's record
// goes with what it staged, the stamp stays as it was and the groups stay on offer, so that the
// run after the obstacle has gone installs them. Nothing of the client's own in the data folder is
// touched.
TEST_F(BusinessUpdaterPeerTest, AnInstallThatAPlaceCannotTakeMovesNothingAndKeepsNoRecord) {
    for (const std::string name : {"a", "c", "e"}) Put("g/data/" + name + ".xml", Xml("new " + name));
    Put("k/data/c.xml/x.xml", Xml("new x"));
    Put("k/data/k.xml", Xml("new k"));
    const int size = SizeOf(Xml("new a"));
    StartServer();
    OpenOwner();
    const fs::path record = Documents() / "update-staging.list";
    struct Case {
        std::string name;
        std::vector<int> first;   // groups installed before, making the obstacle
        std::vector<int> second;  // the groups of the run the obstacle stops
        std::string obstacle;
    };
    const Case cases[] = {
        {"a folder where a file goes", {1}, {0}, "安装位置已有同名文件夹：Documents/data/c.xml"},
        {"a file where a folder goes", {0}, {1}, "所需文件夹的位置已有同名文件：Documents/data/c.xml"},
        {"a file of the run where a folder goes",
         {},
         {0, 1},
         "所需文件夹的位置将安装本次更新的另一个文件：Documents/data/c.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        WriteFile(Documents() / "data/notices.xml", "the client's own");
        const auto keepBoth = [&] {
            Keep({{"g", {{"/g/data/a.xml", size}, {"/g/data/c.xml", size}, {"/g/data/e.xml", size}}},
                  {"k", {{"/k/data/c.xml/x.xml", size}, {"/k/data/k.xml", size}}}});
        };
        keepBoth();
        if (!c.first.empty()) {
            ASSERT_TRUE(Updater().Run(c.first, owner_));
            WaitForTheEnd();
            ASSERT_EQ(VisibleMessage(), kDone);
            platform::UserPressAlertButton(0);
            harness_.RunUntilIdle();
            keepBoth();
        }
        WriteFile(Documents() / "data/a.xml", "old a");
        const auto before = testsupport::EntryNames(Documents() / "data");
        const std::string stamp = AppSettings::Instance().DataUpdateTime();
        const std::string logBefore = LogText();

        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(Updater().Run(c.second, owner_));
            WaitForTheEnd();
            EXPECT_EQ(VisibleMessage(), kInstallFailed);
            platform::UserPressAlertButton(0);
            harness_.RunUntilIdle();
            EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
            EXPECT_EQ(testsupport::EntryNames(Documents() / "data"), before) << "nothing moved";
            EXPECT_EQ(ReadFile(Documents() / "data/notices.xml"), "the client's own");
            EXPECT_FALSE(fs::exists(record));
            EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
            EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), stamp);
            EXPECT_EQ(KeptGroups().size(), 2U);
        }
        EXPECT_EQ(
            Count(LogText().substr(logBefore.size()), " ------ 更新文件安装失败：" + c.obstacle + "\r\n"), 2)
            << LogText().substr(logBefore.size());

        // The obstacle gone, the same run installs every file.
        fs::remove_all(Documents() / "data/c.xml");
        const std::vector<int> run = c.second.size() == 2 ? std::vector<int>{0} : c.second;
        ASSERT_TRUE(Updater().Run(run, owner_));
        WaitForTheEnd();
        EXPECT_EQ(VisibleMessage(), kDone);
        platform::UserPressAlertButton(0);
        harness_.RunUntilIdle();
        if (run == std::vector<int>{0}) {
            for (const std::string name : {"a", "c", "e"})
                EXPECT_EQ(ReadFile(Documents() / "data" / (name + ".xml")), Xml("new " + name));
        } else {
            EXPECT_EQ(ReadFile(Documents() / "data/c.xml/x.xml"), Xml("new x"));
            EXPECT_EQ(ReadFile(Documents() / "data/k.xml"), Xml("new k"));
        }
        EXPECT_EQ(ReadFile(Documents() / "data/notices.xml"), "the client's own");
    }
}

// A staged file that is really gone (a cleaner emptied the staging folder) leaves an install that
// no start can finish, with the data half new. The next run fetches every file of the record
// again, from where the server has them, with its own files, and installs them all as one: the
// data end all new. Until then the record stays, also through a run whose download fails.
TEST_F(BusinessUpdaterPeerTest, ALostStagedFileIsFetchedAgainAndTheNextRunEndsWithAllTheDataNew) {
    StopAnInstallOfGHalfway();
    Put("h/data/c.xml", Xml("new c"));
    const fs::path record = Documents() / "update-staging.list";
    StartServer();
    OpenOwner();
    const int size = SizeOf(Xml("new a"));
    Keep({{"g", {{"/g/data/a.xml", size}, {"/g/data/x.xml", size}, {"/g/data/b.xml", size}}},
          {"h", {{"/h/data/c.xml", size}}}});
    const auto installed = [&](const char* name) {
        const fs::path path = Documents() / "data" / (std::string(name) + ".xml");
        return fs::is_regular_file(path) ? ReadFile(path) : std::string("(none)");
    };
    const auto expectMixed = [&] {
        EXPECT_EQ(installed("a"), Xml("new a"));
        EXPECT_EQ(installed("x"), "(none)");
        EXPECT_EQ(installed("b"), "old b");
        EXPECT_EQ(installed("c"), "(none)");
        EXPECT_TRUE(fs::exists(record));
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    };
    fs::remove_all(Staging());

    std::string logBefore = LogText();
    BusinessUpdater::ResumeStoppedRun();
    AppSettings::Reset();
    expectMixed();
    EXPECT_NE(LogText()
                  .substr(logBefore.size())
                  .find("暂存的更新文件已丢失：Documents/update-staging/g/data/x.xml"),
              std::string::npos);

    // Fetching them again breaks off: the data stay as they were, and so does the record.
    StartServer({.rate = 0, .failFirst = 1, .failMatch = "b.xml"});
    RunToTheEnd(1, kDownloadFailed);
    BusinessUpdater::ResumeStoppedRun();
    AppSettings::Reset();
    expectMixed();
    EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g", "h"}));

    StartServer();
    Put("g/data/b.xml", Xml("newer b"));
    Keep(
        {{"g", {{"/g/data/a.xml", size}, {"/g/data/x.xml", size}, {"/g/data/b.xml", SizeOf(Xml("newer b"))}}},
         {"h", {{"/h/data/c.xml", size}}}});
    logBefore = LogText();
    RunToTheEnd(1, kDone);
    EXPECT_EQ(installed("a"), Xml("new a"));
    EXPECT_EQ(installed("x"), Xml("new x"));
    EXPECT_EQ(installed("b"), Xml("newer b")) << "as the server has it now";
    EXPECT_EQ(installed("c"), Xml("new c"));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
    EXPECT_NE(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g"})) << "the group the run was for is out";
    const std::string log = LogText().substr(logBefore.size());
    EXPECT_NE(log.find("上次未装完的更新数据将随本次更新重新下载："), std::string::npos) << log;
    EXPECT_EQ(Count(log, "更新文件已安装："), 4) << log;
}

// The way out from each form of the record: a was installed before the stop, b is still staged,
// c is lost. Each file is fetched from the group of the kept update list that fills its place,
// whether the run was chosen for it or not, else from where the record says the server has it.
// A record of an earlier form does not say: where no group fills a place either, its file is
// given up, and the place keeps what it holds.
TEST_F(BusinessUpdaterPeerTest, EachFormOfARecordWithALostFileEndsAllNewOrStays) {
    for (const char* name : {"a", "b", "c"})
        Put(std::string("g/data/") + name + ".xml", Xml(std::string("NEW ") + name));
    Put("h/data/d.xml", Xml("NEW d"));
    StartServer();
    OpenOwner();
    const fs::path record = Documents() / "update-staging.list";
    const std::string stamp = "2026-12-15 07:30:00";
    const int size = SizeOf(Xml("NEW a"));
    enum class Form { First, Second, Fourth };
    struct Case {
        std::string name;
        Form form;
        int group;    // the run's: 0 holds the record's files, 1 does not
        bool listed;  // the record's group on the kept update list
    };
    const Case cases[] = {
        {"the fourth form, for another group", Form::Fourth, 1, true},
        {"the first form, for the record's group", Form::First, 0, true},
        {"the second form, for the record's group", Form::Second, 0, true},
        {"the first form, for another group", Form::First, 1, true},
        {"the first form, its group no longer listed", Form::First, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        WriteFile(Documents() / "data/a.xml", Xml("new a"));
        WriteFile(Documents() / "data/b.xml", "old b");
        WriteFile(Staging() / "g/data/b.xml", Xml("new b"));
        const std::vector<std::string> files = {"g/data/a.xml", "g/data/b.xml", "g/data/c.xml"};
        const std::vector<std::optional<FileIdentity>> identities = {
            FileIdentity::Of(Documents() / "data/a.xml"), FileIdentity::Of(Staging() / "g/data/b.xml"),
            FileIdentity{1, static_cast<std::uint64_t>(size), 0}};
        if (c.form == Form::Fourth) {
            record_forms::WriteFourthFormRecord(Documents(), {stamp,
                                                              {{files[0], "/" + files[0], identities[0]},
                                                               {files[1], "/" + files[1], identities[1]},
                                                               {files[2], "/" + files[2], identities[2]}}});
        } else if (c.form == Form::First) {
            record_forms::WriteFirstFormRecord(Documents(), stamp, files);
        } else {
            WriteFile(record, record_forms::SecondFormRecord(stamp,
                                                             {{files[0], *identities[0]},
                                                              {files[1], *identities[1]},
                                                              {files[2], *identities[2]}},
                                                             64769));
        }
        if (c.listed) {
            Keep({{"g", {{"/g/data/a.xml", size}, {"/g/data/b.xml", size}, {"/g/data/c.xml", size}}},
                  {"h", {{"/h/data/d.xml", size}}}});
        } else {
            Keep({{"h", {{"/h/data/d.xml", size}}}});
        }
        const std::string logBefore = LogText();
        ASSERT_TRUE(Updater().Run({c.group}, owner_));
        WaitForTheEnd();
        const std::string log = LogText().substr(logBefore.size());
        EXPECT_EQ(VisibleMessage(), kDone);
        EXPECT_FALSE(fs::exists(record));
        EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
        EXPECT_NE(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        EXPECT_EQ(Updater().DoneBytes(), Updater().TotalBytes()) << "the bar counts what is fetched again";
        if (c.listed) {
            for (const char* name : {"a", "b", "c"})
                EXPECT_EQ(ReadFile(Documents() / "data" / (std::string(name) + ".xml")),
                          Xml(std::string("NEW ") + name));
            EXPECT_EQ(fs::exists(Documents() / "data/d.xml"), c.group == 1);
        } else {
            EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("new a"));
            EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), "old b");
            EXPECT_FALSE(fs::exists(Documents() / "data/c.xml"));
            EXPECT_EQ(ReadFile(Documents() / "data/d.xml"), Xml("NEW d"));
            for (const char* name : {"a", "b", "c"}) {
                EXPECT_NE(
                    log.find(
                        std::string("上次未装完的更新文件已不在任何一组更新数据中，不再重新下载：g/data/") +
                        name + ".xml"),
                    std::string::npos)
                    << log;
            }
        }
        platform::UserPressAlertButton(0);
        harness_.RunUntilIdle();
    }
}

// An install stopped with a installed, b staged and c staged then lost, after which the server
// no longer serves c where the record says: it removed c, or moved it to another group, whose file
// installs to the same place. Whichever group the next run is for, each recorded file is fetched
// from the group of the kept update list that fills its place, else from the record's path; a
// file the server then answers it does not have is given up, and its place keeps what it holds.
// The run ends with the data as the server serves them, and no record.
TEST_F(BusinessUpdaterPeerTest, ARecordedFileTheServerNoLongerServesIsGivenUpAndTheRunGoesOn) {
    StartServer();
    OpenOwner();
    const fs::path record = Documents() / "update-staging.list";
    const std::string stamp = "2026-12-15 07:30:00";
    struct Case {
        std::string name;
        std::vector<std::string> served;  // by the server now, as "NEW <name>"
        std::string group;                // the run's
        std::map<std::string, std::string> after;
        std::vector<std::string> givenUp;
    };
    const std::vector<Case> cases = {
        {"c removed, a run of its group",
         {"g/data/a.xml", "g/data/b.xml"},
         "g",
         {{"a", "NEW a"}, {"b", "NEW b"}, {"c", "(none)"}},
         {"/g/data/c.xml"}},
        {"c removed, a run of another group",
         {"g/data/a.xml", "g/data/b.xml", "h/data/d.xml"},
         "h",
         {{"a", "NEW a"}, {"b", "NEW b"}, {"c", "(none)"}, {"d", "NEW d"}},
         {"/g/data/c.xml"}},
        {"c moved, a run of the group it moved to",
         {"g/data/a.xml", "g/data/b.xml", "g2/data/c.xml"},
         "g2",
         {{"a", "NEW a"}, {"b", "NEW b"}, {"c", "NEW c"}},
         {}},
        {"c moved, a run of its old group",
         {"g/data/a.xml", "g/data/b.xml", "g2/data/c.xml"},
         "g",
         {{"a", "NEW a"}, {"b", "NEW b"}, {"c", "NEW c"}},
         {}},
        {"the installed a removed",
         {"g/data/b.xml", "g/data/c.xml"},
         "g",
         {{"a", "new a"}, {"b", "NEW b"}, {"c", "NEW c"}},
         {"/g/data/a.xml"}},
    };
    for (const bool thirdForm : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (thirdForm ? ", a record of the third form" : ", of the fourth"));
            Clean();
            for (const auto& entry : fs::directory_iterator(ftpRoot_.Path())) fs::remove_all(entry.path());
            for (const std::string& file : c.served) Put(file, Xml("NEW " + fs::path(file).stem().string()));
            WriteFile(Documents() / "data/b.xml", "old b");
            std::vector<RecordedFile> files;
            for (const std::string name : {"a", "b", "c"}) {
                const std::string relative = "g/data/" + name + ".xml";
                WriteFile(Staging() / relative, Xml("new " + name));
                files.push_back({relative, "/" + relative, FileIdentity::Of(Staging() / relative)});
            }
            fs::rename(Staging() / "g/data/a.xml", Documents() / "data/a.xml");
            fs::remove(Staging() / "g/data/c.xml");
            if (thirdForm) {
                WriteFile(record, record_forms::ThirdFormRecord(stamp, files));
            } else {
                record_forms::WriteFourthFormRecord(Documents(), {stamp, files});
            }
            BusinessUpdater::ResumeStoppedRun();
            AppSettings::Reset();
            ASSERT_TRUE(fs::exists(record)) << "c is lost";

            const std::vector<std::string> groups = [&] {
                Check();
                return KeptGroups();
            }();
            const auto group = std::find(groups.begin(), groups.end(), c.group);
            ASSERT_NE(group, groups.end());
            const std::string logBefore = LogText();
            RunToTheEnd(static_cast<int>(group - groups.begin()), kDone);
            for (const auto& [name, bytes] : c.after) {
                const fs::path path = Documents() / "data" / (name + ".xml");
                EXPECT_EQ(fs::exists(path) ? ReadFile(path) : "(none)",
                          bytes == "(none)" ? bytes : Xml(bytes))
                    << name;
            }
            EXPECT_FALSE(fs::exists(record));
            EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
            const std::string log = LogText().substr(logBefore.size());
            EXPECT_EQ(Count(log, "服务器上已没有上次未装完的更新文件，不再重新下载："),
                      static_cast<int>(c.givenUp.size()))
                << log;
            for (const std::string& path : c.givenUp)
                EXPECT_NE(log.find("服务器上已没有上次未装完的更新文件，不再重新下载：" + path),
                          std::string::npos);
            EXPECT_EQ(Updater().DoneBytes(), Updater().TotalBytes()) << "a file given up leaves the bar";
        }
    }
}

// Two files of one run that install to one place: the first is fetched and installed, and the
// record names it alone, since an install of both would leave the first neither staged nor in its
// place, for a start after a crash to take for lost.
TEST_F(BusinessUpdaterPeerTest, TwoFilesOfOneRunForOnePlaceAreFetchedAndInstalledOnce) {
    Put("g/data/c.xml", Xml("g's c"));
    Put("g2/data/c.xml", Xml("g2's c, longer"));
    StartServer();
    OpenOwner();
    Keep({{"g", {{"/g/data/c.xml", SizeOf(Xml("g's c"))}}},
          {"g2", {{"/g2/data/c.xml", SizeOf(Xml("g2's c, longer"))}}}});
    std::optional<UpdateRecord> written;
    SetSyncObserver([&](const fs::path&) {
        if (!written && fs::exists(Documents() / "update-staging.list"))
            written = UpdateRecord::Read(Documents());
    });
    const std::string logBefore = LogText();
    ASSERT_TRUE(Updater().Run({0, 1}, owner_));
    WaitForTheEnd();
    SetSyncObserver(nullptr);
    EXPECT_EQ(VisibleMessage(), kDone);
    EXPECT_EQ(ReadFile(Documents() / "data/c.xml"), Xml("g's c"));
    EXPECT_EQ(Updater().DoneBytes(), SizeOf(Xml("g's c")));
    EXPECT_EQ(Count(LogText().substr(logBefore.size()), "更新文件已安装："), 1);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->files.size(), 1U);
    EXPECT_EQ(written->files[0].serverPath, "/g/data/c.xml");
    EXPECT_TRUE(KeptGroups().empty());
}

// Before a run fetches the files of an older record again, it rewrites the record to vouch for
// nothing staged: the files that come in are not the ones the record named. A record of the first
// form takes any staged file for its own, so that a run whose download then fails would leave
// those files for the next start to install as the record's, with the record's stamp, while the
// run's own group never came in and would no longer be offered.
TEST_F(BusinessUpdaterPeerTest, AFailedRefetchLeavesARecordThatVouchesForNothingItFetched) {
    for (const char* name : {"a", "b", "c"})
        Put(std::string("g/data/") + name + ".xml", Xml(std::string("NEW ") + name));
    Put("h/data/d.xml", XmlOfSize(20 * 1024, 9));
    const fs::path record = Documents() / "update-staging.list";
    WriteFile(Documents() / "data/a.xml", Xml("new a"));
    WriteFile(Documents() / "data/b.xml", "old b");
    WriteFile(Staging() / "g/data/b.xml", Xml("new b"));
    record_forms::WriteFirstFormRecord(Documents(), "2026-12-15 07:30:00",
                                       {"g/data/a.xml", "g/data/b.xml", "g/data/c.xml"});
    OpenOwner();
    StartServer({.rate = 0, .failFirst = 1, .failMatch = "d.xml"});
    const int size = SizeOf(Xml("NEW a"));
    Keep({{"g", {{"/g/data/a.xml", size}, {"/g/data/b.xml", size}, {"/g/data/c.xml", size}}},
          {"h", {{"/h/data/d.xml", 20 * 1024}}}});
    RunToTheEnd(1, kDownloadFailed);
    ASSERT_EQ(ReadFile(Staging() / "g/data/b.xml"), Xml("NEW b")) << "fetched again before d failed";

    BusinessUpdater::ResumeStoppedRun();
    AppSettings::Reset();
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    EXPECT_TRUE(fs::exists(record));
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("new a"));
    EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), "old b");
    EXPECT_FALSE(fs::exists(Documents() / "data/c.xml"));
    EXPECT_EQ(Check()->GroupCount(), 2) << "both groups still offered";

    StartServer();
    RunToTheEnd(1, kDone);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(ReadFile(Documents() / "data" / (std::string(name) + ".xml")),
                  Xml(std::string("NEW ") + name));
    EXPECT_EQ(ReadFile(Documents() / "data/d.xml"), Served("h/data/d.xml"));
    EXPECT_FALSE(fs::exists(record));
}

// A record that cannot be used stops no run: the run undoes its install from what was kept, drops
// it with a diary line, empties the staging folder, and fetches and installs its groups, so that
// the data end all new.
TEST_F(BusinessUpdaterPeerTest, ARunUndoesARecordThatCannotBeUsedAndEndsWithAllTheDataNew) {
    for (const char* name : {"a", "b", "c"})
        Put(std::string("g/data/") + name + ".xml", Xml(std::string("NEW ") + name));
    StartServer();
    OpenOwner();
    const fs::path record = Documents() / "update-staging.list";
    const std::string stamp = "2026-12-15 07:30:00";
    struct Case {
        std::string name;
        std::function<std::string(const std::string& whole)> bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"cut between two files",
         [](const std::string& whole) { return whole.substr(0, whole.find("g/data/c")); },
         "不是完整的更新记录："},
        {"a path that is no update file",
         [&](const std::string&) {
             return record_forms::FirstFormRecord(stamp, {"g/data/b.xml", "g/readme.txt"});
         },
         "记录中的路径不是更新文件：g/readme.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        StopAnInstallAfterA(stamp).Write(Documents());
        WriteFile(record, c.bytes(ReadFile(record)));
        const int size = SizeOf(Xml("NEW a"));
        Keep({{"g", {{"/g/data/a.xml", size}, {"/g/data/b.xml", size}, {"/g/data/c.xml", size}}}});
        const std::string logBefore = LogText();
        RunToTheEnd(0, kDone);
        for (const char* name : {"a", "b", "c"})
            EXPECT_EQ(ReadFile(Documents() / "data" / (std::string(name) + ".xml")),
                      Xml(std::string("NEW ") + name));
        EXPECT_FALSE(fs::exists(record));
        EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
        EXPECT_NE(LogText()
                      .substr(logBefore.size())
                      .find("上次更新的记录无法使用，已按保留的原有文件撤销安装：" + c.reason),
                  std::string::npos);
    }
}

// A run that cannot look at a record, or at a file it vouches for, tells the user the install
// failed and keeps both, also where another file of the record is lost and could be fetched again.
TEST_F(BusinessUpdaterPeerTest, ARecordThatCannotBeLookedAtRefusesTheRunAndStays) {
    Put("g/data/a.xml", Xml("new a"));
    Put("h/data/lost.xml", Xml("lost"));
    StartServer();
    OpenOwner();
    const fs::path record = Documents() / "update-staging.list";
    struct Case {
        std::string name;
        std::function<void()> prepare;
        fs::path unreadable;
    };
    const Case cases[] = {
        {"the record", [&] { fs::create_symlink(record.filename(), record); }, record},
        {"a staged file",
         [&] {
             record_forms::WriteFirstFormRecord(Documents(), "2026-12-15 07:30:00", {"g/data/a.xml"});
             fs::create_symlink("g", Staging() / "g");
         },
         Staging() / "g"},
        {"a staged file, after one that is lost",
         [&] {
             record_forms::WriteFourthFormRecord(
                 Documents(), {"2026-12-15 07:30:00",
                               {{"h/data/lost.xml", "/h/data/lost.xml", FileIdentity{1, 4, 0}},
                                {"g/data/a.xml", "/g/data/a.xml", FileIdentity{2, 5, 0}}}});
             fs::create_symlink("g", Staging() / "g");
         },
         Staging() / "g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Staging());
        fs::create_directories(Staging());
        WriteFile(Documents() / "data/a.xml", "old a");
        c.prepare();
        const std::string logBefore = LogText();
        Keep({{"g", {{"/g/data/a.xml", 5}}}});
        ASSERT_TRUE(Updater().Run({0}, owner_));
        WaitForTheEnd();
        EXPECT_EQ(VisibleMessage(), kInstallFailed);
        EXPECT_NE(LogText().substr(logBefore.size()).find("更新文件安装失败："), std::string::npos);
        EXPECT_TRUE(fs::exists(fs::symlink_status(record)));
        EXPECT_TRUE(fs::is_symlink(c.unreadable));
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        platform::UserPressAlertButton(0);
        harness_.RunUntilIdle();
        fs::remove(record);
    }
}

TEST_F(BusinessUpdaterPeerTest, PathsThatLeadElsewhereAreRefusedAndNothingIsInstalled) {
    Put("g/data/a.xml", Xml("first file"));
    Put("g/readme.txt", "no data folder");
    Put("evil/data/x.xml", Xml("outside"));
    StartServer();
    OpenOwner();
    struct Case {
        std::string path;
        std::string message;
        std::string logLine;
    };
    const Case cases[] = {
        {"/g/../evil/data/x.xml", kDownloadFailed, "更新文件路径不可用：/g/../evil/data/x.xml"},
        {"/g/readme.txt", kInstallFailed, "更新文件不在数据文件夹内：Documents/update-staging/g/readme.txt"},
        {"/g/data/a.xml/x.xml", kDownloadFailed,
         "更新文件本次下载失败：无法创建文件夹 Documents/update-staging/g/data/a.xml：" +
             std::string(std::strerror(ENOTDIR))},
        // A name too long for the file system, in the client's language and from the home on.
        {"/g/data/" + std::string(300, 'n') + ".xml", kDownloadFailed,
         "更新文件本次下载失败：无法创建文件 Documents/update-staging/g/data/" + std::string(300, 'n') +
             ".xml：" + std::string(std::strerror(ENAMETOOLONG)) + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        Keep({{"g",
               {{"/g/data/a.xml", SizeOf(Xml("first file"))},
                {c.path, c.path == "/g/readme.txt" ? 14 : SizeOf(Xml("first file"))}}}});
        ASSERT_TRUE(Updater().Run({0}, owner_));
        WaitForTheEnd();
        EXPECT_EQ(VisibleMessage(), c.message);
        EXPECT_NE(LogText().find(c.logLine), std::string::npos);
        EXPECT_FALSE(fs::exists(Documents() / "data")) << "not even the first file";
        EXPECT_FALSE(fs::exists(Documents() / "evil"));
        EXPECT_FALSE(fs::exists(Documents().parent_path() / "evil"));
        EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g"}));
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        platform::UserPressAlertButton(0);
        harness_.RunUntilIdle();
    }
}

// One file listed more than once is fetched and installed once: a second install of the same
// staged file would fail the run, and every later run the same way.
TEST_F(BusinessUpdaterPeerTest, AFileListedTwiceIsFetchedAndInstalledOnce) {
    Put("g/data/a.xml", Xml("catalogue"));
    Put("g/data/b.xml", Xml("halls"));
    StartServer();
    OpenOwner();
    const int a = SizeOf(Xml("catalogue"));
    const int b = SizeOf(Xml("halls"));
    using Groups = std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>;
    struct Case {
        std::string name;
        Groups groups;
    };
    const Case cases[] = {
        {"twice in one group", {{"g", {{"/g/data/a.xml", a}, {"/g/data/b.xml", b}, {"/g/data/a.xml", a}}}}},
        {"in two groups",
         {{"g", {{"/g/data/a.xml", a}}}, {"h", {{"/g/data/b.xml", b}, {"/g/data/a.xml", a}}}}},
        {"with and without the leading '/'",
         {{"g", {{"/g/data/a.xml", a}, {"g/data/a.xml", a}, {"//g/data/b.xml", b}}}}},
        {"with the other separator",
         {{"g", {{"g/data/a.xml", a}, {"g\\data\\a.xml", a}, {"g/./data/b.xml", b}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keep(c.groups);
        const std::string logBefore = LogText();
        std::vector<int> all(c.groups.size());
        std::iota(all.begin(), all.end(), 0);
        ASSERT_TRUE(Updater().Run(all, owner_));
        WaitForTheEnd();
        EXPECT_EQ(VisibleMessage(), kDone);
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("catalogue"));
        EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), Xml("halls"));
        EXPECT_TRUE(KeptGroups().empty());
        EXPECT_EQ(Updater().DoneBytes(), a + b) << "each file fetched once";
        EXPECT_EQ(Count(LogText().substr(logBefore.size()), "更新文件已安装："), 2);
        EXPECT_NE(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        platform::UserPressAlertButton(0);
        harness_.RunUntilIdle();
        fs::remove_all(Documents() / "data");
        AppSettings::Instance().SetDataUpdateTime(kDefaultStamp);
    }
}

TEST_F(BusinessUpdaterPeerTest, ADataFolderAboveDocumentsIsNotTakenForTheMarker) {
    Put("g/data/a.xml", Xml("catalogue"));
    platform::ScopedFolders inData(harness_.Home() / "data" / "home", HALVEX_SOURCE_DIR "/resources");
    StartServer();
    OpenOwner();
    ASSERT_EQ(Check()->GroupCount(), 1);
    ASSERT_TRUE(Updater().Run({0}, owner_));
    WaitForTheEnd();
    EXPECT_EQ(VisibleMessage(), kDone);
    EXPECT_EQ(Documents(), harness_.Home() / "data/home/Documents");
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("catalogue"));
    EXPECT_FALSE(fs::exists(Documents() / "data/home")) << "installed from the first data folder of the path";
    updater_.reset();
    platform::Thread::JoinAll();
}

TEST_F(BusinessUpdaterPeerTest, GroupIndicesOutsideTheReplyAreSkippedAndInstalledGroupsLeaveTheList) {
    Put("g0/data/a.xml", Xml("zero"));
    Put("g1/data/b.xml", Xml("one"));
    Put("g2/data/c.xml", Xml(""));  // sizes of 0 only: nothing to show on the bar
    StartServer();
    OpenOwner();
    Keep({{"g0", {{"/g0/data/a.xml", SizeOf(Xml("zero"))}}},
          {"g1", {{"/g1/data/b.xml", SizeOf(Xml("one"))}}},
          {"g2", {{"/g2/data/c.xml", 0}}}});

    EXPECT_FALSE(Updater().Run({3, -1}, owner_));
    harness_.RunUntilIdle();
    EXPECT_TRUE(platform::inspect::AlertsShown().empty()) << "nothing chosen: no connect";

    ASSERT_TRUE(Updater().Run({7, 2, 0, 2, -4}, owner_));
    EXPECT_EQ(Updater().SelectedGroups(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Updater().TotalBytes(), SizeOf(Xml("zero")));
    WaitForTheEnd();
    EXPECT_EQ(VisibleMessage(), kDone);
    EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g1"}));
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("zero"));
    EXPECT_FALSE(fs::exists(Documents() / "data/b.xml"));
    EXPECT_TRUE(fs::exists(Documents() / "data/c.xml"));
    platform::UserPressAlertButton(0);
    harness_.RunUntilIdle();

    Keep({{"g2", {{"/g2/data/c.xml", 0}}}});
    ASSERT_TRUE(Updater().Run({0}, owner_));
    EXPECT_EQ(Updater().TotalBytes(), 0);
    WaitForTheEnd();
    EXPECT_EQ(VisibleMessage(), kDone);
    EXPECT_EQ(Updater().ProgressAlert()->ProgressView()->Progress(), 0.0F) << "a total of 0 shows 0";
}

TEST_F(BusinessUpdaterPeerTest, WithoutAServerToLogInToTheUserIsToldAndNoThreadIsLeft) {
    Put("g/data/a.xml", Xml("catalogue"));
    StartServer();
    const std::string open = "ftp_server = 127.0.0.1:" + std::to_string(server_->port) + "\n";
    testsupport::RefusingPort closed;
    struct Case {
        std::string name;
        std::string configuration;
    };
    const Case cases[] = {
        {"no server named", "ftp_password = " + std::string(kPassword) + "\n"},
        {"an address that is no address", "ftp_server = 127.0.0.1:99999\n"},
        {"the server down", "ftp_server = 127.0.0.1:" + std::to_string(closed.Port()) + "\n"},
        {"a password the server refuses", open + "ftp_password = refused-pass-55\n"},
    };
    OpenOwner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(c.configuration);
        ASSERT_EQ(Check()->GroupCount(), 1);
        const int threads = ThreadCount();
        EXPECT_FALSE(Updater().Run({0}, owner_));
        EXPECT_FALSE(Updater().IsRunning());
        EXPECT_EQ(ThreadCount(), threads);
        harness_.RunUntilIdle();
        EXPECT_EQ(VisibleMessage(), kConnectFailed);
        EXPECT_FALSE(Updater().WaitingAlert()->Visible());
        EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g"}));
        platform::UserPressAlertButton(0);
        harness_.RunUntilIdle();
    }
    for (const std::string& secret : {std::string("refused-pass-55"), std::string(kPassword)}) {
        EXPECT_EQ(harness_.Console().find(secret), std::string::npos) << secret;
        EXPECT_EQ(LogText().find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(LogText().find("数据更新服务器登录失败："), std::string::npos);
    EXPECT_NE(LogText().find("未设置数据更新服务器"), std::string::npos);
}

// A server name with two addresses, one of which never answers (a host that is down, an IPv6
// route that drops packets): the update is fetched from the other, in either order, about as
// fast with the dead address first as with it second, and far within the login's bound.
TEST_F(BusinessUpdaterPeerTest, AServerNameWhoseFirstAddressNeverAnswersIsUpdatedFromTheOther) {
    Put("g/data/a.xml", Xml("new a"));
    StartServer();
    testsupport::UnansweredPort dead("127.0.0.2", server_->port);
    OpenOwner();
    struct Case {
        const char* name;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"the dead address first", {"127.0.0.2", "127.0.0.1"}},
        {"the dead address second", {"127.0.0.1", "127.0.0.2"}},
    };
    std::vector<std::chrono::milliseconds> took;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        const testpeer::FixedResolver resolver(c.order);
        Configure("ftp_server = ftp.dual.test:" + std::to_string(server_->port) +
                  "\nftp_password = " + kPassword + "\n");
        ASSERT_EQ(Check()->GroupCount(), 1);
        const auto start = std::chrono::steady_clock::now();
        RunToTheEnd(0, kDone);
        took.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
        RecordProperty(c.name, std::to_string(took.back().count()) + " ms");
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("new a"));
        EXPECT_EQ(LogText().find("数据更新服务器登录失败："), std::string::npos) << LogText();
        EXPECT_FALSE(testpeer::ConnectsTo(server_->port))
            << "the attempt at the dead address was left waiting";
    }
    // Far from the login's 30 s bound, with room for a busy machine: the dead address costs its
    // attempt's delay, not the bound.
    EXPECT_LT(took[0], took[1] + std::chrono::seconds(5))
        << "the dead address cost more than its attempt's delay";
    EXPECT_LT(took[0], std::chrono::seconds(10)) << "the login's bound is 30 s";
}

// How each download of the file ended, as the server logged it, in order: true when it sent the
// whole file.
std::vector<bool> DownloadsOfFileInLog(const fs::path& log, const std::string& file) {
    std::vector<bool> completed;
    std::istringstream lines(ReadFile(log));
    const std::string mark = "RETR ";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(mark);
        if (at == std::string::npos || line.find(file + " completed=", at) == std::string::npos) continue;
        completed.push_back(line.find(" completed=1 ", at) != std::string::npos);
    }
    return completed;
}

// The end of the program during a download: the update list goes with the tab shell, and the
// updater with it. Against a server that drips the files in and one that has stopped and sends
// nothing, at moments spread over the download of the large file: each time the download ends
// before its data (the server says so), the run's threads are gone at once, nobody is told,
// nothing is installed and no record is written, and the next start discards what the download
// left, so the data are those from before the run.
TEST_F(BusinessUpdaterPeerTest, TheEndOfTheProgramCutsADownloadShortAndKeepsTheOldData) {
    Put("g/data/a.xml", Xml("new a"));
    // Some fifty seconds at the server's rate: far longer than a cut may take.
    Put("g/data/big.bin", Bytes(1024 * 1024, 3));
    StartServer({.rate = 20'000, .failFirst = 0, .failMatch = ""});
    OpenOwner();
    const pid_t server = server_->process->Pid();
    const fs::path serverLog = serverLog_.Path() / "pyftpd.log";
    for (int round = 0; round < 8; ++round) {
        const bool stopped = round % 2 == 1;
        SCOPED_TRACE(std::string(stopped ? "the server stopped" : "the files drip") + ", round " +
                     std::to_string(round));
        WriteFile(Documents() / "data/a.xml", "old a");
        ASSERT_EQ(Check()->GroupCount(), 1);
        const int threads = ThreadCount();
        const std::size_t endings = ended_.size();
        ASSERT_TRUE(Updater().Run({0}, owner_));
        // The first bytes of the large file (more than the small one holds), then a moment later
        // in every round.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Updater().DoneBytes() <= static_cast<std::int64_t>(Xml("new a").size())) {
            harness_.RunUntilIdle();
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no byte of the large file came";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto moment = std::chrono::steady_clock::now() + std::chrono::milliseconds(150 * round);
        while (std::chrono::steady_clock::now() < moment) {
            harness_.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(Updater().IsRunning());
        if (stopped) {
            ASSERT_EQ(::kill(server, SIGSTOP), 0);
        }

        const auto cut = std::chrono::steady_clock::now();
        updater_.reset();
        // A bound for a cut that waited for the transfer, far below its time-outs.
        EXPECT_LT(std::chrono::steady_clock::now() - cut, std::chrono::seconds(10));
        if (stopped) {
            ASSERT_EQ(::kill(server, SIGCONT), 0);
        }
        // The server logs the download once it sees it end: a cut ends it before the last byte,
        // where a run that went on to the end of its data would have fetched the whole file.
        const auto logged = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto downloads = DownloadsOfFileInLog(serverLog, "/g/data/big.bin");
        while (downloads.size() <= static_cast<std::size_t>(round) &&
               std::chrono::steady_clock::now() < logged) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            downloads = DownloadsOfFileInLog(serverLog, "/g/data/big.bin");
        }
        ASSERT_EQ(downloads.size(), static_cast<std::size_t>(round) + 1)
            << "the server saw no end of the download";
        EXPECT_FALSE(downloads.back()) << "the download ran to the end of its data";
        harness_.RunUntilIdle();
        EXPECT_EQ(ThreadCount(), threads);
        EXPECT_EQ(VisibleMessage(), "(no alert)");
        EXPECT_EQ(ended_.size(), endings) << "a run cut short is not reported";
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
        EXPECT_FALSE(fs::exists(Documents() / "data/big.bin"));
        EXPECT_FALSE(fs::exists(Documents() / "update-staging.list"));
        EXPECT_EQ(KeptGroups(), (std::vector<std::string>{"g"}));
        AppSettings::Reset();
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);

        BusinessUpdater::ResumeStoppedRun();
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
        if (fs::exists(Staging())) {
            for (const auto& entry : fs::recursive_directory_iterator(Staging()))
                EXPECT_TRUE(entry.is_directory()) << "left behind " << entry.path();
        }
    }
}

// A download the end of the program cuts short has not failed: the diary says nothing of a
// failed download, whether the server was sending or had stopped.
TEST_F(BusinessUpdaterPeerTest, ADownloadCutShortByTheEndOfTheProgramIsNoFailureInTheDiary) {
    Put("g/data/big.bin", Bytes(1024 * 1024, 4));
    StartServer({.rate = 20'000, .failFirst = 0, .failMatch = ""});
    OpenOwner();
    const pid_t server = server_->process->Pid();
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "the server stopped" : "the file drips");
        ASSERT_EQ(Check()->GroupCount(), 1);
        const std::string logBefore = LogText();
        ASSERT_TRUE(Updater().Run({0}, owner_));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Updater().DoneBytes() == 0) {
            harness_.RunUntilIdle();
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no byte came";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (stopped) {
            ASSERT_EQ(::kill(server, SIGSTOP), 0);
        }
        updater_.reset();
        if (stopped) {
            ASSERT_EQ(::kill(server, SIGCONT), 0);
        }
        harness_.RunUntilIdle();
        const std::string log = LogText().substr(logBefore.size());
        EXPECT_EQ(log.find("下载失败"), std::string::npos) << log;
    }
}

// The child program of the kill tests (child/update_child_main.cpp): started once, it forks a
// process for every run, tells the run's renames and kills it when told to, over two pipes in
// `folder`.
class UpdateChild {
public:
    UpdateChild(const std::vector<std::string>& arguments, const fs::path& folder,
                const std::vector<std::string>& environment) {
        const fs::path commands = folder / "commands";
        const fs::path answers = folder / "answers";
        if (::mkfifo(commands.c_str(), 0600) != 0 || ::mkfifo(answers.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
        // Read and write: neither open waits for the other side, and the child's opens do not
        // wait for this one.
        commands_ = ::open(commands.c_str(), O_RDWR | O_CLOEXEC);
        answers_ = ::open(answers.c_str(), O_RDWR | O_CLOEXEC);
        std::vector<std::string> words = arguments;
        words.insert(words.end(), {commands.string(), answers.string()});
        process_ = std::make_unique<testpeer::PeerProcess>(HALVEX_UPDATE_CHILD_EXE, words,
                                                           folder / "child.log", environment);
    }
    ~UpdateChild() {
        process_.reset();  // its process group: the child and a run it still has
        ::close(commands_);
        ::close(answers_);
    }
    UpdateChild(const UpdateChild&) = delete;
    UpdateChild& operator=(const UpdateChild&) = delete;

    void Send(const std::string& command) {
        const std::string line = command + "\n";
        ASSERT_EQ(::write(commands_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // The next answer, when one comes within `milliseconds`.
    std::optional<std::string> Answer(int milliseconds) {
        pollfd answer{answers_, POLLIN, 0};
        if (::poll(&answer, 1, milliseconds) != 1) return std::nullopt;
        std::string line;
        char byte = 0;
        while (::read(answers_, &byte, 1) == 1 && byte != '\n') line += byte;
        return line;
    }
    std::string Log() const { return process_->Log(); }

private:
    int commands_ = -1;
    int answers_ = -1;
    std::unique_ptr<testpeer::PeerProcess> process_;
};

// The update of two groups in a process of its own (UpdateChild), killed (SIGKILL) at moments
// the test chooses, and what the next start's step makes of what it left.
class BusinessUpdaterKillPeerTest : public BusinessUpdaterPeerTest {
protected:
    using Clock = std::chrono::steady_clock;

    // Some files replace older ones, the others are new.
    struct File {
        std::string installed;
        std::string before;  // empty: no file before the run
        std::string after;
    };
    struct Outcome {
        bool killed = false;
        bool installing = false;        // the record was there at the kill
        double total = 0;               // seconds from the start to the end
        std::vector<fs::path> renamed;  // the targets of the run's renames, in order
    };

    void SetUp() override {
        BusinessUpdaterPeerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "data/file" + std::to_string(i) + ".xml";
            files_.push_back({name, i % 2 == 0 ? "old " + name : "", XmlOfSize(2000 + 700 * i, 100 + i)});
            Put((i < 2 ? "业务目录/" : "营业厅信息/") + name, files_.back().after);
        }
        StartServer();
        child_ = std::make_unique<UpdateChild>(
            std::vector<std::string>{harness_.Home().string(), HALVEX_SOURCE_DIR "/resources",
                                     ftpRoot_.Path().string()},
            serverLog_.Path(), std::vector<std::string>{"HALVEX_TEST_TMP=" + scratch_.Path().string()});
    }
    void TearDown() override {
        child_.reset();
        BusinessUpdaterPeerTest::TearDown();
    }

    static fs::path Record() { return Documents() / "update-staging.list"; }
    // The data as they were before the run, and no trace of an earlier one.
    void Prepare() const {
        for (const fs::path& path : {Documents() / "data", Staging(), Record(), Documents() / "settings.xml"})
            fs::remove_all(path);
        for (const File& file : files_) {
            if (!file.before.empty()) WriteFile(Documents() / file.installed, file.before);
        }
    }
    // The next start's step, then what it finds: 0 for all old, 1 for all new.
    int Restart(const std::string& round) const {
        AppSettings::Reset();
        BusinessUpdater::ResumeStoppedRun();
        AppSettings::Reset();
        std::size_t fresh = 0;
        for (const File& file : files_) {
            const fs::path path = Documents() / file.installed;
            const std::string bytes = fs::exists(path) ? ReadFile(path) : "";
            if (bytes == file.after) {
                ++fresh;
            } else {
                EXPECT_EQ(bytes, file.before) << round << ": " << file.installed;
            }
        }
        EXPECT_TRUE(fresh == 0 || fresh == files_.size()) << round << ": " << fresh << " files new";
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime() != kDefaultStamp, fresh == files_.size()) << round;
        EXPECT_FALSE(fs::exists(Record())) << round;
        if (fs::exists(Staging())) {
            for (const auto& entry : fs::recursive_directory_iterator(Staging()))
                EXPECT_TRUE(entry.is_directory()) << round << ": left behind " << entry.path();
        }
        return fresh == files_.size() ? 1 : 0;
    }
    // One run, stopped at its step `stopAt` (none for 0; see the child) and killed there, or
    // killed once `due` holds for the seconds since its start.
    Outcome Run(int stopAt, const std::function<bool(double)>& due) {
        Outcome outcome;
        const auto start = Clock::now();
        const auto since = [](Clock::time_point from) {
            return std::chrono::duration<double>(Clock::now() - from).count();
        };
        // A rename the run tells of; false for any other answer.
        const auto renaming = [&](const std::string& answer) {
            const std::string mark = "renaming ";
            if (!answer.starts_with(mark)) return false;
            outcome.renamed.emplace_back(answer.substr(mark.size()));
            return true;
        };
        const auto kill = [&] {
            child_->Send("kill");
            auto answer = child_->Answer(10'000);
            while (answer && renaming(*answer)) answer = child_->Answer(10'000);
            // Else the run had ended by itself ("ended 0"), and the child drops the command.
            outcome.killed = answer == "killed";
            // The process is gone: what it left is what a crash at that moment leaves.
            outcome.installing = outcome.killed && fs::exists(Record());
        };
        child_->Send(stopAt > 0 ? "run " + std::to_string(stopAt) : "run");
        EXPECT_EQ(child_->Answer(10'000), "started") << child_->Log();
        for (;;) {
            if (const auto answer = child_->Answer(1)) {
                if (renaming(*answer)) continue;
                if (*answer == "paused") {
                    kill();
                    break;
                }
                EXPECT_EQ(*answer, "ended 0") << child_->Log();
                EXPECT_FALSE(fs::exists(Record()));
                break;
            }
            if (due(since(start))) {
                kill();
                break;
            }
            if (since(start) > 60) {
                ADD_FAILURE() << "the run did not end";
                break;
            }
        }
        outcome.total = since(start);
        return outcome;
    }
    static bool Never(double) { return false; }
    // The child's step just after the rename of `target`, the first of `renames` to name it: step
    // 2k-1 comes just before the k-th rename and step 2k just after it. None where no rename names it.
    static std::optional<int> StepAfterRenaming(const std::vector<fs::path>& renames,
                                                const fs::path& target) {
        const auto at = std::find(renames.begin(), renames.end(), target);
        if (at == renames.end()) return std::nullopt;
        return 2 * static_cast<int>(at - renames.begin() + 1);
    }

    std::vector<File> files_;
    // The child's temporary folders, its runs' (the killed ones too) among them.
    platform::TempFolder scratch_;
    std::unique_ptr<UpdateChild> child_;
};

// Killed at seeded random moments: half of them at a random step of its install, from just
// before its record's rename to just after its last rename (the child stops the run there, so
// these kills come however fast the install and however busy the machine), half at a random time
// anywhere in a run (on a slow machine the run may end before it). After each kill the next
// start's step runs; the data files are then all those from before the run or all those of the
// run, the data stamp goes with them, and nothing is left in the staging folder.
TEST_F(BusinessUpdaterKillPeerTest, AnUpdateKilledAtAnyMomentLeavesAllOldOrAllNewDataAfterTheNextStart) {
    Prepare();
    const Outcome whole = Run(0, Never);
    ASSERT_EQ(Restart("uninterrupted"), 1);
    const auto recordStep = StepAfterRenaming(whole.renamed, Record());
    ASSERT_TRUE(recordStep) << "no rename put the record in place";
    const int lastStep = 2 * static_cast<int>(whole.renamed.size());

    std::mt19937 random(35);
    int installing = 0;
    for (int round = 1; round <= 30; ++round) {
        Prepare();
        Outcome outcome;
        std::string kill;
        if (round % 2 == 0) {
            const int step = std::uniform_int_distribution<int>(*recordStep - 1, lastStep)(random);
            kill = "at step " + std::to_string(step);
            outcome = Run(step, Never);
            EXPECT_TRUE(outcome.killed) << kill;
        } else {
            const double delay = std::uniform_real_distribution<double>(0, whole.total)(random);
            kill = "after " + std::to_string(delay) + " s";
            outcome = Run(0, [&](double fromStart) { return fromStart >= delay; });
        }
        installing += outcome.installing ? 1 : 0;
        Restart("round " + std::to_string(round) + ", kill " + kill);
    }
    EXPECT_GT(installing, 0) << "no kill found the record in place";
    EXPECT_EQ(testsupport::EntryNames(scratch_.Path()), std::vector<std::string>{})
        << "left behind by the runs";
}

// Stopped and killed just before and just after each rename of a run: the record's, each move of
// the install and the data stamp's among them. Killed before its record is in place, the run
// leaves the old data to the next start; killed after, the next start finishes the install and
// the data are all new, the stamp with them.
TEST_F(BusinessUpdaterKillPeerTest,
       AnUpdateKilledAtEachStepOfItsInstallEndsAllOldBeforeItsRecordAndAllNewAfter) {
    Prepare();
    const Outcome whole = Run(0, Never);
    ASSERT_EQ(Restart("uninterrupted"), 1);
    const auto& renames = whole.renamed;
    const auto recordAt = std::find(renames.begin(), renames.end(), Record());
    ASSERT_NE(recordAt, renames.end()) << "no rename put the record in place";
    for (const File& file : files_) {
        EXPECT_NE(std::find(recordAt, renames.end(), Documents() / file.installed), renames.end())
            << file.installed << " was not moved into place after the record";
    }
    const int recordStep = *StepAfterRenaming(renames, Record());
    int installing = 0;
    for (int step = 1; step <= 2 * static_cast<int>(renames.size()); ++step) {
        const std::size_t done = static_cast<std::size_t>(step / 2);
        const std::string round = std::string(step % 2 == 1 ? "before" : "after") + " renaming " +
                                  renames[static_cast<std::size_t>(step - 1) / 2].string();
        Prepare();
        const Outcome outcome = Run(step, Never);
        ASSERT_TRUE(outcome.killed) << round;
        EXPECT_EQ(outcome.renamed,
                  std::vector<fs::path>(renames.begin(), renames.begin() + static_cast<std::ptrdiff_t>(done) +
                                                             (step % 2 == 1 ? 1 : 0)))
            << round << ": the run renamed other files";
        installing += outcome.installing ? 1 : 0;
        EXPECT_EQ(Restart(round), step >= recordStep ? 1 : 0) << round;
    }
    EXPECT_GT(installing, 0) << "no kill found the record in place";
    EXPECT_EQ(testsupport::EntryNames(scratch_.Path()), std::vector<std::string>{})
        << "left behind by the runs";
}

// The start's step after a run that was stopped: a run whose record was written is finished from
// it, one without is discarded; either way nothing is left in the staging folder.
class BusinessUpdaterResumeTest : public ::testing::Test {
protected:
    BusinessUpdaterResumeTest() { AppSettings::Reset(); }
    ~BusinessUpdaterResumeTest() override { AppSettings::Reset(); }

    static fs::path Documents() { return platform::Folders::Documents(); }
    static fs::path Staging() { return Documents() / "update-staging"; }
    // The stamp as the next start reads it.
    static std::string SavedStamp() {
        AppSettings::Reset();
        return AppSettings::Instance().DataUpdateTime();
    }
    static fs::path Record() { return Documents() / "update-staging.list"; }
    static std::string Diary() {
        std::string text;
        if (!fs::exists(Documents() / "logs")) return text;
        for (const auto& entry : fs::directory_iterator(Documents() / "logs")) text += ReadFile(entry.path());
        return text;
    }
    // Documents as before any update, for the next case of a table.
    static void Clean() {
        for (const char* name :
             {"data", "update-staging", "update-undo", "update-staging.list", "settings.xml", "logs"})
            fs::remove_all(Documents() / name);
        AppSettings::Reset();
    }

    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

TEST_F(BusinessUpdaterResumeTest, AnInstallStoppedHalfwayIsFinishedFromItsRecord) {
    const std::string odd = "g/data/line\nbreak \xff.xml";  // a name no text format would carry
    WriteFile(Documents() / "data/a.xml", "new a");         // installed before the stop
    WriteFile(Documents() / "data/b.xml", "old b");
    WriteFile(Staging() / "g/data/b.xml", "new b");
    WriteFile(Staging() / "g/data/c.xml", "new c");
    WriteFile(Staging() / odd, "new odd");
    WriteFile(Staging() / "g/data/stray.xml", "not of the run");
    record_forms::WriteFirstFormRecord(Documents(), "2026-12-15 07:30:00",
                                       {"g/data/a.xml", "g/data/b.xml", "g/data/c.xml", odd});

    BusinessUpdater::ResumeStoppedRun();
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "new a");
    EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), "new b");
    EXPECT_EQ(ReadFile(Documents() / "data/c.xml"), "new c");
    EXPECT_EQ(ReadFile(Documents() / odd.substr(2)), "new odd");
    EXPECT_FALSE(fs::exists(Documents() / "data/stray.xml")) << "only what the run recorded";
    EXPECT_EQ(SavedStamp(), "2026-12-15 07:30:00");
    EXPECT_FALSE(fs::exists(Documents() / "update-staging.list"));
    EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
}

TEST_F(BusinessUpdaterResumeTest, ADownloadThatNeverEndedIsDiscarded) {
    WriteFile(Documents() / "data/a.xml", "old a");
    WriteFile(Staging() / "g/data/a.xml", "new a, half of it");
    BusinessUpdater::ResumeStoppedRun();
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
    EXPECT_EQ(SavedStamp(), kDefaultStamp);
    EXPECT_FALSE(fs::exists(Documents() / "update-staging.list"));
    EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
}

// A file under the record's name that cannot be read beside a staged file may be the only trace of
// an install that moved files: the file's place is named in a record to fetch again, and nothing
// moves. With no list of the install's places left, that may not be every place: the record is
// marked (and may name none), and the stamp goes back to its default, so that the next check
// offers every group.
TEST_F(BusinessUpdaterResumeTest, AnUnreadableRecordBesideAStagedFileLeavesItsPlaceToFetchAgain) {
    struct Case {
        std::string name;
        std::string record;
    };
    const Case cases[] = {
        {"a record cut short", std::string("halvex update record 1\0"
                                           "2026-12-15 07:30:00\0g/data/a.x",
                                           50)},
        {"another file under its name", std::string("g/data/a.xml\0", 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool staged : {true, false}) {
            Clean();
            StampData("2026-12-15 06:00:00");
            WriteFile(Documents() / "data/a.xml", "old a");
            if (staged) WriteFile(Staging() / "g/data/a.xml", "new a, half of it");
            WriteFile(Record(), c.record);

            BusinessUpdater::ResumeStoppedRun();
            EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
            EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
            EXPECT_EQ(SavedStamp(), kDefaultStamp) << "set back: every group is offered";
            const auto record = UpdateRecord::Read(Documents());
            ASSERT_TRUE(record);
            EXPECT_EQ(record->form, &MarkedRecordForm());
            EXPECT_TRUE(record_forms::IsToFetchAgain(*record));
            if (!staged) {
                EXPECT_EQ(record->files.size(), 0U);
                continue;
            }
            ASSERT_EQ(record->files.size(), 1U);
            EXPECT_EQ(record->files[0].relative, "g/data/a.xml");
        }
    }
}

// A place that cannot take its file stops the finish of an install before anything more moves.
// The install, which had moved a, is undone from what it kept: a is old again, the record goes, the
// diary names the obstacle, and the stamp stays as it was, so that the groups are offered again. A
// record of an earlier client keeps nothing to undo by: it stays for the next run that reaches the
// server, to fetch its files again, and nothing moves.
TEST_F(BusinessUpdaterResumeTest, AnInstallThatAPlaceCannotTakeIsUndoneOrKeptToFetchAgain) {
    const std::string stamp = "2026-12-15 07:30:00";
    struct Case {
        std::string name;
        std::string blocked;  // the recorded file whose place is taken
        fs::path obstacle;
        bool folder;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder where a file goes", "g/data/a.xml.d", Documents() / "data/a.xml.d", true,
         "安装位置已有同名文件夹：Documents/data/a.xml.d"},
        {"a file where a folder goes", "g/data/sub/b.xml", Documents() / "data/sub", false,
         "所需文件夹的位置已有同名文件：Documents/data/sub"},
    };
    for (const bool undo : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (undo ? ", undone" : ", a record of the first form"));
            Clean();
            WriteFile(Documents() / "data/a.xml", "old a");
            WriteFile(Staging() / "g/data/a.xml", "new a");
            WriteFile(Staging() / c.blocked, "blocked");
            if (undo) {
                UpdateRecord record{stamp, {}};
                for (const std::string& relative : {c.blocked, std::string("g/data/a.xml")}) {
                    record.files.push_back({relative, "/" + relative, FileIdentity::Of(Staging() / relative),
                                            record_forms::KeepAside(Documents(), relative.substr(2))});
                }
                record.Write(Documents());
                fs::rename(Staging() / "g/data/a.xml", Documents() / "data/a.xml");
            } else {
                record_forms::WriteFirstFormRecord(Documents(), stamp, {c.blocked, "g/data/a.xml"});
            }
            if (c.folder) {
                fs::create_directories(c.obstacle);
            } else {
                WriteFile(c.obstacle, "in the way");
            }
            const std::vector<std::string> staged = StagedFiles();

            BusinessUpdater::ResumeStoppedRun();
            EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
            EXPECT_EQ(fs::is_directory(c.obstacle), c.folder) << "the obstacle stays";
            EXPECT_EQ(SavedStamp(), kDefaultStamp);
            if (undo) {
                EXPECT_FALSE(fs::exists(Record()));
                EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
                EXPECT_NE(
                    Diary().find(" ------ 上次未装完的更新数据无法装完，已撤销，数据恢复为更新前的版本：" +
                                 c.reason + "\r\n"),
                    std::string::npos)
                    << Diary();
            } else {
                EXPECT_TRUE(fs::exists(Record()));
                EXPECT_EQ(StagedFiles(), staged);
                EXPECT_NE(Diary().find(
                              " ------ 上次未装完的更新数据无法装完，也无法全部撤销，下次更新时将重新下载：" +
                              c.reason + "\r\n"),
                          std::string::npos)
                    << Diary();
            }
        }
    }
}

// A file gone from the staging folder counts as installed only when the file in its place is the
// staged one (a run that stopped had moved it): the same inode, size and modification time. A
// record of the second form kept the inode beside a device number, which a reboot may have
// changed: its inode alone counts. Any other file is lost, and then nothing more moves in: a
// record of the current form is undone, every place back to what it held before the install, and
// goes; one of an earlier form, which kept nothing to undo by, stays as it was for the next run to
// fetch its files again, and the data stay as they were.
TEST_F(BusinessUpdaterResumeTest, AStagedFileThatIsGoneCountsAsInstalledOnlyWhenItIsInItsPlace) {
    const std::vector<std::string> names = {"a", "b", "c"};  // a and b replace older files, c is new
    const auto staged = [](const std::string& name) { return Staging() / ("g/data/" + name + ".xml"); };
    const auto target = [](const std::string& name) { return Documents() / ("data/" + name + ".xml"); };
    const std::string stamp = "2026-12-15 07:30:00";
    enum class Form { First, Second, Current };
    struct Case {
        std::string name;
        std::vector<std::string> moved;    // by the run that stopped
        std::vector<std::string> lost;     // from the staging folder
        std::vector<std::string> touched;  // after the move: the same inode, another time
        Form form;
        bool finished;
    };
    const Case cases[] = {
        {"moved before the stop", {"a", "b"}, {}, {}, Form::Current, true},
        {"lost, with its older file in its place", {"a"}, {"b"}, {}, Form::Current, false},
        {"lost, with nothing in its place", {}, {"c"}, {}, Form::Current, false},
        {"moved, then another time in its place", {"a", "c"}, {}, {"c"}, Form::Current, false},
        {"moved, in a record of the first form", {"a", "b"}, {}, {}, Form::First, true},
        {"moved, second form, from before a reboot", {"a", "b"}, {}, {}, Form::Second, true},
        {"lost, in a record of the second form", {"a"}, {"b"}, {}, Form::Second, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        WriteFile(target("a"), "old a");
        WriteFile(target("b"), "old b");
        UpdateRecord record{stamp, {}};
        std::vector<std::pair<std::string, FileIdentity>> inodes;
        for (const std::string& name : names) {
            WriteFile(staged(name), "new " + name);
            const std::string relative = "g/data/" + name + ".xml";
            record.files.push_back({relative, "/" + relative, FileIdentity::Of(staged(name)),
                                    record_forms::KeepAside(Documents(), "data/" + name + ".xml")});
            inodes.emplace_back(relative, *record.files.back().identity);
        }
        struct stat status {};
        ASSERT_EQ(::lstat(staged("a").c_str(), &status), 0);
        if (c.form == Form::First) {
            std::vector<std::string> files;
            for (const RecordedFile& file : record.files) files.push_back(file.relative);
            record_forms::WriteFirstFormRecord(Documents(), stamp, files);
        } else if (c.form == Form::Second) {
            // As it was written, with a device number the reboot changed.
            WriteFile(Record(), record_forms::SecondFormRecord(stamp, inodes, status.st_dev + 1));
        } else {
            record.Write(Documents());
        }
        for (const std::string& name : c.moved) fs::rename(staged(name), target(name));
        for (const std::string& name : c.lost) fs::remove(staged(name));
        for (const std::string& name : c.touched)
            fs::last_write_time(target(name), fs::last_write_time(target(name)) - std::chrono::seconds(1));
        std::map<std::string, std::string> before;
        for (const std::string& name : names)
            before[name] = fs::exists(target(name)) ? ReadFile(target(name)) : "(none)";
        const std::string recordBefore = ReadFile(Record());
        const std::vector<std::string> stagedBefore = StagedFiles();

        BusinessUpdater::ResumeStoppedRun();
        if (c.finished) {
            for (const std::string& name : names) EXPECT_EQ(ReadFile(target(name)), "new " + name) << name;
            EXPECT_EQ(SavedStamp(), stamp);
            EXPECT_FALSE(fs::exists(Record()));
            EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
        } else if (c.form == Form::Current) {
            EXPECT_EQ(ReadFile(target("a")), "old a");
            EXPECT_EQ(ReadFile(target("b")), "old b");
            EXPECT_FALSE(fs::exists(target("c")));
            EXPECT_EQ(SavedStamp(), kDefaultStamp);
            EXPECT_FALSE(fs::exists(Record()));
            EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
            EXPECT_FALSE(fs::exists(Documents() / "update-undo/kept/data/a.xml"));
            EXPECT_NE(
                Diary().find(
                    "上次未装完的更新数据无法装完，已撤销，数据恢复为更新前的版本：暂存的更新文件已丢失："),
                std::string::npos)
                << Diary();
        } else {
            for (const std::string& name : names) {
                EXPECT_EQ(fs::exists(target(name)) ? ReadFile(target(name)) : "(none)", before[name])
                    << name << " untouched";
            }
            EXPECT_EQ(SavedStamp(), kDefaultStamp);
            EXPECT_EQ(ReadFile(Record()), recordBefore) << "kept as it was";
            EXPECT_EQ(StagedFiles(), stagedBefore);
            EXPECT_NE(Diary().find("上次未装完的更新数据无法装完，也无法全部撤销，下次更新时将重新下载："),
                      std::string::npos);
        }
    }
}

// A record or a staged file that cannot be looked at (here: a symbolic link to itself) is no
// absent one: the start keeps the record and what is staged, and says so in the diary.
TEST_F(BusinessUpdaterResumeTest, WhatCannotBeLookedAtIsAFailureThatKeepsTheRecord) {
    struct Case {
        std::string name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"the record", [] { fs::create_symlink(Record().filename(), Record()); }},
        {"a staged file",
         [] {
             record_forms::WriteFirstFormRecord(Documents(), "2026-12-15 07:30:00", {"g/data/a.xml"});
             fs::create_directories(Staging());
             fs::create_symlink("g", Staging() / "g");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        WriteFile(Documents() / "data/a.xml", "old a");
        WriteFile(Staging() / "h/data/b.xml", "staged b");
        c.prepare();

        BusinessUpdater::ResumeStoppedRun();
        EXPECT_TRUE(fs::exists(fs::symlink_status(Record())));
        EXPECT_EQ(ReadFile(Staging() / "h/data/b.xml"), "staged b") << "the staging folder is kept";
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
        EXPECT_EQ(SavedStamp(), kDefaultStamp);
        EXPECT_NE(Diary().find("上次未装完的更新数据仍未装好："), std::string::npos);
    }
}

// The start's diary line for an install it cannot finish says what failed and where, in the
// client's language, the file from the home folder on, then the system's reason as it comes.
TEST_F(BusinessUpdaterResumeTest, AnInstallThatCannotBeFinishedSaysWhatAndWhereInTheDiary) {
    const std::string stamp = "2026-12-15 07:30:00";
    const std::string kept = "上次未装完的更新数据仍未装好：";
    const std::string refetched = "上次未装完的更新数据无法装完，也无法全部撤销，下次更新时将重新下载：";
    struct Case {
        std::string name;
        std::function<void()> prepare;
        std::string line;
    };
    const Case cases[] = {
        {"a folder where the file belongs, a record with nothing to undo by",
         [&] {
             WriteFile(Staging() / "g/data/a.xml", "new a");
             fs::create_directories(Documents() / "data/a.xml/in-the-way");
             record_forms::WriteFirstFormRecord(Documents(), stamp, {"g/data/a.xml"});
         },
         refetched + "安装位置已有同名文件夹：Documents/data/a.xml"},
        {"a folder where the file belongs, undone",
         [&] {
             StopAnInstallAfterA(stamp).Write(Documents());
             fs::create_directories(Documents() / "data/c.xml/in-the-way");
         },
         "上次未装完的更新数据无法装完，已撤销，数据恢复为更新前的版本：安装位置已有同名文件夹：Documents/"
         "data/c.xml"},
        {"a staged file that is lost",
         [&] {
             record_forms::WriteFourthFormRecord(
                 Documents(), {stamp, {{"g/data/a.xml", "/g/data/a.xml", FileIdentity{1, 5, 0}}}});
         },
         refetched + "暂存的更新文件已丢失：Documents/update-staging/g/data/a.xml"},
        {"a staged file that cannot be looked at",
         [&] {
             record_forms::WriteFirstFormRecord(Documents(), stamp, {"g/data/a.xml"});
             fs::create_directories(Staging());
             fs::create_symlink("g", Staging() / "g");
         },
         kept + "无法查看 Documents/update-staging/g/data/a.xml：" + std::string(std::strerror(ELOOP))},
        {"a record that cannot be looked at", [] { fs::create_symlink(Record().filename(), Record()); },
         kept + "无法查看 Documents/update-staging.list：" + std::string(std::strerror(ELOOP))},
        {"a recorded file outside the data folder",
         [&] { record_forms::WriteFirstFormRecord(Documents(), stamp, {"g/readme.txt"}); },
         "上次更新的记录无法使用，也没有留下任何可以撤销的内容，数据更新时间已恢复为初始值，下次检查将提供全"
         "部"
         "更新数据：记录中的路径不是更新文件：g/readme.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        c.prepare();
        BusinessUpdater::ResumeStoppedRun();
        const std::string diary = Diary();
        EXPECT_NE(diary.find(" ------ " + c.line + "\r\n"), std::string::npos) << diary;
        EXPECT_EQ(diary.find(harness_.Home().string()), std::string::npos);
    }
}

// A record that no start can use: one the client wrote, cut after each of its entries (as a
// power loss leaves one that was being written in place; the record's own tests cut it at every
// byte) and five bytes short of its end, one naming a path that is no update file, and one larger
// than any the client writes. The install it stood for moved a, and what it replaced was kept:
// each is undone from the undo folder alone, which has a mark for c's place that held nothing,
// and goes with a diary line; the data are as before the install, with the stamp as it was, so
// that the update check offers the groups again. Nothing is written outside Documents.
TEST_F(BusinessUpdaterResumeTest, ARecordThatCannotBeUsedIsUndoneFromWhatWasKept) {
    const std::string stamp = "2026-12-15 07:30:00";
    const auto prepare = [&](const std::string& record) {
        Clean();
        StopAnInstallAfterA(stamp);
        WriteFile(Record(), record);
    };
    Clean();
    StopAnInstallAfterA(stamp).Write(Documents());
    const std::string whole = ReadFile(Record());
    struct Case {
        std::string name;
        std::string record;
        std::string reason;
        bool huge = false;  // made larger than any record, all holes
    };
    std::vector<Case> cases;
    for (std::size_t length = 0; length < whole.size(); length = whole.find('\0', length) + 1)
        cases.push_back({"cut to " + std::to_string(length) + " bytes", whole.substr(0, length),
                         "不是完整的更新记录：Documents/update-staging.list"});
    cases.push_back({"five bytes short", whole.substr(0, whole.size() - 5),
                     "不是完整的更新记录：Documents/update-staging.list"});
    for (const std::string path :
         {"../data/x.xml", "/etc/data/x.xml", "g/readme.txt", "g/data/..", "g/../data/x.xml"})
        cases.push_back({path, record_forms::FirstFormRecord(stamp, {"g/data/b.xml", path}),
                         "记录中的路径不是更新文件：" + path});
    cases.push_back(
        {"larger than any record", "", "更新记录过大：Documents/update-staging.list：4294967296 字节", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.record);
        if (c.huge) fs::resize_file(Record(), std::uintmax_t{1} << 32);  // all holes
        BusinessUpdater::ResumeStoppedRun();
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
        EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), "old b");
        EXPECT_FALSE(fs::exists(Documents() / "data/c.xml"));
        EXPECT_EQ(SavedStamp(), kDefaultStamp) << "never taken for a finished install";
        EXPECT_FALSE(fs::exists(Record()));
        EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
        EXPECT_EQ(testsupport::EntryNames(Documents() / "update-undo"), std::vector<std::string>{});
        EXPECT_NE(Diary().find(" ------ 上次更新的记录无法使用，已按保留的原有文件撤销安装：" + c.reason),
                  std::string::npos)
            << Diary();
        for (const auto& entry : fs::recursive_directory_iterator(harness_.Home()))
            EXPECT_NE(entry.path().filename(), "x.xml") << entry.path();
    }
    EXPECT_FALSE(fs::exists("/etc/data/x.xml"));
}

// A cut record beside a mark and a kept file of no place of its install (left where a clearing
// failed or was lost to a power loss): the undo from the undo folder alone acts on the places the
// install listed, and no stray entry removes or adds a file.
TEST_F(BusinessUpdaterResumeTest, AStrayMarkOrKeptFileNeverRemovesOrAddsAFile) {
    StopAnInstallAfterA("2026-12-15 07:30:00").Write(Documents());
    const std::string whole = ReadFile(Record());
    WriteFile(Record(), whole.substr(0, whole.size() - 5));
    WriteFile(Documents() / "data/notices.xml", "the client's own");
    WriteFile(Documents() / "update-undo/empty/data/notices.xml", "");
    WriteFile(Documents() / "update-undo/kept/data/zz.xml", "stray");

    BusinessUpdater::ResumeStoppedRun();
    EXPECT_EQ(ReadFile(Documents() / "data/notices.xml"), "the client's own");
    EXPECT_FALSE(fs::exists(Documents() / "data/zz.xml"));
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
    EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), "old b");
    EXPECT_FALSE(fs::exists(Documents() / "data/c.xml"));
    EXPECT_FALSE(fs::exists(Record()));
    EXPECT_EQ(testsupport::EntryNames(Documents() / "update-undo"), std::vector<std::string>{});
}

// A damaged record of a form that keeps no undo (here the fourth, cut short) of an install that
// had moved a: nothing was kept, so nothing is put back "by what was kept". The places the staged
// files name are left to fetch again, in a marked record (nothing lists every place), and the data
// stay as they are until then.
TEST_F(BusinessUpdaterResumeTest, ADamagedRecordOfAFormWithoutUndoEndsWithARecordToFetchAgain) {
    WriteFile(Documents() / "data/a.xml", "old a");
    UpdateRecord record{"2026-12-15 07:30:00", {}};
    for (const std::string name : {"a", "b", "c"}) {
        const std::string relative = "g/data/" + name + ".xml";
        WriteFile(Staging() / relative, "new " + name);
        record.files.push_back({relative, "/" + relative, FileIdentity::Of(Staging() / relative)});
    }
    const std::string bytes = record_forms::FourthFormRecord(record.stamp, record.files);
    WriteFile(Record(), bytes.substr(0, bytes.size() - 5));
    fs::rename(Staging() / "g/data/a.xml", Documents() / "data/a.xml");

    BusinessUpdater::ResumeStoppedRun();
    const auto left = UpdateRecord::Read(Documents());
    ASSERT_TRUE(left);
    EXPECT_TRUE(record_forms::IsToFetchAgain(*left));
    std::vector<std::string> relatives;
    for (const RecordedFile& file : left->files) relatives.push_back(file.relative);
    std::sort(relatives.begin(), relatives.end());
    EXPECT_EQ(relatives, (std::vector<std::string>{"g/data/b.xml", "g/data/c.xml"}));
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "new a") << "nothing moved";
    EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
    EXPECT_EQ(SavedStamp(), kDefaultStamp);
    EXPECT_EQ(Diary().find("已按保留的原有文件撤销安装"), std::string::npos) << Diary();
    EXPECT_EQ(left->form, &MarkedRecordForm());
    EXPECT_NE(Diary().find("上次更新的记录无法使用，留下的内容未必涉及全部文件，数据更新时间已恢复为初始值，"
                           "下次更新时将重新下载全部更新数据："),
              std::string::npos)
        << Diary();
}

// However large the bound on a reply's rows in halvex.conf, the most files a record holds stays
// the most a size can hold: the start still finishes a record that it could finish with the
// default, and still keeps one whose files are to be fetched again.
TEST_F(BusinessUpdaterResumeTest, AHugeReplyRowBoundStillLetsTheStartSettleARecord) {
    for (const std::string rows : {"18446744073709551615", "9223372036854775808"}) {
        SCOPED_TRACE(rows);
        Clean();
        WriteFile(harness_.Home() / "halvex.conf", "reply_max_rows = " + rows + "\n");
        AppSettings::Reset();
        std::vector<std::string> files;
        for (int i = 0; i < 6; ++i) {
            files.push_back("g/data/f" + std::to_string(i) + ".xml");
            WriteFile(Staging() / files.back(), "new " + std::to_string(i));
        }
        record_forms::WriteFirstFormRecord(Documents(), "2026-12-15 07:30:00", files);
        BusinessUpdater::ResumeStoppedRun();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ReadFile(Documents() / ("data/f" + std::to_string(i) + ".xml")),
                      "new " + std::to_string(i));
        EXPECT_FALSE(fs::exists(Record()));

        record_forms::WriteFourthFormRecord(
            Documents(),
            {"2026-12-15 07:30:00", {{"g/data/lost.xml", "/g/data/lost.xml", FileIdentity{1, 5, 0}}}});
        BusinessUpdater::ResumeStoppedRun();
        EXPECT_TRUE(fs::exists(Record())) << "kept to fetch again";
    }
    fs::remove(harness_.Home() / "halvex.conf");
    AppSettings::Reset();
}

// A record of an earlier client may name two files that install to one place. A stop after both
// had moved leaves the first neither staged nor in its place; the last one alone counts, so that
// the start finishes the install rather than take the first for lost.
TEST_F(BusinessUpdaterResumeTest, OfTwoRecordedFilesForOnePlaceTheLastOneCounts) {
    WriteFile(Staging() / "g/data/c.xml", "g's c");
    WriteFile(Staging() / "g2/data/c.xml", "g2's c");
    WriteFile(Staging() / "g/data/d.xml", "new d");
    const UpdateRecord record{
        "2026-12-15 07:30:00",
        {{"g/data/c.xml", "/g/data/c.xml", FileIdentity::Of(Staging() / "g/data/c.xml")},
         {"g2/data/c.xml", "/g2/data/c.xml", FileIdentity::Of(Staging() / "g2/data/c.xml")},
         {"g/data/d.xml", "/g/data/d.xml", FileIdentity::Of(Staging() / "g/data/d.xml")}}};
    record_forms::WriteFourthFormRecord(Documents(), record);
    const auto read = UpdateRecord::Read(Documents());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->files.size(), 2U);
    EXPECT_EQ(read->files[0], record.files[1]);
    EXPECT_EQ(read->files[1], record.files[2]);
    fs::create_directories(Documents() / "data");
    fs::rename(Staging() / "g/data/c.xml", Documents() / "data/c.xml");
    fs::rename(Staging() / "g2/data/c.xml", Documents() / "data/c.xml");

    BusinessUpdater::ResumeStoppedRun();
    EXPECT_EQ(ReadFile(Documents() / "data/c.xml"), "g2's c");
    EXPECT_EQ(ReadFile(Documents() / "data/d.xml"), "new d");
    EXPECT_EQ(SavedStamp(), "2026-12-15 07:30:00");
    EXPECT_FALSE(fs::exists(Record()));
    EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
}

// The staging folder as a symbolic link, to a folder of the user's: the start empties the staging
// folder, never what the link leads to. The link goes, and a folder of the client's own takes its
// place.
TEST_F(BusinessUpdaterResumeTest, AStagingFolderThatIsALinkIsReplacedAndWhatItLeadsToStays) {
    platform::TempFolder elsewhere;
    WriteFile(elsewhere.Path() / "mine.txt", "the user's");
    WriteFile(elsewhere.Path() / "sub/also.txt", "the user's too");
    fs::create_directories(Documents());
    fs::create_symlink(elsewhere.Path(), Staging());

    BusinessUpdater::ResumeStoppedRun();
    EXPECT_FALSE(fs::is_symlink(Staging()));
    EXPECT_TRUE(fs::is_directory(Staging()));
    EXPECT_EQ(testsupport::FileMode(Staging()), 0700U);
    EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(elsewhere.Path() / "mine.txt"), "the user's");
    EXPECT_EQ(ReadFile(elsewhere.Path() / "sub/also.txt"), "the user's too");
}

// A staged file that is a link (a record planted beside one, naming the link as it stands) is
// nothing a download made: it is never installed, and the link's target outside the home is
// never reached. The install is undone, or, for a record of an earlier client, kept to fetch again.
TEST_F(BusinessUpdaterResumeTest, AStagedLinkIsNeverInstalled) {
    platform::TempFolder elsewhere;
    WriteFile(elsewhere.Path() / "secret.xml", "outside the home");
    for (const bool fourthForm : {false, true}) {
        SCOPED_TRACE(fourthForm ? "a record of the fourth form" : "a record of the current form");
        Clean();
        WriteFile(Documents() / "data/a.xml", "old a");
        fs::create_directories(Staging() / "g/data");
        fs::create_symlink(elsewhere.Path() / "secret.xml", Staging() / "g/data/a.xml");
        const auto link = FileIdentity::Of(Staging() / "g/data/a.xml");
        if (fourthForm) {
            record_forms::WriteFourthFormRecord(
                Documents(), {"2026-12-15 07:30:00", {{"g/data/a.xml", "/g/data/a.xml", link}}});
        } else {
            UpdateRecord{
                "2026-12-15 07:30:00",
                {{"g/data/a.xml", "/g/data/a.xml", link, record_forms::KeepAside(Documents(), "data/a.xml")}}}
                .Write(Documents());
        }

        BusinessUpdater::ResumeStoppedRun();
        EXPECT_FALSE(fs::is_symlink(Documents() / "data/a.xml"));
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
        EXPECT_EQ(ReadFile(elsewhere.Path() / "secret.xml"), "outside the home");
        EXPECT_EQ(SavedStamp(), kDefaultStamp);
        EXPECT_EQ(fs::exists(Record()), fourthForm) << "kept only to fetch again";
    }
}

}  // namespace
}  // namespace kavrin::pova::orlen
