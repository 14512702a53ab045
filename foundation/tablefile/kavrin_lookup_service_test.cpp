/*
 * Runs the lookup service on small tables written into temporary folders, and finally on the table
 * in the source tree's resources. The fixture redirects the platform's folders and puts a six-row
 * table in the bundle; tests that need other contents write the working copy themselves, which the
 * service then uses without copying. Most tests build their own service, so that table and cache
 * start empty and the process-wide instance is not touched.
 */
#include "foundation/tablefile/kavrin_lookup_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/common/utf8.h"
#include "foundation/tablefile/kavrin_data_entry.h"
#include "foundation/tablefile/table_file_test_support.h"
#include "foundation/tablefile/texts.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"

namespace kavrin::data {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Writes a lookup table of (character, value) pairs, sorted by key, with our writer.
void WriteTable(const fs::path& path, std::vector<std::pair<char32_t, std::string>> rows,
                const char* keyColumn = KavrinLookupService::kKeyColumn) {
    fs::create_directories(path.parent_path());
    // The service searches by halving, so rows must be in the order of their keys, not in the
    // order the caller lists them.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return KavrinLookupService::CharKey(a.first) < KavrinLookupService::CharKey(b.first);
    });
    KavrinDataEntry entry(path.string(), 2);
    entry.AddField(keyColumn, 'C', 8);
    entry.AddField(KavrinLookupService::kValueColumn, 'C', 8);
    entry.CreateFile();
    KavrinTableFile table;
    table.Open(path.string());
    for (const auto& [character, value] : rows) {
        // Columns are set by index, so this also works when the key column is given another name.
        table.SetText(0, KavrinLookupService::CharKey(character));
        table.SetText(1, value);
        table.Append();
    }
}

// Six rows are enough for the search to move both ways: the first probe is record 3, "中", with two
// records before it and three after.
const std::vector<std::pair<char32_t, std::string>> kRows = {
    {U'一', "yi"}, {U'东', "dong"}, {U'中', "zhong"}, {U'城', "cheng"}, {U'文', "wen"}, {U'龙', "long"},
};

// Gives each test its own home and bundle folders, with the sample table in the bundle and no
// working copy yet.
class KavrinLookupServiceTest : public ::testing::Test {
protected:
    KavrinLookupServiceTest() : folders_(home_.Path(), bundle_.Path()) {}
    void SetUp() override { WriteTable(BundleTable(), kRows); }

    fs::path BundleTable() const { return bundle_.Path() / KavrinLookupService::kRelativeName; }
    fs::path WorkingTable() const {
        return platform::Folders::Documents() / KavrinLookupService::kRelativeName;
    }

    // The order of these members matters: both folders must exist before folders_ takes their
    // paths, and folders_ is destroyed before they are.
    platform::TempFolder home_;
    platform::TempFolder bundle_;
    platform::ScopedFolders folders_;
};

TEST_F(KavrinLookupServiceTest, KeysAreTheHexDigitsOfTheUtf8Bytes) {
    EXPECT_EQ(KavrinLookupService::CharKey(U'中'), "E4B8AD");
    EXPECT_EQ(KavrinLookupService::CharKey(U'A'), "41");
    // Each byte takes two digits even when its high half is zero, so 0x0F becomes "0F".
    EXPECT_EQ(KavrinLookupService::ByteText(std::vector<std::uint8_t>{0x00, 0x0F, 0xF0}), "000FF0");
    EXPECT_EQ(KavrinLookupService::FirstLetter("12-xY"), "x");
    EXPECT_EQ(KavrinLookupService::FirstLetter("9Q"), "q");
    EXPECT_EQ(KavrinLookupService::FirstLetter("12中"), "");
}

