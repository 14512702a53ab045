// Every state an update can leave behind, walked one by one through the start and one run, with
// the rule of the update as the assertion: no start and no run leaves the data of a run's files
// mixed, unless a record stays that the next run reaching the server fetches them again with.
//
// A stopped install of group g (a, b and sub/c) moved a and left b staged; c is installed,
// staged, lost, or installed and then changed; its place held nothing, an older file, has a
// folder in it now, or lies in a folder that cannot be written. The record is of each form, cut,
// damaged (it names a path that is no update file), one that names the files to fetch again, or
// there is none and the staging folder holds a download that never ended. What the install kept
// of the places is whole, partly lost, or damaged. The server then serves g's files, has moved c
// to group g2, has dropped c, lets c grow between the check and the download, or cannot be
// reached; the run is of every group on offer, of h alone (another group than the record's), or
// of every group while c's folder stops taking files during the install.
//
// The oracle below names, from the state alone, what the start is to leave (InstallEnd), so that
// the walk's dimensions and the code's outcomes are the same list.
// scripts/update-walk-mutations proves the walk: each change to the updater it lists makes
// states fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "appdata/app_settings.h"
#include "platform/base/folders.h"
#include "platform/ui/user_input.h"
#include "testsupport/loopback_ports.h"
#include "testsupport/test_files.h"
#include "transfer/ftp/ftp_base.h"
#include "transfer/testpeer/gtest_peer.h"
#include "transfer/update/business_updater.h"
#include "transfer/update/record_forms_test_support.h"
#include "transfer/update/stopped_install.h"
#include "transfer/update/unchangeable_test_support.h"
#include "transfer/update/update_record.h"
#include "transfer/update/update_sync.h"
#include "transfer/update/updater_peer_test_support.h"

