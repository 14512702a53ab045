// Data that may be mixed after a stopped install: the decline of the new files leaves their stamp
// alone, a reset of the stamp is saved before the record it stands for goes, and an unreadable
// record whose leftovers may not name every place is marked, so that the run that meets it
// fetches every group.

#include <functional>
#include <iostream>
#include <mutex>
#include <optional>

#include "appdata/data_stamp.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_format.h"
#include "transfer/update/record_form.h"
#include "transfer/update/unchangeable_test_support.h"
#include "transfer/update/update_sync.h"
#include "transfer/update/updater_peer_test_support.h"

namespace kavrin::pova::orlen::updater_peer {
namespace {

namespace mixed {
fs::path TheRecord() {
    return platform::Folders::Documents() / "update-staging.list";
}
std::string SettingsOnDisk() {
    const fs::path settings = platform::Folders::Documents() / "settings.xml";
    return fs::exists(settings) ? ReadFile(settings) : "(none)";
}
// A record of `files` to fetch again, cut short: nothing can read it.
void WriteCutRecord(const std::vector<std::string>& files) {
    UpdateRecord record{"2026-12-15 07:30:00", {}};
    for (const std::string& relative : files)
        record.files.push_back({relative, "/" + relative, {}, {}, true});
    record.Write(platform::Folders::Documents());
    const std::string whole = ReadFile(TheRecord());
    WriteFile(TheRecord(), whole.substr(0, whole.size() - 5));
}
}  // namespace mixed
using namespace mixed;

// Button 0 of the new-files alert, after the start's settle, in each state the data can be in.
// Where they may be mixed, it leaves the stamp and the settings file as they are, so that the next
// check still offers the groups that mend them; elsewhere it stamps, and nothing older is offered.
TEST_F(BusinessUpdaterPeerTest, TheDeclineStampsOnlyDataThatCannotBeMixed) {
    Put("g/data/a.xml", Xml("NEW a"));
    Put("g/data/b.xml", Xml("NEW b"));
    Put("g/data/c.xml", Xml("NEW c"));
    StartServer();
    const std::string stamp = "2026-12-15 07:30:00";
    struct Row {
        std::string name;
        std::function<void()> state;
        // The place made unchangeable before the start, if any.
        std::string obstacle;
        bool mixed;
    };
    const Row rows[] = {
        {"no record", [] {}, "", false},
        {"a record to fetch again",
         [] {
             UpdateRecord{"2026-12-15 07:30:00", {{"g/data/a.xml", "/g/data/a.xml", {}, {}, true}}}.Write(
                 Documents());
         },
         "", true},
        {"a whole record whose undo is stuck",
         [&] {
             StopAnInstallAfterA(stamp).Write(Documents());
             fs::remove(Staging() / "g/data/c.xml");
         },
         "data", true},
        {"an unreadable record whose settle is stuck",
         [&] {
             StopAnInstallAfterA(stamp).Write(Documents());
             const std::string whole = ReadFile(TheRecord());
             WriteFile(TheRecord(), whole.substr(0, whole.size() - 5));
         },
         "data", true},
        {"a record that cannot be looked at",
         [] {
             WriteFile(Staging() / "g/data/a.xml", "new a");
             UpdateRecord{"2026-12-15 07:30:00",
                          {{"g/data/a.xml", "/g/data/a.xml", FileIdentity::Of(Staging() / "g/data/a.xml"),
                            PlaceBefore{}}}}
                 .Write(Documents());
             // Every look below the staging folder fails: it is a link to itself.
             fs::remove_all(Staging());
             fs::create_directory_symlink("update-staging", Staging());
         },
         "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clean();
        row.state();
        std::optional<unchangeable::Place> obstacle;
        if (!row.obstacle.empty()) {
            obstacle.emplace(Documents() / row.obstacle);
            if (!obstacle->Works()) {
                std::cout << "skipped (no place here can be made unchangeable): " << row.name << "\n";
                continue;
            }
        }
        BusinessUpdater::ResumeStoppedRun();
        ASSERT_EQ(fs::exists(fs::symlink_status(TheRecord())), row.mixed) << LogText();
        const std::string settings = SettingsOnDisk();
        const std::string before = KavrinFormat::NowText();

        BusinessUpdater::DeclineNewFiles();
        EXPECT_EQ(platform::inspect::VisibleAlert(), nullptr) << "nothing is shown";
        if (row.mixed) {
            EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
            EXPECT_EQ(SettingsOnDisk(), settings) << "the settings file as it was";
        }
        AppSettings::Reset();
        if (!row.mixed) {
            EXPECT_GE(AppSettings::Instance().DataUpdateTime(), before) << "stamped, and saved";
        }
        const auto reply = Check();
        EXPECT_EQ(reply && reply->GroupCount() > 0, row.mixed) << "the next check's offer";
        obstacle.reset();
        fs::remove_all(Staging());
    }
}

// The start resets the stamp of an unreadable record that leaves nothing to name a place: the
// reset is on the disk before the record goes. Where the record cannot be replaced once the reset
// is saved, or the reset cannot be saved (each fault set off by the settings' save), the record
// stays as it was; the next start resets, and the check then asks with the default stamp and is
// offered every group.
TEST_F(BusinessUpdaterPeerTest, TheStartSavesTheStampsResetBeforeTheRecordGoes) {
    Put("g/data/a.xml", Xml("NEW a"));
    StartServer();
    struct Row {
        std::string name;
        bool saveFails;
    };
    for (const Row& row :
         {Row{"the record cannot be replaced", false}, Row{"the reset cannot be saved", true}}) {
        SCOPED_TRACE(row.name);
        Clean();
        StampData("2026-12-15 06:00:00");
        WriteCutRecord({"g/data/a.xml"});
        const std::string cut = ReadFile(TheRecord());
        std::optional<unchangeable::Place> fixed;
        AppSettings::SetBeforeWriteHook([&] {
            if (row.saveFails) throw IOException("the settings cannot be written now");
            fixed.emplace(TheRecord());
        });
        const std::string logBefore = LogText();
        BusinessUpdater::ResumeStoppedRun();
        AppSettings::SetBeforeWriteHook(nullptr);
        if (fixed && !fixed->Works()) GTEST_SKIP() << "no file here can be made unchangeable";
        fixed.reset();
        EXPECT_EQ(ReadFile(TheRecord()), cut) << "the record as it was";
        AppSettings::Reset();
        if (row.saveFails) {
            EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), "2026-12-15 06:00:00");
            EXPECT_NE(LogText().substr(logBefore.size()).find("数据更新时间未能保存："), std::string::npos);
        } else {
            EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp) << "saved first";
        }

