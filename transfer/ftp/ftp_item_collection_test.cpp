/*
 * Tests the entry collection with the real list parser rather than a stub, so most cases run
 * listing text through line splitting, parsing and filtering before they look at the result. They
 * cover order, parent paths, the size total and its upper limit, merging, exact lookups and the
 * exported table. Two of them go beside the collection: one checks the line feed counter that
 * Parse uses to reserve room, the other how an entry joins its parent path and name.
 */
#include "transfer/ftp/ftp_item_collection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/common/errors.h"
#include "transfer/ftp/ftp_list_parser.h"
#include "transfer/ftp/line_split.h"

namespace kavrin::net::ftp {
namespace {

// Three files of 10, 20 and 30 bytes with what servers put around them: a totals line, the
// directory's own entries, blank lines and mixed line ends.
constexpr std::string_view kListing =
    "total 3\r\n"
    "drwxr-xr-x   2 owner group 4096 Jan  1  2020 .\r\n"
    "drwxr-xr-x   9 owner group 4096 Jan  1  2020 ..\r\n"
    "-rw-r--r--   1 owner group   10 Jan  1  2020 a.txt\r\n"
    "\r\n"
    "-rw-r--r--   1 owner group   20 Jan  2  2020 b.txt\n"
    "\n\n"
    "-rw-r--r--   1 owner group   30 Jan  3  2020 c.txt";

// The line count that sizes the entry list counts in blocks with byte-wide counters: a text of
// nothing but line feeds, around and across the block length, still counts every one.
TEST(FtpItemCollectionTest, LineFeedCountHoldsAcrossCountingBlocks) {
    // 255 is the most a byte can count, so 254 to 256 straddle that limit, 511 is one past two
    // full runs of it, and 0 covers empty text.
    for (std::size_t length : {0U, 1U, 254U, 255U, 256U, 511U, 1000U}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(CountLineFeeds(std::string(length, '\n')), length);
        std::string mixed;
        for (std::size_t i = 0; i < length; ++i) mixed += i % 3 == 0 ? '\n' : 'x';
        // Line feeds stand at 0, 3, 6 and so on, which is a third of the length rounded up: 256
        // gives 258 / 3 = 86, and 0 gives 2 / 3 = 0.
        EXPECT_EQ(CountLineFeeds(mixed), (length + 2) / 3);
    }
}

// Sizes are the server's: two of the largest 64-bit size would overflow a plain sum.
TEST(FtpItemCollectionTest, TotalSizeStopsAtTheLargestValue) {
    FtpListParser parser;
    const std::string huge = "-rw-r--r--   1 owner group 9223372036854775807 Jan  1  2020 ";
    // The first entry alone brings the total to the limit; the second would overflow it.
    FtpItemCollection items("/pub", huge + "a\r\n" + huge + "b\r\n", parser);
    ASSERT_EQ(items.Count(), 2u);
    EXPECT_EQ(items.TotalSize(), INT64_MAX);
    // One more byte in a later call must leave the total at the limit, not wrap it to a negative
    // number.
    items.Parse("/pub", "-rw-r--r--   1 owner group 1 Jan  1  2020 c", parser);
    EXPECT_EQ(items.TotalSize(), INT64_MAX);
}

TEST(FtpItemCollectionTest, ParseKeepsEntriesTheirOrderAndTheirTotal) {
    FtpListParser parser;
    // The parser itself rejects the totals line and ".", while ".." gets as far as the collection
    // and is dropped there. Had its 4096 bytes been counted, the total would not be 60. The last
    // line has no line end and must still be read.
    const FtpItemCollection items("/pub", kListing, parser);
    ASSERT_EQ(items.Count(), 3u);
    EXPECT_EQ(items.TotalSize(), 60);
    std::vector<std::string> names;
    for (const FtpItem& item : items) {
        names.push_back(item.Name());
        EXPECT_EQ(item.ParentPath(), "/pub");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));