namespace kavrin::pova::orlen {
namespace {

using namespace updater_peer;
using testsupport::ReadFile;
using testsupport::WriteFile;

enum class Record { None, First, Second, Third, Fourth, Current, Cut, Damaged, ToFetchAgain };
enum class C { Installed, Staged, Lost, Changed };
enum class Place { Free, OlderFile, Folder, Unwritable };
enum class Kept { Whole, PartlyLost, Damaged };
enum class Server { Serves, Moved, Dropped, Grows, Unreachable };
enum class Run { Offered, HAlone, BlockedMidway };

struct State {
    Record record;
    C c;
    Place place;
    Kept kept;
};
struct Variant {
    Server server;
    Run run;
};

const char* Name(Record value) {
    static const char* const names[] = {"no record",  "first form",  "second form",
                                        "third form", "fourth form", "current form",
                                        "cut",        "damaged",     "to fetch again"};
    return names[static_cast<int>(value)];
}
std::string Name(const State& state) {
    static const char* const cs[] = {"c installed", "c staged", "c lost", "c changed"};
    static const char* const places[] = {"its place free", "an older c in its place", "a folder in its place",
                                         "its folder unwritable"};
    static const char* const kept[] = {"kept whole", "kept partly lost", "kept damaged"};
    return std::string(Name(state.record)) + ", " + cs[static_cast<int>(state.c)] + ", " +
           places[static_cast<int>(state.place)] + ", " + kept[static_cast<int>(state.kept)];
}
std::string Name(const Variant& variant) {
    static const char* const servers[] = {"served", "c moved to g2", "c dropped", "c grows", "unreachable"};
    static const char* const runs[] = {"every group on offer", "h alone", "c's folder closing midway"};
    return std::string(servers[static_cast<int>(variant.server)]) + ", " +
           runs[static_cast<int>(variant.run)];
}

bool HasUndo(Record record) {
    return record == Record::Current || record == Record::Cut || record == Record::Damaged;
}

std::vector<State> StatesOf(Record record) {
    std::vector<std::pair<C, Place>> combos;
    if (record == Record::None) {
        for (const Place place : {Place::Free, Place::OlderFile, Place::Folder, Place::Unwritable})
            combos.emplace_back(C::Staged, place);
    } else {
        // Only a staged or lost c leaves its place for a folder to take.
        for (const C c : {C::Installed, C::Changed, C::Staged, C::Lost}) {
            if (record == Record::ToFetchAgain && (c == C::Changed || c == C::Staged)) continue;
            for (const Place place : {Place::Free, Place::OlderFile, Place::Folder, Place::Unwritable}) {
                if (place == Place::Folder && (c == C::Installed || c == C::Changed)) continue;
                combos.emplace_back(c, place);
            }
        }
    }
    std::vector<Kept> kept = {Kept::Whole};
    if (record == Record::Current) kept = {Kept::Whole, Kept::PartlyLost, Kept::Damaged};
    if (record == Record::Cut || record == Record::Damaged) kept = {Kept::Whole, Kept::PartlyLost};
    std::vector<State> states;
    for (const auto& [c, place] : combos) {
        for (const Kept k : kept) states.push_back({record, c, place, k});
    }
    return states;
}

// What the start is to leave of a state: Clean (all old, no record; also where there was none),
// Done (all new), ToFetchAgain (a record to fetch the files again), or Stuck (the undo must change
// a place that cannot be written, and the record stays until it can).
InstallEnd ExpectedStart(const State& s) {
    if (s.record == Record::None) return InstallEnd::Clean;
    if (s.record == Record::ToFetchAgain) return InstallEnd::ToFetchAgain;
    // An undo that has to change c's place, which cannot be written.
    const bool undoChangesC = s.place == Place::Unwritable && (s.c == C::Installed || s.c == C::Changed);
    if (s.record == Record::Cut || s.record == Record::Damaged) {
        // The undo folder alone undoes it where it accounts for every place; else each place it
        // and the staging folder name is to be fetched again.
        if (s.kept != Kept::Whole) return InstallEnd::ToFetchAgain;
        return undoChangesC ? InstallEnd::Stuck : InstallEnd::Clean;
    }
    // Whether c is at hand: installed as staged, or staged with a place that takes it. The first
    // form takes any file in c's place for the installed c.
    const bool firstForm = s.record == Record::First;
    bool cAtHand = false;
    switch (s.c) {
        case C::Installed:
            cAtHand = true;
            break;
        case C::Staged:
            cAtHand = s.place == Place::Free || s.place == Place::OlderFile;
            break;
        case C::Changed:
            cAtHand = firstForm;
            break;
        case C::Lost:
            cAtHand = firstForm && (s.place == Place::OlderFile || s.place == Place::Unwritable);
            break;
    }
    if (cAtHand) return InstallEnd::Done;
    if (s.record != Record::Current) return InstallEnd::ToFetchAgain;
    if (undoChangesC) return InstallEnd::Stuck;
    // a was moved: it goes back only from its kept copy.
    return s.kept == Kept::Whole ? InstallEnd::Clean : InstallEnd::ToFetchAgain;
}

class BusinessUpdaterWalkPeerTest : public BusinessUpdaterPeerTest,
                                    public ::testing::WithParamInterface<Record> {
protected:
    using Data = std::map<std::string, std::string>;
    static constexpr const char* kStamp = "2026-12-15 07:30:00";

    static fs::path Record_() { return Documents() / "update-staging.list"; }
    static fs::path Undo() { return Documents() / "update-undo"; }
    static fs::path PlaceOf(const std::string& name) {
        return Documents() / (name == "c" ? std::string("data/sub/c.xml") : "data/" + name + ".xml");
    }
    static std::string RelativeOf(const std::string& name) {
        return name == "c" ? std::string("g/data/sub/c.xml") : "g/data/" + name + ".xml";
    }
    // The text of a data file the walk wrote (Xml), or the bytes of any other file.
    static std::string TextOf(const std::string& bytes) {
        const std::string empty = Xml("");
        const std::size_t open = empty.find("</");
        if (bytes.size() < empty.size() || !bytes.starts_with(empty.substr(0, open)) ||
            !bytes.ends_with(empty.substr(open)))
            return bytes;
        return bytes.substr(open, bytes.size() - empty.size());
    }
    static Data Look() {
        Data data;
        for (const std::string name : {"a", "b", "c", "d"}) {
            const fs::path place = PlaceOf(name);
            data[name] = fs::is_directory(place) ? "(folder)"
                         : fs::exists(place)     ? TextOf(ReadFile(place))
                                                 : "(none)";
        }
        return data;
    }
    // The files below a folder, as paths from it.
    static std::vector<std::string> FilesIn(const fs::path& folder) {
        std::vector<std::string> files;
        if (!fs::exists(folder)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
        }
        return files;
    }
    static std::string Stamp() {
        AppSettings::Reset();
        return AppSettings::Instance().DataUpdateTime();
    }

    void SetUpState(const State& s, Server server) {
        obstacle_.reset();
        Clean();
        fs::remove_all(Undo());
        fs::remove_all(Documents() / "logs");
        for (const auto& entry : fs::directory_iterator(ftpRoot_.Path())) fs::remove_all(entry.path());
        WriteFile(PlaceOf("a"), "old a");
        WriteFile(PlaceOf("b"), "old b");
        fs::create_directories(PlaceOf("c").parent_path());
        if (s.place == Place::OlderFile || s.place == Place::Unwritable) WriteFile(PlaceOf("c"), "old c");
        WriteFile(Documents() / "data/notices.xml", "the client's own");
        switch (s.record) {
            case Record::None:
                WriteFile(Staging() / RelativeOf("a"), Xml("new a"));
                WriteFile(Staging() / RelativeOf("b"), Xml("new b, the first half"));
                WriteFile(Staging() / RelativeOf("c"), Xml("new c"));
                break;
            case Record::ToFetchAgain: {
                // What an undo that could not put everything back leaves: a new, the rest as they were.
                WriteFile(PlaceOf("a"), Xml("new a"));
                if (s.c == C::Installed) WriteFile(PlaceOf("c"), Xml("new c"));
                UpdateRecord record{kStamp, {}};
                for (const std::string name : {"a", "b", "c"})
                    record.files.push_back({RelativeOf(name), "/" + RelativeOf(name), {}, {}, true});
                record.Write(Documents());
                break;
            }
            default:
                StageAndRecord(s);
                break;
        }
        if (s.place == Place::Folder) fs::create_directories(PlaceOf("c") / "inside");
        if (s.place == Place::Unwritable) {
            obstacle_.emplace(PlaceOf("c").parent_path());
            ASSERT_TRUE(obstacle_->Works()) << "no way to make a folder unwritable here";
        }
        Put("g/data/a.xml", Xml("served a"));
        Put("g/data/b.xml", Xml("served b"));
        if (server == Server::Moved) {
            Put("g2/data/sub/c.xml", Xml("served c"));
        } else if (server != Server::Dropped) {
            Put("g/data/sub/c.xml", Xml("served c"));
        }
        Put("h/data/d.xml", Xml("served d"));
    }
    // The install of a, b and c staged, its record of the state's form, and a moved.
    void StageAndRecord(const State& s) {
        std::vector<RecordedFile> files;
        for (const std::string name : {"a", "b", "c"}) {
            WriteFile(Staging() / RelativeOf(name), Xml("new " + name));
            files.push_back(
                {RelativeOf(name), "/" + RelativeOf(name), FileIdentity::Of(Staging() / RelativeOf(name))});
            if (HasUndo(s.record))
                files.back().before = record_forms::KeepAside(
                    Documents(), PlaceOf(name).lexically_relative(Documents()).string());
        }
        if (HasUndo(s.record))
            record_forms::ListPlaces(Documents(), {"data/a.xml", "data/b.xml", "data/sub/c.xml"});
        std::vector<std::pair<std::string, FileIdentity>> inodes;
        std::vector<std::string> paths;
        for (const RecordedFile& file : files) {
            inodes.emplace_back(file.relative, *file.identity);
            paths.push_back(file.relative);
        }
        switch (s.record) {
            case Record::First:
                record_forms::WriteFirstFormRecord(Documents(), kStamp, paths);
                break;
            case Record::Second:
                WriteFile(Record_(), record_forms::SecondFormRecord(kStamp, inodes, 64769));
                break;
            case Record::Third:
                WriteFile(Record_(), record_forms::ThirdFormRecord(kStamp, files));
                break;
            case Record::Fourth:
                record_forms::WriteFourthFormRecord(Documents(), {kStamp, files});
                break;
            case Record::Damaged:
                files.push_back({"g/../data/x.xml", "/g/../data/x.xml"});
                UpdateRecord{kStamp, files}.Write(Documents());
                break;
            default:
                UpdateRecord{kStamp, files}.Write(Documents());
                break;
        }
        if (s.record == Record::Cut) {
            const std::string whole = ReadFile(Record_());
            WriteFile(Record_(), whole.substr(0, whole.size() - 5));
        }
        fs::rename(Staging() / RelativeOf("a"), PlaceOf("a"));
        if (s.c == C::Installed || s.c == C::Changed) fs::rename(Staging() / RelativeOf("c"), PlaceOf("c"));
        if (s.c == C::Lost) fs::remove(Staging() / RelativeOf("c"));
        if (s.c == C::Changed) {
            // Another file, made while the installed one still holds its inode.
            WriteFile(Documents() / "data/sub/c.xml.new", "changed c");
            fs::rename(Documents() / "data/sub/c.xml.new", PlaceOf("c"));
        }
        if (s.kept == Kept::PartlyLost) {
            fs::remove(Undo() / "kept/data/a.xml");
            fs::remove(Undo() / "empty/data/sub/c.xml");
        }
        if (s.kept == Kept::Damaged) {
            fs::remove(Undo() / "kept/data/a.xml");
            WriteFile(Undo() / "kept/data/a.xml", "damaged a");
        }
    }

    // What is true of Documents whatever the state: the client's own file untouched, nothing of
    // a damaged record's path anywhere, and nothing kept without a record to vouch for it, nor,
    // after a start, staged (a run whose download failed leaves what it fetched for the next one
    // to discard).
    void ExpectNothingElseChanged(bool started = true) {
        EXPECT_EQ(ReadFile(Documents() / "data/notices.xml"), "the client's own");
        for (const auto& entry : fs::recursive_directory_iterator(harness_.Home()))
            EXPECT_NE(entry.path().filename(), "x.xml") << entry.path();
        std::vector<std::string> data = FilesIn(Documents() / "data");
        std::erase_if(data, [](const std::string& file) { return file.starts_with("sub/c.xml/"); });
        std::sort(data.begin(), data.end());
        for (const std::string& file : data) {
            EXPECT_TRUE(file == "a.xml" || file == "b.xml" || file == "d.xml" || file == "notices.xml" ||
                        file == "sub/c.xml")
                << "left in the data folder: " << file;
        }
        if (!fs::exists(Record_())) {
            if (started) {
                EXPECT_EQ(FilesIn(Staging()), std::vector<std::string>{}) << "staged without a record";
            }
            EXPECT_EQ(FilesIn(Undo()), std::vector<std::string>{}) << "kept without a record";
        }
    }

    // The start's outcome against the oracle.
    void ExpectStart(const State& s, InstallEnd expect, const Data& before, const std::string& recordBefore) {
        const Data after = Look();
        const Data old = {{"a", "old a"},
                          {"b", "old b"},
                          {"c", s.place == Place::OlderFile || s.place == Place::Unwritable ? "old c"
                                : s.place == Place::Folder                                  ? "(folder)"
                                                                                            : "(none)"},
                          {"d", "(none)"}};
        Data fresh = {{"a", "new a"}, {"b", "new b"}, {"c", "new c"}, {"d", "(none)"}};
        // What the first form cannot tell: any file in c's place is c.
        if (s.record == Record::First && (s.c == C::Changed || s.c == C::Lost)) fresh["c"] = before.at("c");
        const bool recorded = fs::exists(Record_());
        const std::string stamp = Stamp();
        switch (expect) {
            case InstallEnd::Clean:
                EXPECT_EQ(after, old) << "all old";
                EXPECT_FALSE(recorded);
                EXPECT_EQ(stamp, kDefaultStamp);
                break;
            case InstallEnd::Done:
                EXPECT_EQ(after, fresh) << "all new";
                EXPECT_FALSE(recorded);
                EXPECT_EQ(stamp, kStamp);
                break;
            case InstallEnd::ToFetchAgain: {
                // Not fatal: the walk goes on to the next state, and counts this one failed.
                EXPECT_TRUE(recorded) << "the record stays to fetch the files again";
                if (!recorded) break;
                std::optional<UpdateRecord> record;
                EXPECT_NO_THROW(record = UpdateRecord::Read(Documents()));
                EXPECT_TRUE(record && record->files.size() == 3) << "it names the run's files";
                EXPECT_EQ(stamp, kDefaultStamp);
                if (s.record == Record::Current) {
                    // What could go back did; a, whose old copy is gone, is the one left new.
                    EXPECT_EQ(after,
                              (Data{{"a", "new a"}, {"b", "old b"}, {"c", old.at("c")}, {"d", "(none)"}}));
                    EXPECT_TRUE(record && !record->files[0].identity) << "it vouches for nothing staged";
                } else if (s.record == Record::Cut || s.record == Record::Damaged) {
                    // The unreadable record's place taken by one that names each place to fetch.
                    EXPECT_EQ(after, before) << "nothing moved";
                    EXPECT_TRUE(record && record_forms::IsToFetchAgain(*record))
                        << "it vouches for nothing staged";
                } else {
                    EXPECT_EQ(after, before) << "nothing moved";
                    EXPECT_EQ(ReadFile(Record_()), recordBefore) << "kept as it was";
                }
                break;
            }
            case InstallEnd::Stuck:
                EXPECT_TRUE(recorded) << "the record stays until c's folder can be written";
                EXPECT_EQ(stamp, kDefaultStamp);
                EXPECT_NE(LogText().find("上次未装完的更新数据仍未装好："), std::string::npos);
                break;
        }
        ExpectNothingElseChanged();
    }

    // One run of the groups the variant chooses, and its outcome against what the start left.
    void ExpectRun(const State& s, InstallEnd expect, const Variant& v, const Data& afterStart,
                   bool recordedAfterStart) {
        const auto reply = Check();
        std::vector<int> groups;
        std::vector<std::string> names;
        for (int index = 0; reply && index < reply->GroupCount(); ++index) {
            const std::string name = reply->GetGroup(index)->Name();
            if (v.run == Run::HAlone && name != "h") continue;
            groups.push_back(index);
            names.push_back(name);
        }
        if (groups.empty()) {
            EXPECT_EQ(Look(), afterStart);
            return;
        }
        if (v.server == Server::Grows) Put("g/data/sub/c.xml", Xml("served c, grown since the check"));
        const auto runs = [&](const std::string& group) {
            return std::find(names.begin(), names.end(), group) != names.end();
        };
        const bool listed = [&] {
            for (int index = 0; reply && index < reply->GroupCount(); ++index) {
                if (reply->GetGroup(index)->Name() == "g2") return true;
            }
            return false;
        }();
        // The files this run fetches: its groups', and, with a record left, the record's again, from
        // the group of the kept list that fills each place, else from where the record says.
        const bool refetch = recordedAfterStart;
        const bool fetchesAB = runs("g") || refetch;
        bool fetchesC = false;
        if (v.server == Server::Moved) fetchesC = runs("g2") || (refetch && listed);
        if (v.server == Server::Serves || v.server == Server::Grows) fetchesC = runs("g") || refetch;
        const std::string logBefore = LogText();
        const std::string stampBefore = Stamp();

        std::string expected = kDone;
        if (expect == InstallEnd::Stuck) {
            expected = kInstallFailed;
        } else if (fetchesC && v.server == Server::Grows) {
            expected = kDownloadFailed;
        } else if (fetchesC && (s.place == Place::Folder || s.place == Place::Unwritable ||
                                v.run == Run::BlockedMidway)) {
            expected = kInstallFailed;
        }
        // c's folder stops taking files once the install has kept what it replaces, after its
        // look at the places.
        std::optional<unchangeable::Place> midway;
        if (v.run == Run::BlockedMidway) {
            SetSyncObserver([&](const fs::path& path) {
                if (!midway && path.string().starts_with(Undo().string()))
                    midway.emplace(PlaceOf("c").parent_path());
            });
        }
        if (!Updater().Run(groups, owner_)) {
            EXPECT_EQ(v.server, Server::Unreachable);
            harness_.RunUntilIdle();
            EXPECT_EQ(VisibleMessage(), kConnectFailed);
            platform::UserPressAlertButton(0);
            harness_.RunUntilIdle();
            EXPECT_EQ(Look(), afterStart);
            return;
        }
        EXPECT_NE(v.server, Server::Unreachable);
        WaitForTheEnd();
        SetSyncObserver(nullptr);
        midway.reset();
        EXPECT_EQ(VisibleMessage(), expected) << LogText().substr(logBefore.size());
        platform::UserPressAlertButton(0);
        harness_.RunUntilIdle();

        const Data after = Look();
        if (expected != kDone) {
            EXPECT_EQ(after, afterStart) << "nothing half changed";
            EXPECT_EQ(fs::exists(Record_()), recordedAfterStart);
            EXPECT_EQ(Stamp(), stampBefore);
        } else {
            Data served = afterStart;
            if (fetchesAB) {
                served["a"] = "served a";
                served["b"] = "served b";
            }
            if (fetchesC) served["c"] = "served c";
            if (runs("h")) served["d"] = "served d";
            EXPECT_EQ(after, served) << "as the server serves what the run fetched, the rest as before";
            EXPECT_FALSE(fs::exists(Record_()));
            EXPECT_NE(Stamp(), stampBefore);
        }
        ExpectNothingElseChanged(false);
    }

    // c's folder made unwritable, for the states that have it so.
    std::optional<unchangeable::Place> obstacle_;
};

TEST_P(BusinessUpdaterWalkPeerTest, EachStateEndsAllOldOrAllNewOrWithARecordToFetchAgain) {
    // The test server needs no pause in the login; one server for the whole walk.
    using net::ftp::FtpPauses;
    struct RestoreLoginStep {
        std::chrono::milliseconds step = FtpPauses::LoginStep();
        ~RestoreLoginStep() { FtpPauses::SetLoginStep(step); }
    } restore;
    FtpPauses::SetLoginStep(std::chrono::milliseconds(0));
    StartServer();
    const std::string reachable = "ftp_server = 127.0.0.1:" + std::to_string(server_->port) + "\n" +
                                  "ftp_password = " + kPassword + "\n";
    testsupport::RefusingPort closed;
    const std::string unreachable = "ftp_server = 127.0.0.1:" + std::to_string(closed.Port()) + "\n";
    OpenOwner();
    const std::vector<Variant> variants = {
        {Server::Serves, Run::Offered},       {Server::Serves, Run::HAlone},
        {Server::Serves, Run::BlockedMidway}, {Server::Moved, Run::Offered},
        {Server::Dropped, Run::Offered},      {Server::Dropped, Run::HAlone},
        {Server::Grows, Run::Offered},        {Server::Unreachable, Run::Offered},
    };
    const auto& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    int walks = 0;
    std::vector<std::string> failed;
    std::map<InstallEnd, int> starts;
    int none = 0;
    const auto began = std::chrono::steady_clock::now();
    for (const State& state : StatesOf(GetParam())) {
        const InstallEnd expect = ExpectedStart(state);
        ++starts[expect];
        none += state.record == Record::None ? 1 : 0;
        for (const Variant& variant : variants) {
            const std::string name = Name(state) + "; " + Name(variant);
            SCOPED_TRACE(name);
            const int failuresBefore = result.total_part_count();
            SetUpState(state, variant.server);
            // Only a place that cannot be made unwritable here is fatal: no state would mean it.
            if (HasFatalFailure()) return;
            Configure(variant.server == Server::Unreachable ? unreachable : reachable);
            const Data before = Look();
            const std::string recordBefore = fs::exists(Record_()) ? ReadFile(Record_()) : "";

            BusinessUpdater::ResumeStoppedRun();
            ExpectStart(state, expect, before, recordBefore);
            const Data afterStart = Look();
            ExpectRun(state, expect, variant, afterStart, fs::exists(Record_()));

            // The folder writable again, the next start and a run of what is on offer end it.
            if (state.place == Place::Unwritable && variant.server == Server::Serves &&
                variant.run == Run::Offered) {
                obstacle_.reset();
                BusinessUpdater::ResumeStoppedRun();
                ExpectNothingElseChanged();
                const auto reply = Check();
                std::vector<int> groups;
                for (int index = 0; reply && index < reply->GroupCount(); ++index) groups.push_back(index);
                if (!groups.empty() && !Updater().Run(groups, owner_)) {
                    ADD_FAILURE() << "the run did not start";
                } else if (!groups.empty()) {
                    WaitForTheEnd();
                    EXPECT_EQ(VisibleMessage(), kDone);
                    platform::UserPressAlertButton(0);
                    harness_.RunUntilIdle();
                }
                EXPECT_FALSE(fs::exists(Record_()));
                const Data last = Look();
                const std::vector<std::string> abc = {last.at("a"), last.at("b"), last.at("c")};
                const auto all = [](const std::string& word) {
                    return std::vector<std::string>{word + " a", word + " b", word + " c"};
                };
                // What the first form cannot tell: any file in c's place is c.
                const bool firstFormsLimit =
                    state.record == Record::First && (state.c == C::Lost || state.c == C::Changed);
                EXPECT_TRUE(abc == all("served") || abc == all("new") ||
                            (firstFormsLimit && abc[0] == "new a" && abc[1] == "new b"))
                    << abc[0] << " / " << abc[1] << " / " << abc[2];
            }
            obstacle_.reset();
            ++walks;
            if (result.total_part_count() != failuresBefore) failed.push_back(name);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    RecordProperty("walks", walks);
    std::cout << "walk of " << Name(GetParam()) << ": " << walks << " walks of "
              << StatesOf(GetParam()).size() << " states in " << seconds << " s; the start finishes "
              << starts[InstallEnd::Done] << ", undoes " << starts[InstallEnd::Clean] - none
              << ", keeps a record to fetch again in " << starts[InstallEnd::ToFetchAgain]
              << ", finds none in " << none << ", waits for a writable folder in "
              << starts[InstallEnd::Stuck] << "\n";
    std::cout << "failed walks: " << failed.size() << "\n";
    for (const std::string& name : failed) std::cout << "failed walk: " << name << "\n";
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, BusinessUpdaterWalkPeerTest,
                         ::testing::Values(Record::None, Record::First, Record::Second, Record::Third,
                                           Record::Fourth, Record::Current, Record::Cut, Record::Damaged,
                                           Record::ToFetchAgain),
                         [](const ::testing::TestParamInfo<Record>& info) {
                             std::string name = Name(info.param);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace kavrin::pova::orlen