        BusinessUpdater::ResumeStoppedRun();
        AppSettings::Reset();
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        const auto record = UpdateRecord::Read(Documents());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->form, &MarkedRecordForm());
        const auto reply = Check();
        EXPECT_TRUE(reply && reply->GroupCount() == 1) << "every group offered";
    }
}

// Three faults: an install of g (a, b, e) and k (c) stopped once it had moved a, its record cut,
// its undo folder gone, and staged files lost. What is left cannot show that it names every place
// the install touched: the start marks the record it writes and resets the stamp, and a run of h
// alone then fetches every group of the list besides: the data end all new.
TEST_F(BusinessUpdaterPeerTest, AnUnreadableRecordWithoutItsPlaceListIsMendedByARunOfAnotherGroup) {
    for (const std::string name :
         {"g/data/a.xml", "g/data/b.xml", "g/data/e.xml", "k/data/c.xml", "h/data/d.xml"})
        Put(name, Xml("NEW " + name));
    StartServer();
    OpenOwner();
    struct Row {
        std::string name;
        std::vector<std::string> lost;
    };
    const Row rows[] = {
        {"a staged file lost beside another of its group", {"g/data/e.xml"}},
        {"a group's only staged file lost", {"k/data/c.xml"}},
        {"no staged file left", {"g/data/b.xml", "g/data/e.xml", "k/data/c.xml"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clean();
        StampData("2026-12-15 06:00:00");
        WriteFile(Documents() / "data/a.xml", "new a");
        WriteFile(Documents() / "data/b.xml", "old b");
        for (const std::string name : {"g/data/b.xml", "g/data/e.xml", "k/data/c.xml"})
            WriteFile(Staging() / name, "new " + name);
        WriteCutRecord({"g/data/a.xml", "g/data/b.xml", "g/data/e.xml", "k/data/c.xml"});
        for (const std::string& lost : row.lost) fs::remove(Staging() / lost);

        BusinessUpdater::ResumeStoppedRun();
        const auto record = UpdateRecord::Read(Documents());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->form, &MarkedRecordForm());
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        const auto reply = Check();
        ASSERT_TRUE(reply && reply->GroupCount() == 3) << "every group offered";
        int h = 0;
        while (reply->GetGroup(h)->Name() != "h") ++h;
        RunToTheEnd(h, kDone);
        for (const std::string name : {"a", "b", "e"})
            EXPECT_EQ(ReadFile(Documents() / "data" / (name + ".xml")), Xml("NEW g/data/" + name + ".xml"));
        EXPECT_EQ(ReadFile(Documents() / "data/c.xml"), Xml("NEW k/data/c.xml"));
        EXPECT_EQ(ReadFile(Documents() / "data/d.xml"), Xml("NEW h/data/d.xml"));
        EXPECT_FALSE(fs::exists(TheRecord())) << "the mark goes with the install";
        EXPECT_EQ(KeptGroups().size(), 2u) << "the kept list loses the chosen group alone";
        EXPECT_EQ(Updater().DoneBytes(), Updater().TotalBytes()) << "the bar counts every file fetched";
    }
}

// A marked record names a file that no group of the list fills and the server no longer has: it
// is given up with its line, the rest is installed with every group, the mark goes, and the next
// decline stamps.
TEST_F(BusinessUpdaterPeerTest, AMarkedRecordsFileThatTheServerNoLongerHasIsGivenUp) {
    Put("g/data/a.xml", Xml("NEW a"));
    Put("g/data/b.xml", Xml("NEW b"));
    Put("h/data/d.xml", Xml("NEW d"));
    StartServer();
    OpenOwner();
    fs::create_directories(Documents());
    UpdateRecord{kDefaultStamp,
                 {{"x/data/gone.xml", "/x/data/gone.xml", {}, {}, true},
                  {"g/data/b.xml", "/g/data/b.xml", {}, {}, true}},
                 &MarkedRecordForm()}
        .Write(Documents());
    BusinessUpdater::ResumeStoppedRun();
    ASSERT_TRUE(fs::exists(TheRecord()));
    const auto reply = Check();
    ASSERT_TRUE(reply && reply->GroupCount() == 2);
    const int h = reply->GetGroup(0)->Name() == "h" ? 0 : 1;
    const std::string logBefore = LogText();
    RunToTheEnd(h, kDone);
    EXPECT_NE(LogText()
                  .substr(logBefore.size())
                  .find("服务器上已没有上次未装完的更新文件，不再重新下载：/x/data/gone.xml"),
              std::string::npos)
        << LogText().substr(logBefore.size());
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("NEW a"));
    EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), Xml("NEW b"));
    EXPECT_EQ(ReadFile(Documents() / "data/d.xml"), Xml("NEW d"));
    EXPECT_FALSE(fs::exists(Documents() / "data/gone.xml"));
    EXPECT_FALSE(fs::exists(TheRecord()));

    const std::string installed = AppSettings::Instance().DataUpdateTime();
    harness_.Advance(60);
    BusinessUpdater::DeclineNewFiles();
    AppSettings::Reset();
    EXPECT_GT(AppSettings::Instance().DataUpdateTime(), installed) << "stamped, and saved";
}