TEST_F(KavrinLookupServiceTest, FirstLookupCopiesTheBundleTableAndLaterRunsFindIt) {
    {
        // The block ends this capture and the first service before the second pair is created
        // below.
        platform::ConsoleCapture console;
        KavrinLookupService service;
        EXPECT_EQ(service.Find(U'中'), "zhong");
        EXPECT_THAT(console.Text(), HasSubstr(texts::kLookupCopied + WorkingTable().string()));
    }
    // The working copy must match the bundle table byte for byte.
    EXPECT_EQ(testing::ReadBytes(WorkingTable()), testing::ReadBytes(BundleTable()));
    // Nothing but the table in its folder: the copy went through a temporary name.
    EXPECT_EQ(std::distance(fs::directory_iterator(WorkingTable().parent_path()), fs::directory_iterator()),
              1);
    // The copy and the folder made for it are the owner's alone, as everything in the home.
    EXPECT_EQ(fs::status(WorkingTable()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(WorkingTable().parent_path()).permissions(), fs::perms::owner_all);

    // A working copy changed by other means is used as it stands.
    WriteTable(WorkingTable(), {{U'中', "zhōng"}});
    platform::ConsoleCapture console;
    KavrinLookupService service;
    EXPECT_EQ(service.Find(U'中'), "zhōng");
    EXPECT_THAT(console.Text(), HasSubstr(texts::kLookupFound + WorkingTable().string()));
}

TEST_F(KavrinLookupServiceTest, FindsTheFirstAndLastKeysAndNothingOutside) {
    KavrinLookupService service;
    for (const auto& [character, value] : kRows) EXPECT_EQ(service.Find(character), value);
    // The three misses have the keys "41", "F09F9880" and "E4B881". The last falls between
    // "E4B880" for "一" and "E4B89C" for "东".
    EXPECT_EQ(service.Find(U'A'), "");           // below the first key
    EXPECT_EQ(service.Find(U'\U0001F600'), "");  // above the last
    EXPECT_EQ(service.Find(U'丁'), "");          // between two keys
}

TEST_F(KavrinLookupServiceTest, InitialsTakeOneLetterPerValueAndPerUnmatchedRun) {
    KavrinLookupService service;
    struct Case {
        const char* text;
        const char* initials;
    };
    // In "a1B中2c" the run "a1B" gives "a", the value "zhong" gives "z", and the closing run "2c"
    // gives "c".
    const Case cases[] = {
        {"", ""},           {"中文", "zw"}, {"东城一龙", "dcyl"},
        {"a1B中2c", "azc"},                 // the run "a1B" adds only its first letter
        {"中3G文", "zgw"},  {"12中", "z"},  // a run without an ASCII letter adds nothing
        {"中X", "zx"},      {"丁丁", ""},   // characters without values, no letters
    };
    for (const Case& c : cases) EXPECT_EQ(service.FindText(c.text), c.initials) << c.text;
}

TEST_F(KavrinLookupServiceTest, TheEmptyTextOpensNoTable) {
    KavrinLookupService service;
    // Without characters Find is not called, so nothing is copied or opened.
    EXPECT_EQ(service.FindText(""), "");
    EXPECT_EQ(service.Table(), nullptr);
    EXPECT_FALSE(fs::exists(WorkingTable()));
}

TEST_F(KavrinLookupServiceTest, SpellingJoinsValuesAndBracketsUnmatchedRuns) {
    KavrinLookupService service;
    EXPECT_EQ(service.Spell("中文"), "zhong wen");
    EXPECT_EQ(service.Spell("ab中"), "[ab] zhong");
    EXPECT_EQ(service.Spell("中x文"), "zhong [x] wen");
    // The run at the end is written after the last character, by the final flush.
    EXPECT_EQ(service.Spell("中12"), "zhong [12]");
    EXPECT_EQ(service.Spell(""), "");
}

// The cache holds the first 500 distinct records read; later ones come from the file each time.
TEST_F(KavrinLookupServiceTest, TheCacheStopsAtFiveHundredRecords) {
    std::vector<std::pair<char32_t, std::string>> rows;
    // The code points are consecutive and UTF-8 keeps their order, so record n holds "v" followed
    // by n - 1.
    for (char32_t c = 0x4E00; c < 0x4E00 + 520; ++c) rows.emplace_back(c, "v" + std::to_string(c - 0x4E00));
    WriteTable(WorkingTable(), rows);

    KavrinLookupService service;
    EXPECT_EQ(service.Find(U'\u4E00'), "v0");  // opens the table
    // The search above has already cached nine records, from 260 down to 1, all inside this range.
    // The loop fills the cache up to record 500, and 501 finds it full.
    for (std::int32_t n = 1; n <= 501; ++n) service.GetRecord(n);
    EXPECT_EQ(service.Cache().size(), 500u);

    // Change two records behind the service's back: a cached one and the 501st read.
    service.Close();
    {
        KavrinTableFile table;
        table.Open(WorkingTable().string());
        // Record 520 was read neither by the search nor by the loop, so the service holds no copy
        // of it.
        for (std::int32_t n : {1, 520}) {
            table.GoTo(n);
            table.SetText(1, "changed");
            table.Update();
        }
    }
    EXPECT_EQ(service.GetRecord(1).Value(), "v0");  // cached, the table reopened on demand
    // This read needs the table, so the service opens it again and sees the new value.
    EXPECT_EQ(service.GetRecord(520).Value(), "changed");
    EXPECT_EQ(service.Cache().count(520), 0u);
}

TEST_F(KavrinLookupServiceTest, AFailedOpenKeepsNoTableAndTheNextLookupTriesAgain) {
    // Without a bundle table the copy fails before anything is written, which is why no working
    // file exists afterwards.
    fs::remove(BundleTable());
    KavrinLookupService service;
    EXPECT_ANY_THROW(service.Find(U'中'));
    EXPECT_EQ(service.Table(), nullptr);
    EXPECT_FALSE(fs::exists(WorkingTable()));

    // A damaged working copy fails to open; once replaced, the same service works.
    fs::create_directories(WorkingTable().parent_path());
    // Three bytes are too few for a table header. The file does exist, though, so the service
    // tries to open it and does not copy from the bundle.
    testing::WriteFile(WorkingTable(), std::vector<std::uint8_t>{0x83, 0, 0});
    try {
        service.Find(U'中');
        FAIL() << "a damaged table opened";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(texts::kShortHeader));
    }
    EXPECT_EQ(service.Table(), nullptr);
    WriteTable(WorkingTable(), kRows);
    // The same service object recovers, because the failed open left its table pointer null.
    EXPECT_EQ(service.Find(U'文'), "wen");
    ASSERT_NE(service.Table(), nullptr);
    EXPECT_TRUE(service.Table()->IsOpen());
}

