#include "transfer/ftp/ftp_list_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "testsupport/test_files.h"
#include "transfer/ftp/ftp_item_collection.h"

namespace kavrin::net::ftp {
namespace {

// Installs a clock standing at the given local date and time for the test's duration.
class LocalClock {
public:
    explicit LocalClock(DateTime now)
        : scoped_(std::make_shared<platform::VirtualClock>(now.ToTimePoint())) {}

private:
    platform::ScopedClock scoped_;
};

struct ListingCase {
    int lineNumber;
    std::string kind;
    std::string name;
    std::string size;
    std::string modified;
    std::string link;
    std::string line;
};

std::vector<ListingCase> ReadCases() {
    std::ifstream file(std::string(HALVEX_SOURCE_DIR) + "/transfer/ftp/testdata/listing_lines.tsv");
    EXPECT_TRUE(file.is_open());
    std::vector<ListingCase> cases;
    std::string row;
    int number = 0;
    while (std::getline(file, row)) {
        ++number;
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t begin = 0;
        for (int i = 0; i < 5; ++i) {
            const std::size_t tab = row.find('\t', begin);
            if (tab == std::string::npos) break;
            fields.push_back(row.substr(begin, tab - begin));
            begin = tab + 1;
        }
        fields.push_back(row.substr(begin));
        EXPECT_EQ(fields.size(), 6u) << "fixture row " << number;
        if (fields.size() != 6) continue;
        cases.push_back({number, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return cases;
}

// Every fixture line, alone in a listing: the entry it gives, or none.
TEST(FtpListParserTest, RealWorldLinesGiveTheirEntries) {
    LocalClock clock(DateTime(2024, 6, 15, 12, 0, 0));
    FtpListParser parser;
    const std::vector<ListingCase> cases = ReadCases();
    ASSERT_GT(cases.size(), 40u);
    for (const ListingCase& c : cases) {
        SCOPED_TRACE("fixture row " + std::to_string(c.lineNumber) + ": " + c.line);
        const FtpItemCollection items("/pub", c.line, parser);
        if (c.kind == "skip") {
            EXPECT_EQ(items.Count(), 0u);
            continue;
        }
        ASSERT_EQ(items.Count(), 1u);
        const FtpItem& item = items[0];
        EXPECT_EQ(FtpItemTypeName(item.ItemType()), c.kind);
        EXPECT_EQ(item.Name(), c.name);
        EXPECT_EQ(item.Size(), std::stoll(c.size));
        EXPECT_EQ(item.Modified(), c.modified == "min" ? DateTime::MinValue() : DateTime::Parse(c.modified));
        EXPECT_EQ(item.SymbolicLink(), c.link);
        EXPECT_EQ(item.RawText(), c.line);
        const bool dos = c.line[0] >= '0' && c.line[0] <= '9';
        EXPECT_EQ(item.Attributes(), dos ? "" : c.line.substr(0, c.line.find(' ')));
    }
}

std::string ReadFile(const std::string& relative) {
    return testsupport::ReadFile(std::string(HALVEX_SOURCE_DIR) + "/transfer/ftp/testdata/" + relative);
}

// The same lines as whole listings (CR LF line ends), as LIST delivers them: every entry in
// its place, in order.
TEST(FtpListParserTest, WholeListingsGiveTheirEntriesInOrder) {
    LocalClock clock(DateTime(2024, 6, 15, 12, 0, 0));
    std::vector<std::string> expected;
    for (const ListingCase& c : ReadCases()) {
        if (c.kind != "skip") expected.push_back(c.name);
    }
    FtpListParser parser;
    FtpItemCollection items("/", ReadFile("listings/unix.txt"), parser);
    items.Parse("/", ReadFile("listings/dos.txt"), parser);
    std::vector<std::string> names;
    std::int64_t total = 0;
    for (const FtpItem& item : items) {
        names.push_back(item.Name());
        total += item.Size();
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(items.TotalSize(), total);
}

// A line without a year lies in the twelve months up to now; the turn of the year decides.
TEST(FtpListParserTest, DateWithoutYearFollowsTheClock) {
    const std::string line = "-rw-r--r--   1 owner    group        1024 Mar  5 12:00 data.xml";
    struct {
        DateTime now;
        int expectedYear;
    } const cases[] = {
        {DateTime(2025, 1, 10), 2024},  // March is still ahead: last year's March
        {DateTime(2025, 3, 1), 2025},   // the current month counts as this year
        {DateTime(2025, 12, 31), 2025},
    };
    FtpListParser parser;
    for (const auto& c : cases) {
        LocalClock clock(c.now);
        const std::optional<FtpItem> item = parser.ParseLine(line);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Modified(), DateTime(c.expectedYear, 3, 5, 12, 0, 0)) << c.now.ToString();
    }
}

// Parsers share their compiled expressions; each keeps its own match state.
TEST(FtpListParserTest, ParsersAreIndependent) {
    FtpListParser first;
    const auto a = first.ParseLine("drwxr-xr-x 2 o g 4096 Jan 1 2020 one");
    FtpListParser second;
    const auto b = second.ParseLine("01-01-20  10:00AM       <DIR>          two");
    const auto c = first.ParseLine("-rw-r--r-- 1 o g 3 Jan 1 2020 three");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Name(), "one");
    EXPECT_EQ(b->Name(), "two");
    EXPECT_EQ(c->Name(), "three");
}

// What arrives from a server is untrusted: odd bytes and shapes give nothing or an entry,
// never a failure.
TEST(FtpListParserTest, MalformedLinesGiveNothing) {
    FtpListParser parser;
    const std::string cases[] = {
        "",
        std::string(1, '\0'),
        "-",
        "drwxr-xr-x",
        "drwxr-xr-x 2 o g 99999999999999999999 Jan 1 2020 overflow",
        "-rw-r--r-- 1 o g 10 Jan 1 2020 ",
        "99-99-99  99:99PM       <DIR>          x",
        "01-01-20  10:00AM",
        std::string(10000, ' ') + "x",
        "\xff\xfe\x80 garbage \xc3",
    };
    for (const std::string& line : cases) {
        const std::optional<FtpItem> item = parser.ParseLine(line);
        if (item) {
            EXPECT_FALSE(item->Name().empty()) << line;
        }
    }
    // The overflowing size is no size, the impossible DOS date no date.
    const auto overflow = parser.ParseLine(cases[4]);
    ASSERT_TRUE(overflow);
    EXPECT_EQ(overflow->Size(), 0);
    const auto badDos = parser.ParseLine(cases[6]);
    ASSERT_TRUE(badDos);
    EXPECT_EQ(badDos->Modified(), DateTime::MinValue());
}

}  // namespace
}  // namespace kavrin::net::ftp
