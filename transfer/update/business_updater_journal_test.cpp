// The install's journal under a second fault: what an earlier clearing left, a record that cannot
// be removed or read, a full disk under the install and its undo, a link in a target's place on
// another file system, and the folders an undone install made.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <mutex>

#include "foundation/common/bounded_file.h"
#include "foundation/common/full_disk_test_support.h"
#include "transfer/update/other_device_test_support.h"
#include "transfer/update/unchangeable_test_support.h"
#include "transfer/update/undo_folder.h"
#include "transfer/update/update_sync.h"
#include "transfer/update/updater_peer_test_support.h"

namespace kavrin::pova::orlen::updater_peer {
namespace {

fs::path RecordFile() {
    return platform::Folders::Documents() / "update-staging.list";
}

// An entry of the undo folder that cannot be removed (left where an earlier clearing failed): the
// install keeps nothing beside it. It is refused before its record, with the entry named in the
// diary, and nothing moves; once the entry can go, the same run installs.
TEST_F(BusinessUpdaterPeerTest, AnUndoFolderThatCannotBeEmptiedRefusesTheInstallBeforeItsRecord) {
    Put("g/data/a.xml", Xml("new a"));
    StartServer();
    OpenOwner();
    WriteFile(Documents() / "data/a.xml", "old a");
    const fs::path stray = Documents() / "update-undo/kept/data/zz.xml";
    WriteFile(stray, "left over");
    std::optional<unchangeable::Place> fixed(std::in_place, stray);
    if (!fixed->Works()) GTEST_SKIP() << "no file here can be made unchangeable";
    Keep({{"g", {{"/g/data/a.xml", SizeOf(Xml("new a"))}}}});
    const std::string logBefore = LogText();
    RunToTheEnd(0, kInstallFailed);
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
    EXPECT_FALSE(fs::exists(RecordFile()));
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    EXPECT_EQ(KeptGroups(), std::vector<std::string>{"g"});
    EXPECT_NE(LogText()
                  .substr(logBefore.size())
                  .find("更新文件安装失败：无法删除 Documents/update-undo/kept/data/zz.xml："),
              std::string::npos)
        << LogText().substr(logBefore.size());

    fixed.reset();
    RunToTheEnd(0, kDone);
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("new a"));
    EXPECT_FALSE(fs::exists(stray));
}

// The record cannot be removed once the stamp is saved (here it may not be changed): the install
// is done, and is told so; the diary says what is left. The next start finds every file in its
// place and the stamp saved, and only clears: the record goes, and nothing is installed again.
TEST_F(BusinessUpdaterPeerTest, ARecordThatCannotBeRemovedAfterTheStampLeavesTheInstallDone) {
    Put("g/data/a.xml", Xml("new a"));
    Put("g/data/b.xml", Xml("new b"));
    StartServer();
    OpenOwner();
    WriteFile(Documents() / "data/a.xml", "old a");
    Keep({{"g", {{"/g/data/a.xml", SizeOf(Xml("new a"))}, {"/g/data/b.xml", SizeOf(Xml("new b"))}}}});
    std::mutex lock;
    std::optional<unchangeable::Place> fixed;
    SetSyncObserver([&](const fs::path& path) {
        std::lock_guard guard(lock);
        if (fixed || path != Documents() / "data" || !fs::exists(RecordFile()) ||
            !fs::exists(Documents() / "data/b.xml"))
            return;
        fixed.emplace(RecordFile());
    });
    const std::string logBefore = LogText();
    RunToTheEnd(0, kDone);
    SetSyncObserver(nullptr);
    if (!fixed || !fixed->Works()) GTEST_SKIP() << "no file here can be made unchangeable";
    const std::string stamp = AppSettings::Instance().DataUpdateTime();
    EXPECT_NE(stamp, kDefaultStamp);
    EXPECT_EQ(KeptGroups(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(RecordFile()));
    EXPECT_NE(LogText().substr(logBefore.size()).find("数据更新已完成，但更新记录未能删除，下次启动时清除："),
              std::string::npos)
        << LogText().substr(logBefore.size());

    fixed.reset();
    const std::string logBeforeStart = LogText();
    AppSettings::Reset();
    BusinessUpdater::ResumeStoppedRun();
    EXPECT_FALSE(fs::exists(RecordFile()));
    EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
    EXPECT_TRUE(testsupport::EntryNames(Documents() / "update-undo").empty());
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("new a"));
    EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), Xml("new b"));
    AppSettings::Reset();
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), stamp);
    EXPECT_EQ(LogText().substr(logBeforeStart.size()), "") << "only cleared";
}