TEST_F(KavrinLookupServiceTest, EmptyTablesAndMissingColumns) {
    WriteTable(WorkingTable(), {});
    KavrinLookupService empty;
    EXPECT_EQ(empty.Find(U'中'), "");
    EXPECT_EQ(empty.FindText("中文"), "");
    // A table without records still opens and is kept; the search just has nothing to probe.
    EXPECT_NE(empty.Table(), nullptr);
    empty.Close();

    // The file opens normally under the other column name. The failure comes with the first record
    // read, when GetRecord asks for the key column by name.
    WriteTable(WorkingTable(), kRows, "CODE");
    KavrinLookupService wrong;
    try {
        wrong.Find(U'中');
        FAIL() << "a table without the key column was read";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), std::string(texts::kUnknownColumn) + "KEY");
    }
}

// The table that ships in the bundle.
TEST(KavrinLookupServiceBundleTest, TheShippedTableOpensAndSpellsCharacters) {
    const fs::path bundle = fs::path(HALVEX_SOURCE_DIR) / "resources";
    ASSERT_TRUE(fs::exists(bundle / KavrinLookupService::kRelativeName));
    // Only the home is temporary: the first lookup copies the real table there and leaves the
    // source tree as it is.
    platform::TempFolder home;
    platform::ScopedFolders folders(home.Path(), bundle);
    KavrinLookupService service;
    EXPECT_EQ(service.Find(U'中'), "zhong");
    EXPECT_EQ(service.Find(U'一'), "yi");
    // The five characters give "dcyyt", and the run " 5G" adds its first letter as "g".
    EXPECT_EQ(service.FindText("东城营业厅 5G"), "dcyytg");
    EXPECT_EQ(service.Spell("东城区"), "dong cheng qu");
    EXPECT_EQ(service.Find(U'A'), "");
    EXPECT_GT(service.Table()->RecordCount(), 20000);
}

}  // namespace
}  // namespace kavrin::data