// A run that meets a marked record and fails leaves the mark, and the files still to fetch again,
// in every record it writes on the way: the one it fetches by (the file the server no longer has
// given up), and the one its own undo leaves, also where the record names no file. Once the run
// can install, the data end all new.
TEST_F(BusinessUpdaterPeerTest, AMarkedRecordKeepsItsMarkThroughAFailedRun) {
    Put("g/data/a.xml", Xml("NEW a"));
    Put("g/data/b.xml", Xml("NEW b"));
    Put("h/data/d.xml", Xml("NEW d"));
    StartServer();
    OpenOwner();
    struct Row {
        std::string name;
        // A folder in d's place before the run (refused), or once the install keeps what it replaces.
        bool midway;
        // b, and a file the server no longer has; else no file.
        bool namesFiles;
    };
    for (const Row& row : {Row{"the install refused", false, true}, Row{"the install undone", true, true},
                           Row{"the install undone, the record naming no file", true, false}}) {
        SCOPED_TRACE(row.name);
        Clean();
        fs::create_directories(Documents());
        UpdateRecord marked{kDefaultStamp, {}, &MarkedRecordForm()};
        if (row.namesFiles) {
            marked.files = {{"x/data/gone.xml", "/x/data/gone.xml", {}, {}, true},
                            {"g/data/b.xml", "/g/data/b.xml", {}, {}, true}};
        }
        marked.Write(Documents());
        const fs::path inTheWay = Documents() / "data/d.xml";
        if (!row.midway) fs::create_directories(inTheWay);
        std::mutex lock;
        SetSyncObserver([&](const fs::path& path) {
            std::lock_guard guard(lock);
            if (row.midway && !fs::exists(inTheWay) &&
                path.string().starts_with((Documents() / "update-undo").string()))
                fs::create_directories(inTheWay);
        });
        BusinessUpdater::ResumeStoppedRun();
        const auto reply = Check();
        ASSERT_TRUE(reply && reply->GroupCount() == 2);
        const int h = reply->GetGroup(0)->Name() == "h" ? 0 : 1;
        const std::string logBefore = LogText();
        RunToTheEnd(h, kInstallFailed);
        SetSyncObserver(nullptr);
        EXPECT_TRUE(fs::is_directory(inTheWay));
        EXPECT_EQ(LogText().substr(logBefore.size()).find("更新文件安装失败，已撤销本次安装：") !=
                      std::string::npos,
                  row.midway)
            << LogText().substr(logBefore.size());
        const auto left = UpdateRecord::Read(Documents());
        ASSERT_TRUE(left);
        EXPECT_EQ(left->form, &MarkedRecordForm());
        std::vector<std::string> relatives;
        for (const RecordedFile& file : left->files) relatives.push_back(file.relative);
        EXPECT_EQ(relatives,
                  row.namesFiles ? std::vector<std::string>{"g/data/b.xml"} : std::vector<std::string>{});
        EXPECT_TRUE(record_forms::IsToFetchAgain(*left));

        fs::remove_all(inTheWay);
        BusinessUpdater::ResumeStoppedRun();
        RunToTheEnd(h, kDone);
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("NEW a"));
        EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), Xml("NEW b"));
        EXPECT_EQ(ReadFile(Documents() / "data/d.xml"), Xml("NEW d"));
        EXPECT_FALSE(fs::exists(TheRecord()));
    }
}

}  // namespace
}  // namespace kavrin::pova::orlen::updater_peer