// An install stopped once it had moved a, whose record is then cut and of which part of what was
// kept is lost too (a's kept file, c's mark, or the whole undo folder): nothing tells a new file
// from an old one. The start keeps a record that names each place that what is left names, to
// fetch again; a run of another group then fetches them from the first group, with its own. With
// the undo folder gone, the record is marked: the run fetches the whole first group.
TEST_F(BusinessUpdaterPeerTest, ACutRecordWithWhatWasKeptPartlyLostIsFetchedAgainByTheNextRun) {
    for (const char* name : {"a", "b", "c"})
        Put(std::string("g/data/") + name + ".xml", Xml(std::string("NEW ") + name));
    Put("h/data/d.xml", Xml("NEW d"));
    StartServer();
    OpenOwner();
    const std::string stamp = "2026-12-15 07:30:00";
    struct Case {
        std::string name;
        std::vector<std::string> lost;  // from the undo folder on
        std::string a;                  // a at the end: fetched again where anything names it
    };
    const Case cases[] = {
        {"a's kept file lost", {"kept/data/a.xml"}, Xml("NEW a")},
        {"c's mark lost", {"empty/data/c.xml"}, Xml("NEW a")},
        {"the undo folder gone", {""}, Xml("NEW a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        StopAnInstallAfterA(stamp).Write(Documents());
        const std::string whole = ReadFile(RecordFile());
        WriteFile(RecordFile(), whole.substr(0, whole.size() - 5));
        for (const std::string& lost : c.lost) fs::remove_all(Documents() / "update-undo" / lost);

        BusinessUpdater::ResumeStoppedRun();
        const auto record = UpdateRecord::Read(Documents());
        ASSERT_TRUE(record) << "the only trace of the install stays";
        EXPECT_TRUE(record_forms::IsToFetchAgain(*record));
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Xml("new a")) << "nothing moved";
        EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), "old b");
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);

        const auto reply = Check();
        ASSERT_TRUE(reply && reply->GroupCount() == 2);
        const int h = reply->GetGroup(0)->Name() == "h" ? 0 : 1;
        RunToTheEnd(h, kDone);
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), c.a);
        EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), Xml("NEW b"));
        EXPECT_EQ(ReadFile(Documents() / "data/c.xml"), Xml("NEW c"));
        EXPECT_EQ(ReadFile(Documents() / "data/d.xml"), Xml("NEW d"));
        EXPECT_FALSE(fs::exists(RecordFile()));
    }
}

// With the data folder on a file system of its own that fills up during the moves (the last,
// large file does not fit), the undo first empties the places that held nothing, so that the old
// file fits back: the data end all old, with no record, and the diary names the move that failed.
TEST_F(BusinessUpdaterPeerTest, AnInstallThatFillsTheDiskIsUndoneAndTheDiaryNamesTheMoveThatFailed) {
    constexpr std::size_t kPage = 4096;
    testing::SmallFileSystem disk(16 * kPage);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
    const std::string newA = XmlOfSize(5 * kPage - 100, 1);
    const std::string newB = XmlOfSize(7 * kPage - 100, 2);
    const std::string big = XmlOfSize(5 * kPage - 100, 3);
    Put("g/data/a.xml", newA);
    Put("g/data/b.xml", newB);
    Put("g/data/big.xml", big);
    StartServer();
    OpenOwner();
    fs::create_directories(Documents());
    fs::create_directory_symlink(disk.Path(), Documents() / "data");
    const std::string oldA(5 * kPage - 100, 'o');
    WriteFile(Documents() / "data/a.xml", oldA);
    Keep({{"g",
           {{"/g/data/a.xml", static_cast<int>(newA.size())},
            {"/g/data/b.xml", static_cast<int>(newB.size())},
            {"/g/data/big.xml", static_cast<int>(big.size())}}}});
    const std::string logBefore = LogText();
    RunToTheEnd(0, kInstallFailed);
    const std::string log = LogText().substr(logBefore.size());
    EXPECT_TRUE(ReadFile(Documents() / "data/a.xml") == oldA) << "a is old again";
    EXPECT_FALSE(fs::exists(Documents() / "data/b.xml"));
    EXPECT_FALSE(fs::exists(Documents() / "data/big.xml"));
    EXPECT_FALSE(fs::exists(RecordFile()));
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    EXPECT_NE(log.find("更新文件安装失败，已撤销本次安装：无法写入 Documents/data/big.xml："),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("撤销时又失败"), std::string::npos) << log;
}

