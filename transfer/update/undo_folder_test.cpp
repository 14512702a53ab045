#include "transfer/update/undo_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"
#include "transfer/update/unchangeable_test_support.h"
#include "transfer/update/update_paths.h"

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

class UndoFolderTest : public testing::Test {
protected:
    fs::path Place(const std::string& name) const { return documents_ / "data" / name; }
    // Keeps each place aside, flushed, and then puts the new file there as an install does.
    std::vector<PlaceBefore> Install(const std::vector<std::string>& names) {
        std::vector<PlaceBefore> before;
        std::vector<fs::path> places;
        for (const std::string& name : names) {
            before.push_back(UndoFolder::Keep(documents_, Place(name)));
            places.push_back(Place(name));
        }
        UndoFolder::ListPlaces(documents_, places);
        UndoFolder::Flush(documents_, places);
        for (const std::string& name : names) {
            WriteFile(documents_ / "staged", "new " + name);
            fs::create_directories(Place(name).parent_path());
            fs::rename(documents_ / "staged", Place(name));
        }
        return before;
    }

    // A record of the places' files, noting what each place held.
    static UpdateRecord Noted(const std::vector<std::string>& names, const std::vector<PlaceBefore>& before) {
        UpdateRecord record{"2026-12-15 07:30:00", {}};
        for (std::size_t index = 0; index < names.size(); ++index) {
            const std::string relative = "g/data/" + names[index];
            record.files.push_back({relative, "/" + relative, FileIdentity{}, before[index]});
        }
        return record;
    }

    platform::TempFolder home_;
    fs::path documents_ = home_.Path() / "Documents";
};

// The undo puts every place back as it was, by the record's notes or by the folder alone: the old
// file (the same file where it was linked aside), nothing where nothing stood, and no folder that
// the install made. A kept file or a mark of no place of the install (left over where a clearing
// failed) is never acted on.
TEST_F(UndoFolderTest, AnInstallIsPutBackByItsNotesOrByTheFolderAlone) {
    for (const bool byFolderAlone : {false, true}) {
        SCOPED_TRACE(byFolderAlone ? "by the folder alone" : "by the notes");
        fs::remove_all(documents_);
        WriteFile(Place("a.xml"), "old a");
        WriteFile(Place("notices.xml"), "the client's own");
        const auto oldA = FileIdentity::Of(Place("a.xml"));
        const std::vector<PlaceBefore> before = Install({"a.xml", "sub/b.xml"});
        EXPECT_EQ(before[0].old, oldA);
        EXPECT_EQ(before[0].kept, oldA) << "linked aside, not copied";
        EXPECT_TRUE(before[1].WasEmpty());
        EXPECT_FALSE(fs::exists(UpdatePaths::UndoFolder(documents_) / "data"))
            << "nothing kept where the catalogues look";

        WriteFile(UpdatePaths::EmptyMark(documents_, Place("notices.xml")), "");
        WriteFile(UpdatePaths::KeptPath(documents_, Place("zz.xml")), "stray");
        const auto places = byFolderAlone
                                ? UndoFolder::ListedPlaces(documents_)
                                : UndoFolder::NotedPlaces(documents_, Noted({"a.xml", "sub/b.xml"}, before));
        ASSERT_TRUE(places);
        const auto putBack = UndoFolder::PutBack(documents_, *places);
        EXPECT_EQ(putBack.emptied, std::vector<fs::path>{Place("sub/b.xml")});
        EXPECT_EQ(putBack.restored, std::vector<fs::path>{Place("a.xml")});
        EXPECT_EQ(putBack.left, std::vector<fs::path>{});
        EXPECT_EQ(ReadFile(Place("a.xml")), "old a");
        EXPECT_EQ(FileIdentity::Of(Place("a.xml")), oldA);
        EXPECT_FALSE(fs::exists(Place("sub"))) << "the folder the install made goes";
        EXPECT_TRUE(fs::is_directory(documents_ / "data")) << "one that stood before stays";
        EXPECT_EQ(ReadFile(Place("notices.xml")), "the client's own");
        EXPECT_FALSE(fs::exists(Place("zz.xml")));
        UndoFolder::Clear(documents_);
        EXPECT_TRUE(testsupport::EntryNames(UpdatePaths::UndoFolder(documents_)).empty());
    }
}

// An old file that is gone from the undo folder, or is no longer the one kept, is not put back:
// the place keeps what it holds. A place that held nothing is emptied of a file, never of a folder.
TEST_F(UndoFolderTest, WhatIsNoLongerTheKeptFileIsNotPutBack) {
    WriteFile(Place("a.xml"), "old a");
    WriteFile(Place("b.xml"), "old b");
    const std::vector<PlaceBefore> before = Install({"a.xml", "b.xml", "c.xml"});
    fs::remove(UpdatePaths::KeptPath(documents_, Place("a.xml")));
    const fs::path keptB = UpdatePaths::KeptPath(documents_, Place("b.xml"));
    fs::remove(keptB);
    WriteFile(keptB, "another b");
    fs::remove(Place("c.xml"));
    fs::create_directories(Place("c.xml"));

    const auto putBack = UndoFolder::PutBack(
        documents_, UndoFolder::NotedPlaces(documents_, Noted({"a.xml", "b.xml", "c.xml"}, before)));
    EXPECT_EQ(putBack.left, (std::vector<fs::path>{Place("a.xml"), Place("b.xml")}));
    for (const std::string name : {"a.xml", "b.xml"}) EXPECT_EQ(ReadFile(Place(name)), "new " + name);
    EXPECT_EQ(putBack.emptied, std::vector<fs::path>{Place("c.xml")});
    EXPECT_TRUE(fs::is_directory(Place("c.xml")));
}

// A file that no link can be made to (here one that may not be changed) is kept as a copy of its
// own, and that copy is what goes back.
TEST_F(UndoFolderTest, AFileThatCannotBeLinkedAsideIsKeptAsACopy) {
    WriteFile(Place("a.xml"), "old a");
    unchangeable::Place a(Place("a.xml"));
    if (!a.Works()) GTEST_SKIP() << "no file here can be made unchangeable";
    const PlaceBefore before = UndoFolder::Keep(documents_, Place("a.xml"));
    a.Lift();
    ASSERT_TRUE(before.kept);
    EXPECT_NE(before.kept, before.old);
    EXPECT_EQ(ReadFile(UpdatePaths::KeptPath(documents_, Place("a.xml"))), "old a");
    EXPECT_EQ(testsupport::FileMode(UpdatePaths::KeptPath(documents_, Place("a.xml"))), 0600U);

    fs::remove(Place("a.xml"));
    WriteFile(Place("a.xml"), "new a");
    const auto putBack =
        UndoFolder::PutBack(documents_, UndoFolder::NotedPlaces(documents_, Noted({"a.xml"}, {before})));
    EXPECT_EQ(putBack.restored, std::vector<fs::path>{Place("a.xml")});
    EXPECT_EQ(ReadFile(Place("a.xml")), "old a");
}

}  // namespace
}  // namespace kavrin::pova::orlen
