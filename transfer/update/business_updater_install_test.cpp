// The install of a run's files: a place that cannot take its file is seen before anything moves,
// and what no look can see is undone in the run.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "transfer/update/unchangeable_test_support.h"
#include "transfer/update/update_sync.h"
#include "transfer/update/updater_peer_test_support.h"

namespace kavrin::pova::orlen::updater_peer {
namespace {

// How a place of the run can refuse its file, for a user who is not root and for one who is.
struct Refusal {
    std::string name;
    std::string place;  // from Documents on
    std::string obstacle;
};

// g's a, sub/b and z, each with an old file in place, one place of which takes no file: the
// run moves nothing, keeps no record and leaves the stamp and the groups on offer; once the
// place takes files again, the same run installs them all.
TEST_F(BusinessUpdaterPeerTest, APlaceThatTakesNoRenameStopsTheRunBeforeAnythingMoves) {
    const std::vector<std::string> names = {"a.xml", "sub/b.xml", "z.xml"};
    for (const std::string& name : names) Put("g/data/" + name, Xml("new " + name));
    StartServer();
    OpenOwner();
    const Refusal refusals[] = {
        {"a folder that may not be written", "data/sub", "安装位置所在的文件夹无法写入：Documents/data/sub"},
        {"a file that may not be changed", "data/z.xml",
         "安装位置的文件已设为不可更改：Documents/data/z.xml"},
    };
    int refused = 0;
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        Clean();
        for (const std::string& name : names) WriteFile(Documents() / "data" / name, "old " + name);
        std::optional<unchangeable::Place> place(std::in_place, Documents() / refusal.place);
        if (!place->Works()) continue;
        ++refused;
        Keep({{"g",
               {{"/g/data/a.xml", SizeOf(Xml("new a.xml"))},
                {"/g/data/sub/b.xml", SizeOf(Xml("new sub/b.xml"))},
                {"/g/data/z.xml", SizeOf(Xml("new z.xml"))}}}});
        const std::string logBefore = LogText();
        RunToTheEnd(0, kInstallFailed);
        for (const std::string& name : names) EXPECT_EQ(ReadFile(Documents() / "data" / name), "old " + name);
        EXPECT_FALSE(fs::exists(Documents() / "update-staging.list"));
        EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        EXPECT_EQ(KeptGroups(), std::vector<std::string>{"g"});
        EXPECT_NE(LogText().substr(logBefore.size()).find("更新文件安装失败：" + refusal.obstacle),
                  std::string::npos)
            << LogText().substr(logBefore.size());

        place.reset();
        RunToTheEnd(0, kDone);
        for (const std::string& name : names)
            EXPECT_EQ(ReadFile(Documents() / "data" / name), Xml("new " + name));
    }
    if (refused == 0) GTEST_SKIP() << "no place here can be made unchangeable";
}

// A place that stops taking its file after the look (here a folder appears in c's place while the
// install makes c's folder): the run undoes its install at once, every place back to what it held,
// tells the user the install failed and keeps neither a record nor its staged files, with the
// stamp as it was and the group on offer. The folder, which the install did not put there, stays.
TEST_F(BusinessUpdaterPeerTest, APlaceThatFailsDuringTheMovesUndoesTheRunsInstall) {
    for (const std::string name : {"a.xml", "b.xml", "new/c.xml"}) Put("g/data/" + name, Xml("new " + name));
    StartServer();
    OpenOwner();
    WriteFile(Documents() / "data/a.xml", "old a.xml");
    WriteFile(Documents() / "data/b.xml", "old b.xml");
    WriteFile(Documents() / "data/notices.xml", "the client's own");
    Keep({{"g",
           {{"/g/data/a.xml", SizeOf(Xml("new a.xml"))},
            {"/g/data/b.xml", SizeOf(Xml("new b.xml"))},
            {"/g/data/new/c.xml", SizeOf(Xml("new new/c.xml"))}}}});
    const fs::path record = Documents() / "update-staging.list";
    const fs::path inTheWay = Documents() / "data/new/c.xml";
    std::mutex lock;
    bool mixed = false;  // a and b new while the folder came
    SetSyncObserver([&](const fs::path& path) {
        std::lock_guard guard(lock);
        if (path != Documents() / "data" || !fs::exists(record) || fs::exists(inTheWay)) return;
        mixed = ReadFile(Documents() / "data/a.xml") == Xml("new a.xml");
        fs::create_directories(inTheWay);
    });
    const std::string logBefore = LogText();
    RunToTheEnd(0, kInstallFailed);
    SetSyncObserver(nullptr);

    EXPECT_TRUE(mixed) << "the folder came before the moves";
    EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a.xml");
    EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), "old b.xml");
    EXPECT_TRUE(fs::is_directory(inTheWay));
    EXPECT_EQ(ReadFile(Documents() / "data/notices.xml"), "the client's own");
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(StagedFiles(), std::vector<std::string>{});
    EXPECT_TRUE(testsupport::EntryNames(Documents() / "update-undo").empty());
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    EXPECT_EQ(KeptGroups(), std::vector<std::string>{"g"});
    EXPECT_NE(LogText().substr(logBefore.size()).find("更新文件安装失败，已撤销本次安装："),
              std::string::npos)
        << LogText().substr(logBefore.size());

    fs::remove_all(inTheWay);
    RunToTheEnd(0, kDone);
    EXPECT_EQ(ReadFile(Documents() / "data/new/c.xml"), Xml("new new/c.xml"));
}