// A data file of so many units of two pages, less a little, for a file system counted in pages.
std::string Units(int units, char fill) {
    return Xml(std::string(static_cast<std::size_t>(units) * 2 * 4096 - 100 - Xml("").size(), fill));
}

// A place of g's install on a full data file system: what it held (0 for nothing) and what the
// install brings, in units.
struct SizedPlace {
    std::string name;  // from the data folder on
    int old = 0;
    int fresh = 0;
};

// A file system of `units` for the data folder alone.
std::size_t UnitsOfRoom(int units) {
    return static_cast<std::size_t>(units) * 2 * 4096;
}
void LinkAsDataFolder(const testing::SmallFileSystem& disk) {
    fs::create_directories(platform::Folders::Documents());
    fs::create_directory_symlink(disk.Path(), platform::Folders::Documents() / "data");
}

// The data file system holds the old data but not the old and the new at once (14 units), and the
// last file of the install does not fit: an undo by the record's notes (the run's own) or by the
// undo folder alone (a cut record at the start) puts every place back. Only in the undo's order
// does each copy find its room: c's room freed first; then p2, whose larger new file leaves more
// room than its old one takes; p1 and q, which did not fit at first, once more after the others.
TEST_F(BusinessUpdaterPeerTest, AnUndoOnAFullDataDiskPutsEveryPlaceBackInTheOrderThatFreesRoom) {
    const std::vector<SizedPlace> places = {
        {"q.xml", 6, 1}, {"p1.xml", 4, 6}, {"p2.xml", 2, 4}, {"c.xml", 0, 2}, {"new/x.xml", 0, 2}};
    std::vector<std::pair<std::string, int>> listed;
    for (const SizedPlace& place : places) {
        Put("g/data/" + place.name, Units(place.fresh, 'n'));
        listed.emplace_back("/g/data/" + place.name, static_cast<int>(Units(place.fresh, 'n').size()));
    }
    StartServer();
    OpenOwner();
    for (const bool byFolderAlone : {false, true}) {
        SCOPED_TRACE(byFolderAlone ? "the start's undo by the folder alone" : "the run's own undo");
        Clean();
        testing::SmallFileSystem disk(UnitsOfRoom(14));
        if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
        LinkAsDataFolder(disk);
        for (const SizedPlace& place : places) {
            if (place.old != 0) WriteFile(Documents() / "data" / place.name, Units(place.old, 'o'));
        }
        const std::string logBefore = LogText();
        if (byFolderAlone) {
            // An install stopped before x, as a run leaves it, and its record cut.
            UpdateRecord record{"2026-12-15 07:30:00", {}};
            std::vector<fs::path> installed;
            for (const SizedPlace& place : places) {
                const std::string relative = "g/data/" + place.name;
                WriteFile(Staging() / relative, Units(place.fresh, 'n'));
                installed.push_back(Documents() / "data" / place.name);
                record.files.push_back({relative, "/" + relative, FileIdentity::Of(Staging() / relative),
                                        UndoFolder::Keep(Documents(), installed.back())});
            }
            UndoFolder::ListPlaces(Documents(), installed);
            UndoFolder::Flush(Documents(), installed);
            record.Write(Documents());
            const std::string whole = ReadFile(RecordFile());
            WriteFile(RecordFile(), whole.substr(0, whole.size() - 5));
            for (std::size_t index = 0; index + 1 < places.size(); ++index)
                WriteFile(installed[index], Units(places[index].fresh, 'n'));
            BusinessUpdater::ResumeStoppedRun();
        } else {
            Keep({{"g", listed}});
            RunToTheEnd(0, kInstallFailed);
        }
        const std::string log = LogText().substr(logBefore.size());
        for (const SizedPlace& place : places) {
            const fs::path path = Documents() / "data" / place.name;
            if (place.old != 0) {
                EXPECT_TRUE(fs::exists(path) && ReadFile(path) == Units(place.old, 'o'))
                    << place.name << " is old";
            } else {
                EXPECT_FALSE(fs::exists(path)) << place.name;
            }
        }
        EXPECT_FALSE(fs::exists(Documents() / "data/new")) << "the folder the install made goes";
        EXPECT_FALSE(fs::exists(RecordFile()));
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        EXPECT_NE(
            log.find(byFolderAlone ? "上次更新的记录无法使用，已按保留的原有文件撤销安装："
                                   : "更新文件安装失败，已撤销本次安装：无法写入 Documents/data/new/x.xml："),
            std::string::npos)
            << log;
        EXPECT_EQ(log.find("撤销时又失败"), std::string::npos) << log;
    }
}

