#include "transfer/update/update_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/common/errors.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::ReadFile;
using testsupport::WriteFile;

fs::path RecordIn(const fs::path& documents) {
    return documents / "update-staging.list";
}

// The record as it is written: each file's relative path, its server path and its identity
// (inode:size:modified), every entry ended by NUL; an empty identity for a file to fetch again.
TEST(UpdateRecordTest, ARecordIsWrittenInTheCurrentFormAndReadBack) {
    platform::TempFolder documents;
    const UpdateRecord record{"2026-12-15 07:30:00",
                              {"g/data/a.xml", "h/data/b xml"},
                              {FileIdentity{12, 345, -6'000'000'007}, std::nullopt},
                              {"/g/data/a.xml", "h\\data\\b xml"}};
    record.Write(documents.Path());
    EXPECT_EQ(ReadFile(RecordIn(documents.Path())),
              "halvex update record 3\0"
              "2026-12-15 07:30:00\0"
              "g/data/a.xml\0/g/data/a.xml\0"
              "12:345:-6000000007\0"
              "h/data/b xml\0h\\data\\b xml\0\0"s);
    EXPECT_EQ(testsupport::FileMode(RecordIn(documents.Path())), 0600U);

    const auto read = UpdateRecord::Read(documents.Path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->stamp, record.stamp);
    EXPECT_EQ(read->files, record.files);
    EXPECT_EQ(read->identities, record.identities);
    EXPECT_EQ(read->serverPaths, record.serverPaths);
    EXPECT_FALSE(read->inodesOnly);
}

TEST(UpdateRecordTest, ARecordWithoutOneIdentityAndServerPathForEachFileIsNotWritten) {
    platform::TempFolder documents;
    const std::vector<UpdateRecord> records = {
        {"2026-12-15 07:30:00", {"g/data/a.xml", "g/data/b.xml"}, {FileIdentity{1, 2, 3}, std::nullopt}, {}},
        {"2026-12-15 07:30:00", {"g/data/a.xml"}, {}, {"/g/data/a.xml"}},
        {"2026-12-15 07:30:00", {"g/data/a.xml"}, {FileIdentity{1, 2, 3}}, {"/g/data/a.xml"}, true},
    };
    for (const UpdateRecord& record : records) {
        EXPECT_THROW(record.Write(documents.Path()), ArgumentException);
        EXPECT_FALSE(fs::exists(RecordIn(documents.Path())));
    }
}

// The earlier forms are read as they were written: the first with paths alone, the second with
// the device and inode of each file, of which the inode alone is kept. A file that is none of
// the forms is no record.
TEST(UpdateRecordTest, EachFormIsReadAndAnythingElseIsNoRecord) {
    struct Expected {
        std::vector<std::string> files;
        std::vector<std::optional<FileIdentity>> identities;
        std::vector<std::string> serverPaths;
        bool inodesOnly;
    };
    struct Case {
        std::string name;
        std::string bytes;
        std::optional<Expected> record;
    };
    const Case cases[] = {
        {"the first form", "halvex update record 1\0S\0g/data/a.xml\0g/data/b.xml\0"s,
         Expected{{"g/data/a.xml", "g/data/b.xml"}, {}, {}, false}},
        {"the second form",
         "halvex update record 2\0S\0g/data/a.xml\0"
         "64769:1234\0"s,
         Expected{{"g/data/a.xml"}, {FileIdentity{1234, 0, 0}}, {}, true}},
        {"the current form",
         "halvex update record 3\0S\0g/data/a.xml\0/g/data/a.xml\0"
         "7:8:9\0"s,
         Expected{{"g/data/a.xml"}, {FileIdentity{7, 8, 9}}, {"/g/data/a.xml"}, false}},
        {"no files", "halvex update record 3\0S\0"s, Expected{{}, {}, {}, false}},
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
         "halvex update record 3\0S\0a\0/a\0"
         "7:8\0"s,
         std::nullopt},
        {"four numbers where three belong",
         "halvex update record 3\0S\0a\0/a\0"
         "7:8:9:10\0"s,
         std::nullopt},
        {"a negative size",
         "halvex update record 3\0S\0a\0/a\0"
         "7:-8:9\0"s,
         std::nullopt},
        {"a name where a number belongs",
         "halvex update record 3\0S\0a\0/a\0"
         "7:x:9\0"s,
         std::nullopt},
        {"a form to come",
         "halvex update record 4\0S\0a\0/a\0"
         "7:8:9\0"s,
         std::nullopt},
        {"no header", "S\0g/data/a.xml\0"s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TempFolder documents;
        WriteFile(RecordIn(documents.Path()), c.bytes);
        const auto read = UpdateRecord::Read(documents.Path());
        ASSERT_EQ(read.has_value(), c.record.has_value());
        if (!read) continue;
        EXPECT_EQ(read->stamp, "S");
        EXPECT_EQ(read->files, c.record->files);
        EXPECT_EQ(read->identities, c.record->identities);
        EXPECT_EQ(read->serverPaths, c.record->serverPaths);
        EXPECT_EQ(read->inodesOnly, c.record->inodesOnly);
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