// How often the record in `documents` was written while `run` ran.
template <typename Run>
int RecordWrites(const fs::path& documents, Run run) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return -1;
    // The record is replaced whole, by a rename over it. Its close comes between two renames, so
    // that they are not taken for one (inotify joins events that are the same).
    ::inotify_add_watch(watch, documents.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    run();
    int writes = 0;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && std::strcmp(event->name, "update-staging.list") == 0 &&
                (event->mask & IN_MOVED_TO) != 0)
                ++writes;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return writes;
}

// A record of an earlier client whose files are all lost, of which the server serves one alone:
// a run of another group gives up the rest in one rewrite of the record, however many they are,
// beside the record's rewrite before the fetch and its own install's record.
TEST_F(BusinessUpdaterPeerTest, WhatARunGivesUpIsWrittenToTheRecordOnce) {
    constexpr int kLost = 60;
    Put("g/data/f0.xml", Xml("NEW f0"));
    Put("h/data/d.xml", Xml("NEW d"));
    StartServer();
    OpenOwner();
    std::vector<RecordedFile> files;
    for (int i = 0; i <= kLost; ++i) {
        const std::string relative = "g/data/f" + std::to_string(i) + ".xml";
        WriteFile(Staging() / relative, Xml("new"));
        files.push_back({relative, "/" + relative, FileIdentity::Of(Staging() / relative)});
    }
    record_forms::WriteFourthFormRecord(Documents(), {"2026-12-15 07:30:00", files});
    fs::remove_all(Staging());
    BusinessUpdater::ResumeStoppedRun();
    AppSettings::Reset();
    ASSERT_TRUE(fs::exists(Documents() / "update-staging.list")) << "its files are lost";
    Keep({{"h", {{"/h/data/d.xml", SizeOf(Xml("NEW d"))}}}});

    const std::string logBefore = LogText();
    const int writes = RecordWrites(Documents(), [&] { RunToTheEnd(0, kDone); });
    ASSERT_GE(writes, 0) << "no inotify here";
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(ReadFile(Documents() / "data/f0.xml"), Xml("NEW f0"));
    EXPECT_EQ(ReadFile(Documents() / "data/d.xml"), Xml("NEW d"));
    EXPECT_FALSE(fs::exists(Documents() / "update-staging.list"));
    EXPECT_EQ(Count(LogText().substr(logBefore.size()), "服务器上已没有上次未装完的更新文件，不再重新下载："),
              kLost);
}

}  // namespace
}  // namespace kavrin::pova::orlen::updater_peer