// The data file system fills up while the run's install is on the way (another program writes
// there before x goes in): x does not fit, and a's old file does not fit back either, also once
// more after the others. The undo is stuck: the record stays as it was, the user is told the
// install failed, and the diary names x's failure, then the undo's own. Once there is room, the
// next start finishes the install from the record.
TEST_F(BusinessUpdaterPeerTest, AnUndoWithNoRoomEvenAfterTheOthersKeepsTheRecordAndNamesBothFailures) {
    testing::SmallFileSystem disk(UnitsOfRoom(8));
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
    Put("g/data/a.xml", Units(3, 'n'));
    Put("g/data/new/x.xml", Units(2, 'n'));
    StartServer();
    OpenOwner();
    LinkAsDataFolder(disk);
    WriteFile(Documents() / "data/a.xml", Units(3, 'o'));
    Keep({{"g",
           {{"/g/data/a.xml", static_cast<int>(Units(3, 'n').size())},
            {"/g/data/new/x.xml", static_cast<int>(Units(2, 'n').size())}}}});
    const fs::path filler = disk.Path() / "filler";
    std::mutex lock;
    SetSyncObserver([&](const fs::path& path) {
        std::lock_guard guard(lock);
        // x's folder made, once a is in: the rest of the room taken.
        if (path != Documents() / "data" || !fs::exists(RecordFile()) || fs::exists(filler)) return;
        const FileDescriptor fill(::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        const std::string block(4096, 'f');
        while (::write(fill.Get(), block.data(), block.size()) > 0) {
        }
    });
    const std::string logBefore = LogText();
    RunToTheEnd(0, kInstallFailed);
    SetSyncObserver(nullptr);
    const std::string log = LogText().substr(logBefore.size());
    ASSERT_TRUE(fs::exists(filler));
    EXPECT_TRUE(UpdateRecord::Read(Documents())) << "the record stays as it was";
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    const std::size_t line = log.find("更新文件安装失败：无法写入 Documents/data/new/x.xml：");
    ASSERT_NE(line, std::string::npos) << log;
    const std::size_t undo = log.find("；撤销时又失败：无法写入 Documents/data/a.xml：", line);
    EXPECT_LT(undo, log.find('\n', line)) << log;

    fs::remove(filler);
    AppSettings::Reset();
    BusinessUpdater::ResumeStoppedRun();
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), Units(3, 'n'));
    EXPECT_EQ(ReadFile(Documents() / "data/new/x.xml"), Units(2, 'n'));
    EXPECT_FALSE(fs::exists(RecordFile()));
    AppSettings::Reset();
    EXPECT_NE(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
}

// A symbolic link in a target's place, with the data folder on another file system than the undo
// folder: the link is kept as the link it is, the install replaces it, and an undo puts it back as
// that link. Once the obstacle that set the undo off is gone, the run installs over it.
TEST_F(BusinessUpdaterPeerTest, ALinkInATargetsPlaceAcrossFileSystemsIsKeptAndPutBackAsALink) {
    fs::create_directories(Documents());
    const other_device::Folder elsewhere(Documents(), "halvex-data");
    if (!elsewhere.Works()) GTEST_SKIP() << "no second file system for the data";
    const fs::path& data = elsewhere.Path();
    fs::create_directory_symlink(data, Documents() / "data");
    for (const std::string name : {"a.xml", "new/c.xml"}) Put("g/data/" + name, Xml("new " + name));
    StartServer();
    OpenOwner();
    WriteFile(data / "elsewhere.xml", "what the link leads to");
    fs::create_symlink("elsewhere.xml", data / "a.xml");
    Keep({{"g",
           {{"/g/data/a.xml", SizeOf(Xml("new a.xml"))},
            {"/g/data/new/c.xml", SizeOf(Xml("new new/c.xml"))}}}});
    const fs::path inTheWay = data / "new/c.xml";
    std::mutex lock;
    SetSyncObserver([&](const fs::path& path) {
        std::lock_guard guard(lock);
        if (path != Documents() / "data" || !fs::exists(RecordFile()) || fs::exists(inTheWay) ||
            fs::is_symlink(data / "a.xml"))
            return;
        fs::create_directories(inTheWay);
    });
    const std::string logBefore = LogText();
    RunToTheEnd(0, kInstallFailed);
    SetSyncObserver(nullptr);
    ASSERT_TRUE(fs::is_symlink(data / "a.xml")) << LogText().substr(logBefore.size());
    EXPECT_EQ(fs::read_symlink(data / "a.xml"), "elsewhere.xml");
    EXPECT_EQ(ReadFile(data / "elsewhere.xml"), "what the link leads to");
    EXPECT_FALSE(fs::exists(RecordFile()));

    fs::remove_all(inTheWay);
    RunToTheEnd(0, kDone);
    EXPECT_FALSE(fs::is_symlink(data / "a.xml"));
    EXPECT_EQ(ReadFile(data / "a.xml"), Xml("new a.xml"));
    EXPECT_EQ(ReadFile(data / "elsewhere.xml"), "what the link leads to");
}