    // A second listing adds to the same collection and to its total.
    FtpItemCollection more = items;
    // The copy starts from the total of 60 it took over, so 5 more bytes make 65.
    more.Parse("/pub/sub", "-rw-r--r--   1 owner group    5 Jan  3  2020 d.txt", parser);
    EXPECT_EQ(more.Count(), 4u);
    EXPECT_EQ(more.TotalSize(), 65);
    EXPECT_EQ(more[3].FullPath(), "/pub/sub/d.txt");
    // Index 4 equals the count, the first position out of range.
    EXPECT_THROW(more[4], IndexOutOfRangeException);
}

// Merging copies entries with their parent paths; the total counts parsed entries only.
TEST(FtpItemCollectionTest, MergeCopiesEntriesButNotTheTotal) {
    FtpListParser parser;
    const FtpItemCollection listing("/pub", kListing, parser);
    FtpItemCollection merged;
    merged.Merge(listing);
    ASSERT_EQ(merged.Count(), 3u);
    EXPECT_EQ(merged.TotalSize(), 0);
    // Compares whole entries, so the date, attributes and raw line must have been copied as well.
    EXPECT_EQ(merged[2], listing[2]);
    EXPECT_EQ(merged[2].ParentPath(), "/pub");

    // Merging a collection into itself must read the three old entries while it appends, and so
    // doubles them: index 5 is the second copy of index 2.
    merged.Merge(merged);
    EXPECT_EQ(merged.Count(), 6u);
    EXPECT_EQ(merged[5].Name(), "c.txt");
}

TEST(FtpItemCollectionTest, FindAndIndexOfMatchExactly) {
    FtpListParser parser;
    FtpItemCollection items("/", kListing, parser);
    // Differs from a parsed name only in case, so a lookup that ignored case would return the
    // wrong size below.
    items.Add(FtpItem("B.TXT", DateTime(), 1, "", "", FtpItemType::File, ""));
    ASSERT_TRUE(items.Find("b.txt"));
    EXPECT_EQ(items.Find("b.txt")->Size(), 20);
    EXPECT_EQ(items.Find("B.TXT")->Size(), 1);
    EXPECT_FALSE(items.Find("B.txt"));
    EXPECT_FALSE(items.Find(""));
    EXPECT_EQ(items.IndexOf(items[1]), 1);
    // Name and size agree with a listed entry, but the date, attributes, parent path and raw line
    // do not, so it is not equal.
    EXPECT_EQ(items.IndexOf(FtpItem("b.txt", DateTime(), 20, "", "", FtpItemType::File, "")), -1);
    // Added entries are not counted in the total.
    EXPECT_EQ(items.TotalSize(), 60);
}

TEST(FtpItemCollectionTest, FullPathJoinsParentAndName) {
    struct {
        const char* parent;
        const char* expected;
    } const cases[] = {
        {"/", "/x"}, {"//", "//x"}, {"/pub", "/pub/x"}, {"", "/x"}, {"pub/sub", "pub/sub/x"},
    };
    // A parent that already ends in a slash gets no second one, and an empty parent still puts a
    // slash before the name.
    for (const auto& c : cases) {
        FtpItem item("x", DateTime(), 0, "", "", FtpItemType::File, "");
        item.SetParentPath(c.parent);
        EXPECT_EQ(item.FullPath(), c.expected) << c.parent;
    }
}

TEST(FtpItemCollectionTest, DataTableHasOneTypedRowPerEntry) {
    FtpListParser parser;
    // One Unix line and one DOS line, so a single table shows both a link with its target and a
    // file without attributes.
    const FtpItemCollection items(
        "/", "lrwxrwxrwx 1 root root 7 Jan  1  2020 bin -> usr/bin\r\n03-05-21  09:41AM     1024 data.xml",
        parser);
    const FtpDataTable table = items.ToDataTable();
    using Type = FtpDataTable::ColumnType;
    ASSERT_EQ(table.Columns.size(), 7u);
    const std::vector<Type> types = {Type::Text, Type::DateTime, Type::Int64, Type::Text,
                                     Type::Text, Type::Text,     Type::Text};
    const std::vector<std::string> names = {"Name",       "Modified",     "Size",   "ItemType",
                                            "Attributes", "SymbolicLink", "RawText"};
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(table.Columns[i].Name, names[i]);
        EXPECT_EQ(table.Columns[i].Type, types[i]);
    }
    ASSERT_EQ(table.Rows.size(), 2u);
    // Variants are equal only when they hold the same alternative, so comparing this row checks
    // the type of each value along with its content.
    const std::vector<FtpDataTable::Value> link = {
        std::string("bin"),
        DateTime(2020, 1, 1),
        std::int64_t{7},
        std::string("SymbolicLink"),
        std::string("lrwxrwxrwx"),
        std::string("usr/bin"),
        std::string("lrwxrwxrwx 1 root root 7 Jan  1  2020 bin -> usr/bin")};
    EXPECT_EQ(table.Rows[0], link);
    EXPECT_EQ(std::get<std::string>(table.Rows[1][3]), "File");
    EXPECT_EQ(std::get<std::string>(table.Rows[1][4]), "");
    // The DOS date reads month first and 21 becomes 2021, so 03-05-21 is 5 March, not 3 May.
    EXPECT_EQ(std::get<DateTime>(table.Rows[1][1]), DateTime(2021, 3, 5, 9, 41, 0));
}

}  // namespace
}  // namespace kavrin::net::ftp
