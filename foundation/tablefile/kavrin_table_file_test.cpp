#include "foundation/tablefile/kavrin_table_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <utility>

#include "foundation/common/device_flush_test_support.h"
#include "foundation/common/errors.h"
#include "foundation/common/full_disk_test_support.h"
#include "foundation/tablefile/kavrin_data_entry.h"
#include "foundation/tablefile/table_file_test_support.h"
#include "foundation/tablefile/texts.h"
#include "platform/base/temp_folder.h"

namespace kavrin::data {
namespace {

using testing::CopyFixture;
using testing::Fixture;
using ::testing::HasSubstr;
using testing::HeaderCount;
using testing::ReadBytes;

// The message of the std::runtime_error that `action` raises ("" when it raises none).
template <class Action>
std::string FailureOf(Action action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

using kavrin::testing::FileSizeLimit;

std::string Mismatch(const std::string& path, int actual, int expected) {
    return texts::kLengthMismatch1 + path + texts::kLengthMismatch2 + std::to_string(actual) +
           texts::kLengthMismatch3 + std::to_string(expected) + texts::kLengthMismatch4;
}

// Every format check of the open, each on a file that breaks exactly that rule.
TEST(KavrinTableFileTest, OpenRefusesEachMalformedFixture) {
    struct Case {
        const char* fixture;
        std::vector<std::string> parts;  // pieces the message must hold
    };
    const std::string missing = Fixture("no_such_file.dbf").string();
    const Case cases[] = {
        {"no_such_file.dbf", {texts::kFileMissing + missing}},
        {"short_header.dbf", {texts::kShortHeader + Fixture("short_header.dbf").string()}},
        {"bad_version.dbf", {texts::kWrongVersion}},
        {"no_terminator.dbf", {texts::kShortDescriptor + Fixture("no_terminator.dbf").string()}},
        // Two fields: data start 97, and three records of 13 bytes make 136.
        {"truncated.dbf", {Mismatch(Fixture("truncated.dbf").string(), 133, 136)}},
        {"extra_byte.dbf", {Mismatch(Fixture("extra_byte.dbf").string(), 138, 136)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        KavrinTableFile table;
        table.SetReadOnly(true);
        std::string message = FailureOf([&] { table.Open(Fixture(c.fixture).string()); });
        ASSERT_FALSE(message.empty());
        for (const std::string& part : c.parts) EXPECT_THAT(message, HasSubstr(part));
        EXPECT_FALSE(table.IsOpen());
    }
}

TEST(KavrinTableFileTest, OpensWithAndWithoutTheEndOfFileByte) {
    platform::TempFolder folder;
    auto withEof = CopyFixture("deleted_record.dbf", folder.Path());
    auto bytes = ReadBytes(withEof);
    ASSERT_EQ(bytes.back(), 0x1A);
    bytes.pop_back();
    auto exact = folder.Path() / "exact.dbf";
    testing::WriteFile(exact, bytes);

    for (const auto& path : {withEof, exact}) {
        KavrinTableFile table;
        table.Open(path.string());
        EXPECT_EQ(table.RecordCount(), 3);
        EXPECT_EQ(table.FieldCount(), 2);
        EXPECT_EQ(table.DataStart(), 97);
        EXPECT_EQ(table.Current(), -1);
        table.GoTo(3);
        EXPECT_EQ(table.GetText("NAME"), "plum");
    }
}

void SetHeaderCount(std::vector<unsigned char>& bytes, std::uint32_t count) {
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<unsigned char>(count >> (8 * i));
}

// What a crash between appending (records written and synced) and rewriting the header
// leaves: whole records past the header's count, with or without 0x1A after them. The
// header's count holds and the next write takes their space; part of a record stays refused.
TEST(KavrinTableFileTest, RecordsPastTheCountLeftByACrashAreReusedAndPartsRefused) {
    platform::TempFolder folder;
    const auto original = ReadBytes(Fixture("deleted_record.dbf"));  // 3 records of 13 bytes, 0x1A
    struct Case {
        const char* name;
        std::size_t cut;  // bytes taken from the end of the original
        bool opens;
    };
    const Case cases[] = {
        {"two records past the count, with 0x1A", 0, true},
        {"two records past the count, without 0x1A", 1, true},
        {"a record and a part past the count", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = original;
        SetHeaderCount(bytes, 1);
        bytes.resize(bytes.size() - c.cut);
        const auto path = folder.Path() / "crashed.dbf";
        testing::WriteFile(path, bytes);
        KavrinTableFile table;
        const std::string failure = FailureOf([&] { table.Open(path.string()); });
        if (!c.opens) {
            EXPECT_THAT(failure, HasSubstr(texts::kLengthMismatch2));
            continue;
        }
        ASSERT_EQ(failure, "");
        EXPECT_EQ(table.RecordCount(), 1);
        table.SetText("NAME", "quince");
        table.Append();
        table.Close();
        const auto after = ReadBytes(path);
        EXPECT_EQ(HeaderCount(after), 2);
        ASSERT_EQ(after.size(), 97u + 2 * 13 + 1) << "the space past the count was taken and the rest cut";
        EXPECT_EQ(after.back(), 0x1A);
        table.Open(path.string());
        table.GoTo(2);
        EXPECT_EQ(table.GetText("NAME"), "quince");
    }
}

// Header values that cannot describe a table are refused at open, each with its reason. The
// refused table is closed: nothing done with it afterwards may write to the file.
TEST(KavrinTableFileTest, ImpossibleHeadersAreRefusedAndLeaveTheTableClosed) {
    platform::TempFolder folder;
    const auto original = ReadBytes(Fixture("deleted_record.dbf"));
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> change;
        std::string message;
    };
    const auto path = folder.Path() / "odd.dbf";
    const Case cases[] = {
        {"record length 0", [](auto& b) { b[10] = b[11] = 0; }, texts::kZeroRecordLength + path.string()},
        {"negative count", [](auto& b) { SetHeaderCount(b, 0x80000000u); },
         texts::kNegativeCount + path.string()},
        // One byte of padding after the descriptors and no 0x1A: the length alone would pass,
        // and every record would be read one byte off.
        {"padded header",
         [](auto& b) {
             b[8] = 98;
             b.insert(b.begin() + 97, 0x00);
             b.pop_back();
         },
         texts::kHeaderLengthMismatch1 + path.string() + texts::kHeaderLengthMismatch2 + "98" +
             texts::kHeaderLengthMismatch3 + "97"},
        // Room for two descriptors, and 5,000 more follow before 0x0D: refused at the third,
        // without reading the rest.
        {"descriptors past the header length",
         [](auto& b) {
             const std::vector<unsigned char> more(b.begin() + 64, b.begin() + 96);
             for (int i = 0; i < 5000; ++i) b.insert(b.begin() + 96, more.begin(), more.end());
         },
         texts::kDescriptorsPastHeader1 + path.string() + texts::kDescriptorsPastHeader2 + "97" +
             texts::kDescriptorsPastHeader3 + "2" + texts::kDescriptorsPastHeader4},
        // NAME C(8) and QTY N(4) need 13 bytes with the deletion byte; the header says 10, and
        // the file is as long as three such records. Reads would fail, and writes cut the data.
        {"fields longer than the record",
         [](auto& b) {
             b[10] = 10;
             b.resize(97 + 3 * 10);
             b.push_back(0x1A);
         },
         texts::kFieldsPastRecord1 + path.string() + texts::kFieldsPastRecord2 + "13" +
             texts::kFieldsPastRecord3 + "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = original;
        c.change(bytes);
        testing::WriteFile(path, bytes);
        KavrinTableFile table;
        EXPECT_EQ(FailureOf([&] { table.Open(path.string()); }), c.message);
        EXPECT_FALSE(table.IsOpen());
        EXPECT_EQ(table.FieldCount(), 0);
        EXPECT_EQ(FailureOf([&] { table.SetText("NAME", "quince"); }),
                  texts::kUnknownColumn + std::string("NAME"));
        const std::pair<const char*, std::function<void()>> writes[] = {
            {"GoTo", [&] { table.GoTo(1); }},    {"Append", [&] { table.Append(); }},
            {"Update", [&] { table.Update(); }}, {"Insert", [&] { table.Insert(); }},
            {"Delete", [&] { table.Delete(); }}, {"Pack", [&] { table.Pack(); }},
            {"Zap", [&] { table.Zap(); }},
        };
        for (const auto& [name, write] : writes) EXPECT_EQ(FailureOf(write), texts::kNotOpen) << name;
        table.Close();
        EXPECT_EQ(ReadBytes(path), bytes) << "the refused file was changed";
    }
}

// Room in a record beyond its fields is allowed: reads skip it, and a written record fills
// it with spaces.
TEST(KavrinTableFileTest, ARecordLongerThanItsFieldsReadsAndWritesThroughItsPadding) {
    platform::TempFolder folder;
    auto bytes = ReadBytes(Fixture("deleted_record.dbf"));  // records of 13 bytes at 97
    bytes[10] = 14;
    for (int r = 2; r >= 0; --r) bytes.insert(bytes.begin() + 97 + 13 * (r + 1), '#');
    const auto path = folder.Path() / "padded.dbf";
    testing::WriteFile(path, bytes);

    KavrinTableFile table;
    table.Open(path.string());
    table.GoTo(3);
    EXPECT_EQ(table.GetText("NAME"), "plum");
    EXPECT_EQ(table.GetInt("QTY"), -3);
    table.SetText("NAME", "quince");
    table.SetInt("QTY", 5);
    table.Append();
    table.Close();
    const auto after = ReadBytes(path);
    ASSERT_EQ(after.size(), 97u + 4 * 14 + 1);
    EXPECT_EQ(std::string(after.begin() + 97 + 2 * 14, after.end()), " plum      -3# quince     5 \x1A");
}

// A table claiming the largest count takes no more records, and nothing is shifted or written.
TEST(KavrinTableFileTest, CountsNeverOverflow) {
    platform::TempFolder folder;
    const auto path = folder.Path() / "full.dbf";
    // No fields: records of the deletion byte alone, so the file is 33 + 2^31 - 1 bytes (sparse).
    std::vector<unsigned char> header(32, 0);
    header[0] = 3;
    SetHeaderCount(header, INT32_MAX);
    header[8] = 33;
    header[10] = 1;
    header.push_back(0x0D);
    testing::WriteFile(path, header);
    std::filesystem::resize_file(path, 33 + static_cast<std::uintmax_t>(INT32_MAX));
    KavrinTableFile table;
    table.Open(path.string());
    EXPECT_EQ(table.RecordCount(), INT32_MAX);
    EXPECT_EQ(FailureOf([&] { table.Append(); }), texts::kTableFull);
    table.GoTo(1);
    EXPECT_EQ(FailureOf([&] { table.Insert(); }), texts::kTableFull);
    table.Close();
    EXPECT_EQ(std::filesystem::file_size(path), 33 + static_cast<std::uintmax_t>(INT32_MAX));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> written(32);
    in.read(reinterpret_cast<char*>(written.data()), 32);
    EXPECT_EQ(HeaderCount(written), INT32_MAX);
}

TEST(KavrinTableFileTest, RecordNumbersCountFromOneUpToTheRecordCount) {
    KavrinTableFile table;
    table.SetReadOnly(true);
    table.Open(Fixture("deleted_record.dbf").string());
    EXPECT_THAT(FailureOf([&] { table.GoTo(0); }), HasSubstr(texts::kBeforeStart));
    EXPECT_THAT(FailureOf([&] { table.GoTo(4); }), HasSubstr(texts::kPastEnd));
    table.GoTo(3);
    EXPECT_EQ(table.Current(), 2);
    EXPECT_EQ(table.GetInt("QTY"), -3);
    table.GoTo(2);
    EXPECT_TRUE(table.IsDeleted());
    EXPECT_EQ(table.GetText(0), "pear");
    table.GoTo(1);
    EXPECT_FALSE(table.IsDeleted());
}

// Values of a hand-made file, read through each getter.
TEST(KavrinTableFileTest, GettersConvertTheStoredText) {
    KavrinTableFile table;
    table.SetReadOnly(true);
    table.Open(Fixture("types.dbf").string());
    ASSERT_EQ(table.RecordCount(), 4);

    table.GoTo(1);
    EXPECT_EQ(table.GetText("NAME"), "  lead");  // leading spaces stay
    EXPECT_EQ(table.GetInt("QTY"), 12);
    EXPECT_DOUBLE_EQ(table.GetNumber("QTY"), 12.0);
    EXPECT_DOUBLE_EQ(table.GetNumber("PRICE"), 3.5);
    EXPECT_EQ(table.GetDate("WHEN"), DateTime(2024, 2, 29));
    EXPECT_TRUE(table.GetLogical("OK"));
    EXPECT_EQ(table.GetChar("NAME"), u' ');
    EXPECT_EQ(table.GetChar("OK"), u'T');

    table.GoTo(2);
    EXPECT_EQ(table.GetText("NAME"), "");  // only spaces
    EXPECT_EQ(table.GetInt("QTY"), 0);     // blank number
    EXPECT_DOUBLE_EQ(table.GetNumber("QTY"), 0.0);
    EXPECT_DOUBLE_EQ(table.GetNumber("PRICE"), -0.25);
    EXPECT_EQ(table.GetInt("PRICE"), 0);   // not an integer text
    EXPECT_FALSE(table.GetLogical("OK"));  // 't'

    table.GoTo(3);
    EXPECT_EQ(table.GetText("NAME"), "中文");
    EXPECT_EQ(table.GetChar("NAME"), u'中');
    EXPECT_EQ(table.GetInt("QTY"), 42);
    EXPECT_DOUBLE_EQ(table.GetNumber("PRICE"), 1234.56);
    EXPECT_FALSE(table.GetLogical("OK"));                    // 'Y'
    EXPECT_THROW(table.GetDate("WHEN"), ArgumentException);  // month 13

    table.GoTo(4);
    EXPECT_DOUBLE_EQ(table.GetNumber("QTY"), 1000.0);  // exponent form
    EXPECT_EQ(table.GetInt("QTY"), 0);
    EXPECT_FALSE(table.GetLogical("OK"));                  // 'F'
    EXPECT_THROW(table.GetDate("WHEN"), FormatException);  // blank date
}

TEST(KavrinTableFileTest, ColumnsResolveByNameInAnyCaseAndByPosition) {
    KavrinTableFile table;
    table.SetReadOnly(true);
    table.Open(Fixture("types.dbf").string());
    EXPECT_EQ(table.FieldIndex("price"), 2);
    EXPECT_EQ(table.FieldIndex("Price"), 2);
    EXPECT_EQ(table.FieldName(3), "WHEN");
    EXPECT_EQ(table.Columns().GetByName("when").ToString(), "WHEN:D");
    EXPECT_EQ(table.Columns().GetByIndex(0).ToString(), "NAME:C(10)");
    EXPECT_EQ(table.Columns().GetByIndex(1).ToString(), "QTY:N(5)");
    EXPECT_EQ(table.Columns().GetByIndex(2).ToString(), "PRICE:N(7,2)");
    EXPECT_EQ(FailureOf([&] { table.FieldIndex("COLOUR"); }), std::string(texts::kUnknownColumn) + "COLOUR");
    table.GoTo(1);
    EXPECT_THROW(table.GetText(5), IndexOutOfRangeException);
    EXPECT_THROW(table.GetText(-1), IndexOutOfRangeException);
    EXPECT_THROW(table.FieldName(5), IndexOutOfRangeException);
}

// A value stored by a setter is for writing only: the getters see it as not read.
TEST(KavrinTableFileTest, SettersPrepareValuesThatGettersDoNotReturn) {
    KavrinTableFile table;
    table.SetReadOnly(true);
    table.Open(Fixture("types.dbf").string());
    table.GoTo(1);
    table.SetInt("QTY", 99);
    table.SetText("NAME", "new");
    table.SetDate("WHEN", DateTime(2020, 1, 2));
    EXPECT_EQ(table.GetInt("QTY"), 0);
    EXPECT_EQ(table.GetText("NAME"), "new");       // a text value is still text
    EXPECT_EQ(table.GetDate("WHEN"), DateTime());  // the zero date
    EXPECT_EQ(table.Record().GetValue(1).Kind(), KavrinFieldType::Integer);
    table.GoTo(1);
    EXPECT_EQ(table.GetInt("QTY"), 12);
}

class KavrinTableEditTest : public ::testing::Test {
protected:
    // NAME C(8), QTY N(4): apple 12, pear 7 (deleted), plum -3.
    void SetUp() override {
        path_ = CopyFixture("deleted_record.dbf", folder_.Path());
        table_.Open(path_.string());
    }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int n = 1; n <= table_.RecordCount(); ++n) {
            table_.GoTo(n);
            names.push_back(table_.GetText("NAME") + (table_.IsDeleted() ? "*" : ""));
        }
        return names;
    }

    platform::TempFolder folder_;
    std::filesystem::path path_;
    KavrinTableFile table_;
};

TEST_F(KavrinTableEditTest, AppendWritesTheRecordFirstAndTheCountAtFlush) {
    table_.SetText("NAME", "quince");
    table_.SetInt("QTY", 5);
    table_.Append();
    EXPECT_EQ(table_.Current(), 3);
    EXPECT_TRUE(table_.Dirty());

    // Before the flush the file holds the new record but still counts three: a crash here
    // leaves no half-written record inside the counted ones.
    auto before = ReadBytes(path_);
    EXPECT_EQ(HeaderCount(before), 3);
    ASSERT_EQ(before.size(), 97u + 4 * 13);
    EXPECT_EQ(std::string(before.end() - 13, before.end()), " quince     5");

    table_.Close();
    auto after = ReadBytes(path_);
    EXPECT_EQ(HeaderCount(after), 4);
    ASSERT_EQ(after.size(), 97u + 4 * 13 + 1);
    EXPECT_EQ(after.back(), 0x1A);

    table_.Open(path_.string());
    EXPECT_THAT(Names(), ::testing::ElementsAre("apple", "pear*", "plum", "quince"));
}

// What appending until the disk is full did to a numbered table: Appends until one fails, each
// followed by a Flush when `flushEach`, then Close. It checks nothing, so that it may run under
// a file-size limit that a test's log in a file could not pass.
struct FilledTable {
    int returned = 0;  // Appends that came back
    int reported = 0;  // Flushes and Closes that failed
    bool appendFailed = false;
    std::string beforeFailure, afterFailure;  // the file around the Append that failed
};

FilledTable AppendUntilOneFails(const std::string& path, bool flushEach) {
    FilledTable filled;
    KavrinTableFile table;
    table.Open(path);
    for (int n = 0; n < 1000; ++n) {
        const std::string before = testsupport::ReadFile(path);
        try {
            testing::AppendNumbered(table, n);
        } catch (const IOException&) {
            filled.appendFailed = true;
            filled.beforeFailure = before;
            filled.afterFailure = testsupport::ReadFile(path);
            break;
        }
        ++filled.returned;
        if (!flushEach) continue;
        try {
            table.Flush();
        } catch (const IOException&) {
            ++filled.reported;
        }
    }
    try {
        table.Close();
    } catch (const IOException&) {
        ++filled.reported;
    }
    return filled;
}

// A table filled up to a disk with room for `fit` whole records, and for the end byte after them
// unless `exactFit`: every record whose Append came back is in the reopened table; the end byte
// that found no room is reported once, by the Flush after the last record or by the Close. The
// Append that failed left the records as they were: the file is as before it, or, with no Flush
// since the last Append, that with the end byte after the last whole record.
void ExpectFilledAsTheRoomAllows(const std::string& path, const FilledTable& filled, bool flushEach, int fit,
                                 bool exactFit) {
    ASSERT_TRUE(filled.appendFailed) << "no Append met the full disk";
    EXPECT_EQ(filled.returned, fit);
    EXPECT_EQ(filled.reported, exactFit ? 1 : 0);
    if (flushEach) {
        EXPECT_EQ(filled.afterFailure, filled.beforeFailure) << "after the failed Append";
    } else {
        EXPECT_THAT(filled.afterFailure,
                    ::testing::AnyOf(filled.beforeFailure, filled.beforeFailure + '\x1A'))
            << "after the failed Append";
    }
    testing::ExpectNumberedRecords(path, filled.returned);
}

// A disk that fills up at an Append, here through a file-size limit: where in the record the
// room ends decides what the failed write leaves, so the cases go through record lengths and
// the places in the fourth record where it ends (at its start and at its end the records fit
// exactly, and the end byte after them does not); with a Flush after each Append and with none
// before Close.
TEST(KavrinTableFileTest, AnAppendThatFillsTheDiskLeavesTheTableAsItWas) {
    for (const int nameLength : {1, 8, 59, 250}) {
        const int length = nameLength + 5;
        for (const int room : {0, 1, 2, length / 2, length - 1, length, length + 1}) {
            for (const bool flushEach : {true, false}) {
                SCOPED_TRACE("record length " + std::to_string(length) + ", room for " +
                             std::to_string(room) + " bytes of the fourth record" +
                             (flushEach ? ", flushed after each" : ""));
                platform::TempFolder folder;
                const std::string path = (folder.Path() / "full.dbf").string();
                testing::CreateNumberedTable(path, nameLength);
                FilledTable filled;
                {
                    const FileSizeLimit limit(97 + 3 * length + room);
                    filled = AppendUntilOneFails(path, flushEach);
                }
                ExpectFilledAsTheRoomAllows(path, filled, flushEach, room >= length ? 4 : 3,
                                            room == 0 || room == length);
            }
        }
    }
}

// The same on a file system that is really full: a tmpfs of one page, 4,096 bytes, of which an
// empty table takes 97. Records of 43 and of 129 bytes fill the rest exactly; of 40 and 250
// bytes, the room ends 39 and 249 bytes into a record.
TEST(KavrinTableFileTest, AnAppendThatFillsARealFileSystemLeavesTheTableAsItWas) {
    for (const int length : {43, 129, 40, 250}) {
        for (const bool flushEach : {true, false}) {
            SCOPED_TRACE("record length " + std::to_string(length) +
                         (flushEach ? ", flushed after each" : ""));
            const kavrin::testing::SmallFileSystem disk(4096);
            if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
            const std::string path = (disk.Path() / "full.dbf").string();
            testing::CreateNumberedTable(path, length - 5);
            const FilledTable filled = AppendUntilOneFails(path, flushEach);
            ExpectFilledAsTheRoomAllows(path, filled, flushEach, (4096 - 97) / length,
                                        (4096 - 97) % length == 0);
        }
    }
}

TEST_F(KavrinTableEditTest, UpdateRewritesTheCurrentRecordWithItsDeletionFlag) {
    EXPECT_EQ(FailureOf([&] { table_.Update(); }), texts::kNoCurrentRecord);
    table_.GoTo(1);
    table_.SetIsDeleted(true);
    table_.SetNumber("QTY", 8.6);  // no decimals: rounded
    table_.Update();
    auto bytes = ReadBytes(path_);
    EXPECT_EQ(std::string(bytes.begin() + 97, bytes.begin() + 110), "*apple      9");
    EXPECT_EQ(table_.Record().GetValue(0).Kind(), KavrinFieldType::Unset);
}

TEST_F(KavrinTableEditTest, UpdateAfterGoToKeepsValuesItDidNotTouch) {
    table_.GoTo(3);
    table_.SetText("NAME", "damson");
    table_.Update();
    table_.GoTo(3);
    EXPECT_EQ(table_.GetText("NAME"), "damson");
    EXPECT_EQ(table_.GetInt("QTY"), -3);
}

TEST_F(KavrinTableEditTest, InsertShiftsTheRestDownAndCountsAtOnce) {
    EXPECT_EQ(FailureOf([&] { table_.Insert(); }), texts::kInsertPosition);
    table_.GoTo(2);
    table_.SetText("NAME", "fig");
    table_.SetIsDeleted(true);  // an inserted record is never deleted
    table_.Insert();
    EXPECT_EQ(table_.Current(), 1);
    auto bytes = ReadBytes(path_);
    EXPECT_EQ(HeaderCount(bytes), 4);
    EXPECT_EQ(bytes.size(), 97u + 4 * 13 + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
    EXPECT_THAT(Names(), ::testing::ElementsAre("apple", "fig", "pear*", "plum"));
    table_.GoTo(2);
    EXPECT_EQ(table_.GetInt("QTY"), 7);  // the rest of the buffer as GoTo read it
}

// Insert and Pack put a new file in the table's place; the table goes on with it: its count,
// its current record and records appended before and after reach the new file, which keeps
// the old one's permission bits.
TEST_F(KavrinTableEditTest, InsertAndPackGoOnWithTheFileThatReplacedTheTable) {
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    table_.SetText("NAME", "quince");
    table_.Append();  // not flushed yet: the header on disk still counts three
    table_.GoTo(1);
    table_.SetText("NAME", "fig");
    table_.Insert();
    EXPECT_EQ(table_.RecordCount(), 5);
    EXPECT_EQ(table_.Current(), 0);
    table_.SetText("NAME", "kiwi");
    table_.Append();
    table_.Pack();
    EXPECT_EQ(table_.RecordCount(), 5);
    EXPECT_EQ(table_.Current(), 5);
    table_.GoTo(2);
    table_.SetText("NAME", "apricot");
    table_.Update();
    table_.Close();

    EXPECT_EQ(testsupport::FileMode(path_), 0640u);
    EXPECT_EQ(testsupport::EntryNames(folder_.Path()), std::vector<std::string>{"deleted_record.dbf"})
        << "a file left beside";
    const auto bytes = ReadBytes(path_);
    EXPECT_EQ(HeaderCount(bytes), 5);
    EXPECT_EQ(bytes.size(), 97u + 5 * 13 + 1);
    table_.Open(path_.string());
    EXPECT_THAT(Names(), ::testing::ElementsAre("fig", "apricot", "plum", "quince", "kiwi"));
}

// The new file is the old one's user's too (as root): after an Insert and after a Pack.
TEST_F(KavrinTableEditTest, InsertAndPackKeepTheOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    ASSERT_EQ(::chown(path_.c_str(), 1234, 4321), 0);
    const auto owner = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(path_.c_str(), &info), 0);
        return std::pair(info.st_uid, info.st_gid);
    };
    table_.GoTo(1);
    table_.SetText("NAME", "fig");
    table_.Insert();
    EXPECT_EQ(owner(), std::pair(1234u, 4321u)) << "after the Insert";
    table_.Pack();
    EXPECT_EQ(owner(), std::pair(1234u, 4321u)) << "after the Pack";
    EXPECT_THAT(Names(), ::testing::ElementsAre("fig", "apple", "plum"));
}

// A replacement that cannot be written, or a table opened for reading only, leaves the file as
// it was, and the table goes on with it.
TEST_F(KavrinTableEditTest, AnInsertOrPackThatFailsLeavesTheTableAsItWas) {
    const auto original = ReadBytes(path_);
    {
        // Inside the second record: the table is 137 bytes, the packed one 124.
        const FileSizeLimit limit(120);
        table_.GoTo(1);
        table_.SetText("NAME", "fig");
        EXPECT_THROW(table_.Insert(), IOException);
        EXPECT_THROW(table_.Pack(), IOException);
    }
    EXPECT_EQ(ReadBytes(path_), original);
    EXPECT_EQ(testsupport::EntryNames(folder_.Path()), std::vector<std::string>{"deleted_record.dbf"})
        << "a file left beside";
    EXPECT_EQ(table_.RecordCount(), 3);
    EXPECT_THAT(Names(), ::testing::ElementsAre("apple", "pear*", "plum"));

    table_.Close();
    table_.SetReadOnly(true);
    table_.Open(path_.string());
    table_.GoTo(1);
    EXPECT_THROW(table_.Insert(), IOException);
    EXPECT_THROW(table_.Pack(), IOException);
    EXPECT_EQ(ReadBytes(path_), original);
    EXPECT_THAT(Names(), ::testing::ElementsAre("apple", "pear*", "plum"));
}

// The table's flushes, its own and those of the file that replaces it, take one rule: EINVAL
// (no flush support) passes, so that appends, an Insert and a Pack go through where nothing can
// be flushed; any other error fails the call. A failed Flush keeps the appends pending.
TEST_F(KavrinTableEditTest, FlushesWithoutSupportPassAndFailingOnesFailTheCall) {
    using kavrin::testing::FailingFlushes;
    using kavrin::testing::FlushOf;
    {
        const FailingFlushes flushes(FlushOf::Any, EINVAL);
        table_.SetText("NAME", "quince");
        table_.Append();
        table_.Flush();
        table_.GoTo(1);
        table_.SetText("NAME", "fig");
        table_.Insert();
        table_.Pack();
        EXPECT_GE(flushes.Failed(), 5) << "the Flush, and the file and folder of the Insert and the Pack";
    }
    EXPECT_EQ(HeaderCount(ReadBytes(path_)), 4);
    EXPECT_THAT(Names(), ::testing::ElementsAre("fig", "apple", "plum", "quince"));

    {
        const FailingFlushes flushes(FlushOf::Files, EIO);
        table_.SetText("NAME", "kiwi");
        table_.Append();
        EXPECT_THROW(table_.Flush(), IOException);
        EXPECT_TRUE(table_.Dirty());
        EXPECT_EQ(HeaderCount(ReadBytes(path_)), 4);
        table_.GoTo(1);
        table_.SetText("NAME", "date");
        EXPECT_THROW(table_.Insert(), IOException);
        EXPECT_THROW(table_.Pack(), IOException);
    }
    table_.Close();
    EXPECT_EQ(testsupport::EntryNames(folder_.Path()), std::vector<std::string>{"deleted_record.dbf"});
    table_.Open(path_.string());
    EXPECT_THAT(Names(), ::testing::ElementsAre("fig", "apple", "plum", "quince", "kiwi"));
}

// The folder's flush comes after the new file took the old one's place: when it fails, the
// Insert or the Pack fails, and the table goes on with the new file all the same, never with
// the old one, which is gone from the folder.
TEST_F(KavrinTableEditTest, AnInsertOrPackWhoseFolderFlushFailsGoesOnWithTheNewFile) {
    {
        const kavrin::testing::FailingFlushes flushes(kavrin::testing::FlushOf::Folders, EIO);
        table_.GoTo(1);
        table_.SetText("NAME", "fig");
        EXPECT_THROW(table_.Insert(), IOException);
        EXPECT_EQ(table_.RecordCount(), 4);
        table_.GoTo(2);
        table_.Delete();  // apple
        EXPECT_THROW(table_.Pack(), IOException);
        EXPECT_EQ(table_.RecordCount(), 2);
        table_.SetText("NAME", "quince");
        table_.Append();
    }
    EXPECT_THAT(Names(), ::testing::ElementsAre("fig", "plum", "quince"));
    table_.Close();
    EXPECT_EQ(testsupport::EntryNames(folder_.Path()), std::vector<std::string>{"deleted_record.dbf"});
    table_.Open(path_.string());
    EXPECT_THAT(Names(), ::testing::ElementsAre("fig", "plum", "quince"));
}

TEST_F(KavrinTableEditTest, DeleteMarksTheCurrentRecordAndPackDropsMarkedOnes) {
    table_.Delete();  // no current record yet: nothing happens
    table_.GoTo(3);
    table_.Delete();
    EXPECT_FALSE(table_.IsDeleted());  // the buffer is not changed
    EXPECT_THAT(Names(), ::testing::ElementsAre("apple", "pear*", "plum*"));

    table_.Pack();
    EXPECT_EQ(table_.RecordCount(), 1);
    auto bytes = ReadBytes(path_);
    EXPECT_EQ(HeaderCount(bytes), 1);
    EXPECT_EQ(bytes.size(), 97u + 13 + 1);
    EXPECT_THAT(Names(), ::testing::ElementsAre("apple"));
}

TEST_F(KavrinTableEditTest, PackOfOnlyDeletedRecordsLeavesTheHeaderAndOneEndByte) {
    auto original = ReadBytes(path_);
    for (int n = 1; n <= 3; ++n) {
        table_.GoTo(n);
        table_.Delete();
    }
    table_.Pack();
    auto bytes = ReadBytes(path_);
    ASSERT_EQ(bytes.size(), 98u);
    EXPECT_EQ(HeaderCount(bytes), 0);
    EXPECT_TRUE(
        std::equal(bytes.begin() + 8, bytes.begin() + 97, original.begin() + 8));  // descriptors, 0x0D
    EXPECT_EQ(bytes[96], 0x0D);
    EXPECT_EQ(bytes[97], 0x1A);
}

TEST_F(KavrinTableEditTest, ZapRemovesEveryRecord) {
    table_.Zap();
    EXPECT_EQ(table_.RecordCount(), 0);
    EXPECT_EQ(table_.Current(), 0);
    table_.Close();
    EXPECT_EQ(ReadBytes(path_).size(), 97u);
    table_.Open(path_.string());
    EXPECT_EQ(table_.RecordCount(), 0);
}

TEST_F(KavrinTableEditTest, ValuesTheColumnCannotTakeAreRefusedBeforeAnythingIsWritten) {
    auto original = ReadBytes(path_);
    table_.SetLogical("NAME", true);
    EXPECT_THAT(FailureOf([&] { table_.Append(); }), HasSubstr(texts::kCharacterField));
    table_.SetText("NAME", "ok");
    table_.SetInt("QTY", 123456);
    EXPECT_EQ(FailureOf([&] { table_.Append(); }), texts::kNumberTooLong);
    EXPECT_EQ(table_.RecordCount(), 3);
    table_.Close();
    EXPECT_EQ(ReadBytes(path_), original);
}

// The writer's encoding of one value for one column: exactly the column's bytes.
TEST(KavrinFieldValueTest, EncodesEachKindForEachColumnType) {
    auto column = [](char type, int length, int decimals = 0) {
        KavrinFieldDescriptor d;
        d.SetName("F");
        d.SetType(type);
        d.SetLength(length);
        d.SetDecimals(decimals);
        return d;
    };
    auto value = [](auto set) {
        KavrinFieldValue v;
        set(v);
        return v;
    };
    struct Case {
        const char* what;
        KavrinFieldDescriptor column;
        KavrinFieldValue value;
        std::string bytes;
    };
    const Case cases[] = {
        {"text padded", column('C', 6), value([](auto& v) { v.SetText("ab"); }), "ab    "},
        {"text cut", column('C', 3), value([](auto& v) { v.SetText("abcdef"); }), "abc"},
        // 中 is three bytes: a cut inside it keeps whole characters and pads the rest.
        {"text cut before a character", column('C', 4), value([](auto& v) { v.SetText("a中文"); }), "a中"},
        {"text cut inside a character", column('C', 5), value([](auto& v) { v.SetText("a中文"); }), "a中 "},
        {"unset text", column('C', 3), KavrinFieldValue(), "   "},
        {"character", column('C', 3), value([](auto& v) { v.SetChar(u'x'); }), "x  "},
        {"wide character", column('C', 4), value([](auto& v) { v.SetChar(u'中'); }), "中 "},
        {"rounded to decimals", column('N', 5, 2), value([](auto& v) { v.SetNumber(3.14159); }), " 3.14"},
        {"integer with decimals", column('N', 6, 2), value([](auto& v) { v.SetInt(-7); }), " -7.00"},
        {"unset number", column('N', 3), KavrinFieldValue(), "  0"},
        {"integer text", column('N', 4), value([](auto& v) { v.SetText(" 42 "); }), "  42"},
        {"decimal text without decimals", column('N', 4), value([](auto& v) { v.SetText("12.4"); }), "  12"},
        {"long integer text", column('N', 11), value([](auto& v) { v.SetText("12345678901"); }),
         "12345678901"},
        {"date", column('D', 8), value([](auto& v) { v.SetDate(DateTime(987, 6, 5)); }), "09870605"},
        {"date text", column('D', 8), value([](auto& v) { v.SetText("2024"); }), "2024    "},
        {"unset date", column('D', 8), KavrinFieldValue(), "        "},
        {"true", column('L', 1), value([](auto& v) { v.SetLogical(true); }), "T"},
        {"false", column('L', 1), value([](auto& v) { v.SetLogical(false); }), " "},
        {"true text", column('L', 1), value([](auto& v) { v.SetText("True"); }), "T"},
        {"other text", column('L', 1), value([](auto& v) { v.SetText("yes"); }), " "},
        {"wide logical stays aligned", column('L', 3), value([](auto& v) { v.SetLogical(true); }), "T  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        c.value.Encode(c.column, out);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
    }

    struct Refused {
        KavrinFieldDescriptor column;
        KavrinFieldValue value;
        const char* message;
    };
    const Refused refused[] = {
        {column('C', 3), value([](auto& v) { v.SetInt(1); }), texts::kCharacterField},
        {column('N', 3), value([](auto& v) { v.SetLogical(true); }), texts::kNumericField},
        {column('N', 3), value([](auto& v) { v.SetNumber(1.0 / 0.0); }), texts::kNumericField},
        {column('N', 5, 2), value([](auto& v) { v.SetInt(123456); }), texts::kNumberTooLong},
        {column('N', 3, 2), value([](auto& v) { v.SetInt(1); }), texts::kNumberTooLong},
        {column('D', 8), value([](auto& v) { v.SetNumber(2.0); }), texts::kDateField},
        {column('L', 1), value([](auto& v) { v.SetDate(DateTime()); }), texts::kLogicalField},
        {column('M', 10), KavrinFieldValue(), texts::kUnsupportedType},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.message);
        Bytes out;
        EXPECT_THAT(FailureOf([&] { r.value.Encode(r.column, out); }), HasSubstr(r.message));
    }
}

// A numeric text reads as the double nearest to its decimal value, the one from_chars gives,
// whichever way the reader takes: short texts, long ones, points at either end, signs.
TEST(KavrinFieldValueTest, NumberTextsReadAsTheNearestDouble) {
    auto number = [](std::string_view text) {
        KavrinFieldValue value;
        value.SetText(text);
        return value.GetNumber();
    };
    auto nearest = [](std::string_view text) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    std::vector<std::string> texts = {"0.1",
                                      "-0.3",
                                      "123456789012345",
                                      "1234567890123456",
                                      "9007199254740993",
                                      "0.000000000000001",
                                      "99999999999999.9",
                                      "-0.000000000000005",
                                      "00012.50",
                                      "17"};
    std::uint64_t state = 77;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::string digits = std::to_string(state >> (8 + state % 40));  // up to 17 digits
        const std::size_t point = (state >> 4) % (digits.size() + 1);
        if (point > 0 && point < digits.size()) digits.insert(point, ".");
        texts.push_back((state & 1) != 0 ? "-" + digits : digits);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const double expected = nearest(text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(number("  " + text + " ")),
                  std::bit_cast<std::uint64_t>(expected));
    }
    EXPECT_TRUE(std::signbit(number("-0")));
    EXPECT_EQ(number("5."), 5.0);
    EXPECT_EQ(number("-.5"), -0.5);

    auto integer = [](std::string_view text) {
        KavrinFieldValue value;
        value.SetText(text);
        return value.GetInt();
    };
    EXPECT_EQ(integer(" -000000001"), -1);
    EXPECT_EQ(integer("999999999"), 999999999);
    EXPECT_EQ(integer("-2147483648"), INT32_MIN);
    EXPECT_EQ(integer("12a"), 0);
    EXPECT_EQ(integer("-"), 0);
}

TEST(KavrinFieldValueTest, AWideLogicalFieldReadsBackAsWritten) {
    KavrinFieldValue read;
    read.SetText("T  ");
    EXPECT_TRUE(read.GetLogical());
    read.SetText(" T");
    EXPECT_FALSE(read.GetLogical());
}

TEST(KavrinDataEntryTest, CreatesAnEmptyTableWithUpperCasedNames) {
    platform::TempFolder folder;
    const std::string path = (folder.Path() / "new.dbf").string();
    KavrinDataEntry entry(path, 2);
    entry.AddField("label", 'C', 10);
    entry.AddField("Qty", 'N', 3);
    EXPECT_EQ(FailureOf([&] { entry.AddField("more", 'C'); }), texts::kDefinitionFull + path);
    entry.CreateFile();

    auto bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 97u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 97);
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 14);
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 42), std::string("LABEL\0\0\0\0\0", 10));
    EXPECT_EQ(bytes[32 + 12], 1);  // offsets: 1, then 1 + 10
    EXPECT_EQ(bytes[64 + 12], 11);
    EXPECT_EQ(bytes[96], 0x0D);

    KavrinTableFile table;
    table.Open(path);  // the read after the terminator returns one byte
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.FieldIndex("LaBeL"), 0);
    EXPECT_EQ(table.FieldName(1), "QTY");
}