// An undone install removes the folders it made, where they are empty, and never one that stood
// before.
TEST_F(BusinessUpdaterPeerTest, AnUndoneInstallRemovesTheEmptyFoldersItMade) {
    for (const std::string name : {"a.xml", "new/sub/b.xml", "z.xml"})
        Put("g/data/" + name, Xml("new " + name));
    StartServer();
    OpenOwner();
    WriteFile(Documents() / "data/a.xml", "old a");
    fs::create_directories(Documents() / "data/stood");
    Keep({{"g",
           {{"/g/data/a.xml", SizeOf(Xml("new a.xml"))},
            {"/g/data/new/sub/b.xml", SizeOf(Xml("new new/sub/b.xml"))},
            {"/g/data/z.xml", SizeOf(Xml("new z.xml"))}}}});
    const fs::path inTheWay = Documents() / "data/z.xml";
    std::mutex lock;
    SetSyncObserver([&](const fs::path& path) {
        std::lock_guard guard(lock);
        if (path != Documents() / "data/new" || !fs::exists(RecordFile()) || fs::exists(inTheWay)) return;
        fs::create_directories(inTheWay);
    });
    RunToTheEnd(0, kInstallFailed);
    SetSyncObserver(nullptr);
    EXPECT_TRUE(fs::is_directory(inTheWay)) << "the obstacle came during the moves";
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
    EXPECT_FALSE(fs::exists(Documents() / "data/new")) << "the folders the install made go";
    EXPECT_TRUE(fs::is_directory(Documents() / "data/stood"));
    EXPECT_FALSE(fs::exists(RecordFile()));
}

// The flushes of a run as they happen, with what each found on disk.
struct Flush {
    fs::path path;
    bool recorded = false;  // the record was there
    std::string settings;   // the settings file as it was on disk
    bool allOld = false;    // every place of the run as before it
};

// Watches the flushes of the run while it lives; `allOld` tells what is as before.
class FlushLog {
public:
    explicit FlushLog(std::function<bool()> allOld) {
        SetSyncObserver([this, allOld = std::move(allOld)](const fs::path& path) {
            const fs::path settings = platform::Folders::Documents() / "settings.xml";
            Flush flush{path, fs::exists(RecordFile()), fs::exists(settings) ? ReadFile(settings) : "",
                        allOld()};
            std::lock_guard guard(lock_);
            flushes_.push_back(std::move(flush));
        });
    }
    ~FlushLog() { SetSyncObserver(nullptr); }
    FlushLog(const FlushLog&) = delete;
    FlushLog& operator=(const FlushLog&) = delete;

    std::vector<Flush> Flushes() {
        std::lock_guard guard(lock_);
        return flushes_;
    }

private:
    std::mutex lock_;
    std::vector<Flush> flushes_;
};

// The first flush of `path` after `after` (an index of `flushes`); the end where there is none.
std::size_t FlushAfter(const std::vector<Flush>& flushes, const fs::path& path, std::size_t after) {
    for (std::size_t at = after + 1; at < flushes.size(); ++at) {
        if (flushes[at].path == path) return at;
    }
    return flushes.size();
}

