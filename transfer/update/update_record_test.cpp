#include "transfer/update/update_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/common/errors.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"
#include "transfer/update/record_forms_test_support.h"

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using record_forms::RecordFileIn;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The record as it is written: the stamp, the count of files, then for each file its relative
// path, its server path, its identity (inode:size:modified), the identities of the file that stood
// in its place and of its kept copy ("-" for a place that held nothing), and whether an earlier
// install owes it, then the end; every entry ended by NUL; empty identities for a file to fetch
// again.
TEST(UpdateRecordTest, ARecordIsWrittenInTheCurrentFormAndReadBack) {
    platform::TempFolder documents;
    const UpdateRecord record{"2026-12-15 07:30:00",
                              {{"g/data/a.xml", "/g/data/a.xml", FileIdentity{12, 345, -6'000'000'007},
                                PlaceBefore{FileIdentity{3, 4, 5}, FileIdentity{3, 4, 5}}},
                               {"g/data/c.xml", "/g/data/c.xml", FileIdentity{13, 1, 2}, PlaceBefore{}, true},
                               {"h/data/b xml", "h\\data\\b xml", std::nullopt, std::nullopt, true}}};
    record.Write(documents.Path());
    EXPECT_EQ(ReadFile(RecordFileIn(documents.Path())),
              "halvex update record 5\0"
              "2026-12-15 07:30:00\0"
              "3\0"
              "g/data/a.xml\0/g/data/a.xml\0"
              "12:345:-6000000007\0"
              "3:4:5\0"
              "3:4:5\0"
              "0\0"
              "g/data/c.xml\0/g/data/c.xml\0"
              "13:1:2\0-\0\0"
              "1\0"
              "h/data/b xml\0h\\data\\b xml\0\0\0\0"
              "1\0"
              "halvex update record end\0"s);
    EXPECT_EQ(testsupport::FileMode(RecordFileIn(documents.Path())), 0600U);

    const auto read = UpdateRecord::Read(documents.Path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->stamp, record.stamp);
    EXPECT_EQ(read->files, record.files);
    EXPECT_EQ(read->form, &CurrentRecordForm());
    EXPECT_FALSE(read->CanBeUndone()) << "the file to fetch again has nothing to put back";

    // The mark is its form's header; a marked record may name no file.
    UpdateRecord{"2026-12-15 07:30:00", {}, &MarkedRecordForm()}.Write(documents.Path());
    EXPECT_EQ(ReadFile(RecordFileIn(documents.Path())),
              "halvex update record 6\0"
              "2026-12-15 07:30:00\0"
              "0\0"
              "halvex update record end\0"s);
}

TEST(UpdateRecordTest, ARecordTheClientCouldNotReadBackIsNotWritten) {
    platform::TempFolder documents;
    const std::vector<UpdateRecord> records = {
        {"2026-12-15 07:30:00",
         {{"g/data/a.xml", "/g/data/a.xml", FileIdentity{1, 2, 3}}, {"g/data/b.xml", "", std::nullopt}}},
        {"2026-12-15 07:30:00", {{"g/data/a.xml"}}, &RecordForms()[0]},
        {"2026-12-15 07:30:00",
         {{"g/data/a.xml", "/g/data/a.xml", FileIdentity{1, 2, 3}}},
         &RecordForms()[1]},
        {"2026-12-15 07:30:00", {}},
        {"2026-12-15 07:30:00", {{"g/data/a.xml", "/g/data/a.xml", std::nullopt, PlaceBefore{}}}},
        {"2026-12-15 07:30:00", {{"g/data/a.xml", "/g/data/a.xml", FileIdentity{1, 2, 3}}}},
        {"2026-12-15 07:30:00",
         {{"g/data/a.xml", "/g/data/a.xml", FileIdentity{1, 2, 3}, PlaceBefore{FileIdentity{4, 5, 6}, {}}}}},
        {"2026-12-15 07:30:00",
         {{"g/data/" + std::string(5000, 'x'), "/g/data/" + std::string(5000, 'x'), FileIdentity{1, 2, 3},
           PlaceBefore{}}}},
    };
    for (const UpdateRecord& record : records) {
        EXPECT_THROW(record.Write(documents.Path()), ArgumentException);
        EXPECT_FALSE(fs::exists(RecordFileIn(documents.Path())));
    }
}

// The earlier forms are read as they were written: the first with paths alone, the second with
// the device and inode of each file, of which the inode alone is kept, the third with whole
// identities and server paths, the fourth with a count and an end. A file that is none of the
// forms, or names no file, is no record to use.
TEST(UpdateRecordTest, EachFormIsReadAndAnythingElseIsUnusable) {
    struct Expected {
        std::vector<RecordedFile> files;
        RecordedIdentities identities;
        bool marked = false;
    };
    struct Case {
        std::string name;
        std::string bytes;
        std::optional<Expected> record;
    };
    const Case cases[] = {
        {"the first form", "halvex update record 1\0S\0g/data/a.xml\0g/data/b.xml\0"s,
         Expected{{{"g/data/a.xml"}, {"g/data/b.xml"}}, RecordedIdentities::None}},
        {"the second form",
         "halvex update record 2\0S\0g/data/a.xml\0"
         "64769:1234\0"s,
         Expected{{{"g/data/a.xml", "", FileIdentity{1234, 0, 0}}}, RecordedIdentities::InodesOnly}},
        {"the third form",
         "halvex update record 3\0S\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0"s,
         Expected{{{"g/data/a.xml", "/g/data/a.xml", FileIdentity{7, 8, 9}}}, RecordedIdentities::Whole}},
        {"the fourth form",
         "halvex update record 4\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0halvex update record end\0"s,
         Expected{{{"g/data/a.xml", "/g/data/a.xml", FileIdentity{7, 8, 9}}}, RecordedIdentities::Whole}},
        {"the current form",
         "halvex update record 5\0S\0"
         "2\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0-\0\0"
         "0\0g/data/b.xml\0/g/data/b.xml\0"
         "10:11:12\0"
         "1:2:3\0"
         "4:5:6\0"
         "1\0halvex update record end\0"s,
         Expected{{{"g/data/a.xml", "/g/data/a.xml", FileIdentity{7, 8, 9}, PlaceBefore{}},
                   {"g/data/b.xml", "/g/data/b.xml", FileIdentity{10, 11, 12},
                    PlaceBefore{FileIdentity{1, 2, 3}, FileIdentity{4, 5, 6}}, true}},
                  RecordedIdentities::Whole}},
        {"the marked form",
         "halvex update record 6\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0\0\0\0"
         "1\0halvex update record end\0"s,
         Expected{{{"g/data/a.xml", "/g/data/a.xml", std::nullopt, std::nullopt, true}},
                  RecordedIdentities::Whole,
                  true}},
        {"no files in the marked form",
         "halvex update record 6\0S\0"
         "0\0halvex update record end\0"s,
         Expected{{}, RecordedIdentities::Whole, true}},
        {"no files in the fourth form",
         "halvex update record 4\0S\0"
         "0\0halvex update record end\0"s,
         std::nullopt},
        {"no files in the current form",
         "halvex update record 5\0S\0"
         "0\0halvex update record end\0"s,
         std::nullopt},
        {"no files in the third form", "halvex update record 3\0S\0"s, std::nullopt},
        {"no files in the first form", "halvex update record 1\0S\0"s, std::nullopt},
        {"a kept file without the file it kept",
         "halvex update record 5\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0-\0"
         "4:5:6\0"
         "0\0halvex update record end\0"s,
         std::nullopt},
        {"an old file that was not kept",
         "halvex update record 5\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0"
         "1:2:3\0\0"
         "0\0halvex update record end\0"s,
         std::nullopt},
        {"a staged file without what its place held",
         "halvex update record 5\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0\0\0"
         "0\0halvex update record end\0"s,
         std::nullopt},
        {"an undo for a file to fetch again",
         "halvex update record 5\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0\0-\0\0"
         "1\0halvex update record end\0"s,
         std::nullopt},
        {"an owed entry that is neither",
         "halvex update record 5\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0-\0\0"
         "yes\0halvex update record end\0"s,
         std::nullopt},
        {"a file of the fourth form's width in the current form",
         "halvex update record 5\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0halvex update record end\0"s,
         std::nullopt},
        {"cut short",
         "halvex update record 3\0S\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9"s,
         std::nullopt},
        {"a file short of its identity", "halvex update record 3\0S\0g/data/a.xml\0/g/data/a.xml\0"s,
         std::nullopt},
        {"the second form short of an identity", "halvex update record 2\0S\0g/data/a.xml\0"s, std::nullopt},
        {"a device without an inode",
         "halvex update record 2\0S\0g/data/a.xml\0"
         "64769:\0"s,
         std::nullopt},
        {"two numbers where three belong",
         "halvex update record 3\0S\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8\0"s,
         std::nullopt},
        {"four numbers where three belong",
         "halvex update record 3\0S\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9:10\0"s,
         std::nullopt},
        {"a negative size",
         "halvex update record 3\0S\0g/data/a.xml\0/g/data/a.xml\0"
         "7:-8:9\0"s,
         std::nullopt},
        {"a name where a number belongs",
         "halvex update record 3\0S\0g/data/a.xml\0/g/data/a.xml\0"
         "7:x:9\0"s,
         std::nullopt},
        {"a count that is no number",
         "halvex update record 4\0S\0"
         "one\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0halvex update record end\0"s,
         std::nullopt},
        {"more files than counted",
         "halvex update record 4\0S\0"
         "0\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0halvex update record end\0"s,
         std::nullopt},
        {"fewer files than counted",
         "halvex update record 4\0S\0"
         "2\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0halvex update record end\0"s,
         std::nullopt},
        {"the fourth form without its end",
         "halvex update record 4\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0"s,
         std::nullopt},
        {"a file of the fourth form without its server path",
         "halvex update record 4\0S\0"
         "1\0g/data/a.xml\0\0"
         "7:8:9\0halvex update record end\0"s,
         std::nullopt},
        {"a form to come",
         "halvex update record 7\0S\0"
         "1\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0-\0\0"
         "0\0halvex update record end\0"s,
         std::nullopt},
        {"no header", "S\0g/data/a.xml\0"s, std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TempFolder documents;
        WriteFile(RecordFileIn(documents.Path()), c.bytes);
        if (!c.record) {
            EXPECT_THROW(UpdateRecord::Read(documents.Path()), UnusableRecord);
            continue;
        }
        const auto read = UpdateRecord::Read(documents.Path());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->stamp, "S");
        EXPECT_EQ(read->files, c.record->files);
        EXPECT_EQ(read->form->identities, c.record->identities);
        EXPECT_EQ(read->form->mayNotNameEveryPlace, c.record->marked);
    }
    platform::TempFolder documents;
    EXPECT_EQ(UpdateRecord::Read(documents.Path()), std::nullopt) << "no record";
    fs::create_directories(RecordFileIn(documents.Path()) / "x");
    EXPECT_THROW(UpdateRecord::Read(documents.Path()), UnusableRecord) << "a folder under its name";
}

// A record of the current form or of the fourth cut anywhere, as a power loss may leave one that
// was written in place by something else, is never taken for a whole one. One of the third form,
// which had no count and no end, still reads as a shorter record where the cut falls between two
// files.
TEST(UpdateRecordTest, ACutRecordOfTheFormsWithACountIsNeverTakenForAWholeOne) {
    platform::TempFolder documents;
    const std::vector<RecordedFile> files = {
        {"g/data/a.xml", "/g/data/a.xml", FileIdentity{11, 5, 1},
         PlaceBefore{FileIdentity{1, 2, 3}, FileIdentity{1, 2, 3}}},
        {"g/data/b.xml", "/g/data/b.xml", FileIdentity{12, 5, 2}, PlaceBefore{}},
        {"g/data/c.xml", "/g/data/c.xml", std::nullopt, std::nullopt, true}};
    UpdateRecord{"2026-12-15 07:30:00", files}.Write(documents.Path());
    const std::string third = record_forms::ThirdFormRecord("2026-12-15 07:30:00", files);
    for (const std::string& whole : {ReadFile(RecordFileIn(documents.Path())),
                                     record_forms::FourthFormRecord("2026-12-15 07:30:00", files)}) {
        for (std::size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(whole.substr(0, 22) + " cut to " + std::to_string(length));
            WriteFile(RecordFileIn(documents.Path()), whole.substr(0, length));
            EXPECT_THROW(UpdateRecord::Read(documents.Path()), UnusableRecord);
        }
    }
    std::vector<std::size_t> shorter;
    for (std::size_t length = 0; length < third.size(); ++length) {
        WriteFile(RecordFileIn(documents.Path()), third.substr(0, length));
        try {
            const auto read = UpdateRecord::Read(documents.Path());
            ASSERT_TRUE(read);
            shorter.push_back(read->files.size());
        } catch (const UnusableRecord&) {
        }
    }
    EXPECT_EQ(shorter, (std::vector<std::size_t>{1, 2})) << "the limit of the third form";
}

// A record is read only when every path in it is one a run could have fetched and installed
// inside Documents; the install never goes by any other.
TEST(UpdateRecordTest, ARecordNamingAPathThatIsNoUpdateFileIsUnusable) {
    struct Case {
        std::string relative;
        std::string serverPath;
        bool relativeRefused;  // also in a record of the first form, which has no server paths
    };
    const Case cases[] = {
        {"../data/a.xml", "/../data/a.xml", true},
        {"g/../data/a.xml", "/g/../data/a.xml", true},
        {"/etc/data/a.xml", "//etc/data/a.xml", true},
        {"g/readme.txt", "/g/readme.txt", true},
        {"g/data/..", "/g/data/..", true},
        {"g/data/", "/g/data/", true},
        {"g\\data\\a.xml", "/g/data/a.xml", true},
        {"g/data/a.xml", "/h/data/a.xml", false},  // fetched to another place than it is staged at
        {"g/data/a.xml", "/g/../data/a.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative + " from " + c.serverPath);
        platform::TempFolder documents;
        UpdateRecord{"S",
                     {{"g/data/b.xml", "/g/data/b.xml", FileIdentity{1, 2, 3}, PlaceBefore{}},
                      {c.relative, c.serverPath}}}
            .Write(documents.Path());
        EXPECT_THROW(UpdateRecord::Read(documents.Path()), UnusableRecord);
        record_forms::WriteFirstFormRecord(documents.Path(), "S", {"g/data/b.xml", c.relative});
        if (c.relativeRefused) {
            EXPECT_THROW(UpdateRecord::Read(documents.Path()), UnusableRecord);
        } else {
            EXPECT_NO_THROW(UpdateRecord::Read(documents.Path()));
        }
    }
}

// Larger than any record the client writes: refused before it is read in, however it came there.
TEST(UpdateRecordTest, ARecordLargerThanAnyTheClientWritesIsUnusable) {
    platform::TempFolder documents;
    WriteFile(RecordFileIn(documents.Path()), "halvex update record 1\0S\0g/data/"s);
    fs::resize_file(RecordFileIn(documents.Path()), std::uintmax_t{1} << 32);  // all holes
    try {
        UpdateRecord::Read(documents.Path());
        ADD_FAILURE() << "read";
    } catch (const UnusableRecord& unusable) {
        const std::string message = unusable.what();
        EXPECT_TRUE(message.starts_with("更新记录过大：") && message.ends_with("：4294967296 字节"))
            << message;
    }
}

// A file of the record's name that is none by its head is refused before the rest of it is read,
// let alone split into entries: 160 MB of NUL bytes (all holes), within the bound of a record at
// the most files, would otherwise be taken apart into 160 million entries at every start. A head
// whose count of files is far below what the size would hold is refused for its size, as is a
// count above the most files a record holds. An entry longer than any path, which no client of any
// form wrote (a form without a count would otherwise be read up to the bound of the most files), is
// refused as soon as it shows, whole or not; and a form without a count is bounded at its head by
// what its most files could take in that form.
TEST(UpdateRecordTest, ARecordIsJudgedByItsHeadBeforeItIsReadWhole) {
    const std::string longPath = "g/data/" + std::string(5000, 'x') + ".xml";
    platform::TempFolder documents;
    const fs::path record = RecordFileIn(documents.Path());
    struct Case {
        std::string name;
        std::string head;
        std::uintmax_t size;
        std::string reason;
    };
    const Case cases[] = {
        {"NUL bytes alone", "", 160'000'000, "不是完整的更新记录："},
        {"one file, the size of thousands",
         "halvex update record 5\0S\0"
         "1\0"s,
         1'000'000, "更新记录过大："},
        {"more files than a record holds",
         "halvex update record 5\0S\0"
         "20001\0"s,
         100, "不是完整的更新记录："},
        {"no count", "halvex update record 4\0S\0"s, 100, "不是完整的更新记录："},
        {"the first form, larger than its most files could be", "halvex update record 1\0S\0g/data/a.xml\0"s,
         100'000'000, "更新记录过大："},
        {"a path longer than any, in the third form",
         "halvex update record 3\0S\0"s + longPath + '\0' + "/" + longPath + '\0' + "1:2:3" + '\0', 0,
         "不是完整的更新记录："},
        {"a path of 64 MiB, in the third form",
         "halvex update record 3\0S\0g/data/"s + std::string(1 << 26, 'x'), 0, "不是完整的更新记录："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(record, c.head);
        if (c.size != 0) fs::resize_file(record, c.size);
        try {
            UpdateRecord::Read(documents.Path());
            ADD_FAILURE() << "read";
        } catch (const UnusableRecord& unusable) {
            EXPECT_TRUE(std::string(unusable.what()).starts_with(c.reason)) << unusable.what();
        }
    }
}

// A rename keeps what names the file; a file written anew in the same place does not keep it.
TEST(UpdateRecordTest, AFileKeepsItsIdentityThroughARenameOnly) {
    platform::TempFolder folder;
    const fs::path staged = folder.Path() / "staged.xml";
    const fs::path target = folder.Path() / "target.xml";
    EXPECT_EQ(FileIdentity::Of(staged), std::nullopt);
    WriteFile(staged, "new catalogue");
    EXPECT_EQ(FileIdentity::Of(staged / "below-a-file"), std::nullopt);
    EXPECT_EQ(FileIdentity::Of(folder.Path()), std::nullopt) << "a folder is no file of an update";
    const auto identity = FileIdentity::Of(staged);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->size, 13U);
    fs::rename(staged, target);
    EXPECT_EQ(FileIdentity::Of(target), identity);

    WriteFile(target, "new catalogue, longer");
    EXPECT_NE(FileIdentity::Of(target), identity);
}

}  // namespace
}  // namespace kavrin::pova::orlen