TEST(KavrinDataEntryTest, DefaultLengthsAndRefusedDefinitions) {
    KavrinDataEntry entry("unused.dbf", 4);
    entry.AddField("c", 'C');
    entry.AddField("d", 'D');
    entry.AddField("l", 'L');
    entry.AddField("n", 'N');
    std::vector<int> lengths;
    for (const auto& item : entry.Fields()) lengths.push_back(item.Length());
    EXPECT_THAT(lengths, ::testing::ElementsAre(1, 8, 1, 9));
    EXPECT_EQ(entry.LastIndex(), 3);

    KavrinDataEntry other("unused.dbf", 2);
    EXPECT_THAT(FailureOf([&] { other.AddField("m", 'M'); }), HasSubstr(texts::kNoDefaultLength));
    // A descriptor keeps a length and a decimal count in one byte each.
    EXPECT_THROW(other.AddField("c", 'C', 256), ArgumentException);
    EXPECT_THROW(other.AddField("n", 'N', 10, -1), ArgumentException);
    EXPECT_EQ(other.LastIndex(), -1);
}

TEST(KavrinDataEntryTest, AWrittenTableReadsBackEveryType) {
    platform::TempFolder folder;
    const std::string path = (folder.Path() / "all.dbf").string();
    KavrinDataEntry entry(path, 5);
    entry.AddField("name", 'C', 15);
    entry.AddField("qty", 'N', 6);
    entry.AddField("price", 'N', 8, 3);
    entry.AddField("when", 'D');
    entry.AddField("ok", 'L', 2);  // wider than the usual one byte
    entry.CreateFile();

    {
        KavrinTableFile table;
        table.Open(path);
        table.SetText("NAME", "东城营业厅");
        table.SetInt("QTY", -120);
        table.SetNumber("PRICE", 2.5);
        table.SetDate("WHEN", DateTime(2023, 12, 31));
        table.SetLogical("OK", true);
        table.Append();
        table.SetText("NAME", "b");
        table.Append();
    }
    KavrinTableFile table;
    table.Open(path);
    ASSERT_EQ(table.RecordCount(), 2);
    table.GoTo(1);
    EXPECT_EQ(table.GetText("NAME"), "东城营业厅");
    EXPECT_EQ(table.GetInt("QTY"), -120);
    EXPECT_DOUBLE_EQ(table.GetNumber("PRICE"), 2.5);
    EXPECT_EQ(table.GetDate("WHEN"), DateTime(2023, 12, 31));
    EXPECT_TRUE(table.GetLogical("OK"));
    table.GoTo(2);
    EXPECT_EQ(table.GetText("NAME"), "b");
    EXPECT_EQ(table.GetInt("QTY"), 0);
    EXPECT_FALSE(table.GetLogical("OK"));
}

}  // namespace
}  // namespace kavrin::data