// A power loss keeps only what was flushed. What the undo folder holds for the install is on the
// device before the record vouches for it: the bytes of the list of places, then each folder that
// holds a kept file, a mark or the list, from the deepest up to the folder that holds the undo
// folder, are flushed before the record appears. The record goes once the stamp is saved.
TEST_F(BusinessUpdaterPeerTest, WhatTheUndoFolderHoldsIsOnTheDeviceBeforeTheRecordIsWritten) {
    for (const std::string name : {"g/data/a.xml", "g/data/detail/b.xml", "h/data/c.xml"})
        Put(name, Xml("new"));
    StartServer();
    OpenOwner();
    WriteFile(Documents() / "data/a.xml", "old a");
    const int size = SizeOf(Xml("new"));
    Keep(
        {{"g", {{"/g/data/a.xml", size}, {"/g/data/detail/b.xml", size}}}, {"h", {{"/h/data/c.xml", size}}}});
    std::vector<Flush> flushes;
    {
        FlushLog log([] { return false; });
        ASSERT_TRUE(Updater().Run({0, 1}, owner_));
        WaitForTheEnd();
        flushes = log.Flushes();
    }
    ASSERT_EQ(VisibleMessage(), kDone);
    const std::size_t firstRecorded =
        std::find_if(flushes.begin(), flushes.end(), [](const Flush& f) { return f.recorded; }) -
        flushes.begin();
    ASSERT_LT(firstRecorded, flushes.size());
    const fs::path undo = Documents() / "update-undo";
    const std::vector<std::vector<fs::path>> chains = {
        {undo / "places", undo, Documents()},
        {undo / "kept/data", undo / "kept", undo, Documents()},
        {undo / "empty/data/detail", undo / "empty/data", undo / "empty", undo, Documents()},
        {undo / "empty/data", undo / "empty", undo, Documents()},
    };
    for (const auto& chain : chains) {
        std::size_t at = 0;
        for (const fs::path& path : chain) {
            SCOPED_TRACE(path);
            at = FlushAfter(flushes, path, at);
            EXPECT_LT(at, firstRecorded) << "flushed, after what it holds, before the record";
        }
    }
    // The record's removal, flushed last, comes once the stamp is on the disk.
    ASSERT_FALSE(flushes.back().recorded);
    EXPECT_EQ(flushes.back().path, Documents());
    const std::string stamp = AppSettings::Instance().DataUpdateTime();
    EXPECT_NE(stamp, kDefaultStamp);
    EXPECT_NE(flushes.back().settings.find(stamp), std::string::npos) << "saved before the record went";
}

// An undo's changes to the places are on the device before the record goes: the folder of every
// place put back is flushed once all are back, while the record still stands.
TEST_F(BusinessUpdaterPeerTest, AnUndoFlushesEveryFolderItPutBackBeforeTheRecordGoes) {
    for (const std::string name : {"a.xml", "b.xml", "new/c.xml"}) Put("g/data/" + name, Xml("new " + name));
    StartServer();
    OpenOwner();
    WriteFile(Documents() / "data/a.xml", "old a.xml");
    WriteFile(Documents() / "data/b.xml", "old b.xml");
    Keep({{"g",
           {{"/g/data/a.xml", SizeOf(Xml("new a.xml"))},
            {"/g/data/b.xml", SizeOf(Xml("new b.xml"))},
            {"/g/data/new/c.xml", SizeOf(Xml("new new/c.xml"))}}}});
    const fs::path inTheWay = Documents() / "data/new/c.xml";
    std::vector<Flush> flushes;
    {
        const auto allOld = [&] {
            return ReadFile(Documents() / "data/a.xml") == "old a.xml" &&
                   ReadFile(Documents() / "data/b.xml") == "old b.xml";
        };
        // A folder in c's place once a and b are in: the move of c fails and the install is undone.
        FlushLog watch([&] {
            if (fs::exists(RecordFile()) && !fs::exists(inTheWay) &&
                ReadFile(Documents() / "data/b.xml") == Xml("new b.xml"))
                fs::create_directories(inTheWay);
            return allOld();
        });
        RunToTheEnd(0, kInstallFailed);
        flushes = watch.Flushes();
    }
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a.xml");
    EXPECT_FALSE(fs::exists(RecordFile()));
    const bool flushedBack = std::any_of(flushes.begin(), flushes.end(), [&](const Flush& f) {
        return f.path == Documents() / "data" && f.recorded && f.allOld;
    });
    EXPECT_TRUE(flushedBack) << "the data folder, all old again, flushed while the record stood";
}

}  // namespace
}  // namespace kavrin::pova::orlen::updater_peer
