/*
 * Checks the file helpers against real files in temporary folders and against fixed files in the
 * testdata folder. Where possible, contents are prepared or inspected through testsupport rather
 * than the helpers, so that a read and a write with matching mistakes cannot hide each other. The
 * path-name tests need no disk and run through tables of cases, each named by SCOPED_TRACE when it
 * fails. The clearing of old files is tested by setting last-write times by hand.
 */
#include "foundation/common/kavrin_file.h"

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>

#include "foundation/common/errors.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;

// The closing slash lets the tests append a bare file name. HALVEX_SOURCE_DIR has to be defined by
// the build as a string.
const std::string kTestData = std::string(HALVEX_SOURCE_DIR) + "/foundation/common/testdata/";

TEST(KavrinFileUtilTest, BytesRoundTripWholeFilesOfAnySize) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "blob.bin").string();
    std::vector<std::uint8_t> bytes(200000);
    // 7 is odd, so i * 7 cut to a byte runs through all 256 values before it repeats; zero bytes,
    // CR and LF are among them and must come back unchanged.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    KavrinFileUtil::WriteAllBytes(path, bytes);
    EXPECT_EQ(KavrinFileUtil::ReadAllBytes(path), bytes);

    // An empty write over the 200000 bytes must leave nothing of the old content behind.
    KavrinFileUtil::WriteAllBytes(path, {});
    EXPECT_TRUE(KavrinFileUtil::ReadAllBytes(path).empty());
}

// Files whose size the system does not know up front (here a /proc file, reported as 0 bytes)
// are read to their end, not to the size seen when they were opened.
TEST(KavrinFileUtilTest, ReadsUntilTheEndNotUntilTheReportedSize) {
    struct stat info {};
    ASSERT_EQ(::stat("/proc/self/status", &info), 0);
    // The premise of the test: with a nonzero size reported, a read that trusted the size could
    // pass as well.
    ASSERT_EQ(info.st_size, 0);
    const std::string text = KavrinFileUtil::ReadAllText("/proc/self/status");
    EXPECT_NE(text.find("Pid:"), std::string::npos);
}

TEST(KavrinFileUtilTest, ReadsAndWritesFailWithIOException) {
    platform::TempFolder temp;
    const std::string missing = (temp.Path() / "none.txt").string();
    EXPECT_THROW(KavrinFileUtil::ReadAllBytes(missing), IOException);
    EXPECT_THROW(KavrinFileUtil::ReadAllText(missing), IOException);
    EXPECT_THROW(KavrinFileUtil::ReadAllLines(missing), IOException);
    EXPECT_THROW(KavrinFileUtil::ReadAllBytes(temp.Path().string()), IOException);
    // The parent folder "no" does not exist, and the write must fail rather than create it. The
    // next check aims at an existing folder, which a file cannot replace.
    EXPECT_THROW(KavrinFileUtil::WriteAllText((temp.Path() / "no" / "x.txt").string(), "x"), IOException);
    EXPECT_THROW(KavrinFileUtil::WriteAllLines(temp.Path().string(), std::vector<std::string>{"x"}),
                 IOException);
}

TEST(KavrinFileUtilTest, TextKeepsAByteOrderMarkAndReplacesBadBytes) {
    EXPECT_EQ(KavrinFileUtil::ReadAllText(kTestData + "bom_line.txt"), "\xEF\xBB\xBFwith mark\n");

    platform::TempFolder temp;
    const fs::path path = temp.Path() / "bad.txt";
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFFb"
    // would be one escape, not the byte FF and a 'b'.
    testsupport::WriteFile(path,
                           "a\xFF"
                           "b");
    EXPECT_EQ(KavrinFileUtil::ReadAllText(path.string()),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(KavrinFileUtilTest, LinesSplitAtEveryLineBreakAndSkipEmptyOnes) {
    EXPECT_EQ(KavrinFileUtil::ReadAllLines(kTestData + "mixed_line_breaks.txt"),
              (std::vector<std::string>{"alpha", "\xE4\xB8\xAD\xE6\x96\x87", "last"}));
    // The same file whose mark ReadAllText keeps in the test above: as lines, it comes without the
    // mark.
    EXPECT_EQ(KavrinFileUtil::ReadAllLines(kTestData + "bom_line.txt"),
              std::vector<std::string>{"with mark"});

    platform::TempFolder temp;
    const fs::path path = temp.Path() / "lines.txt";
    struct Case {
        std::string_view bytes;
        std::vector<std::string> lines;
    };
    // "\n\r\n\r" is read as LF, CR LF, CR: three breaks with nothing between them, so no lines. In
    // "x\n\ry" the LF and the CR are separate breaks, and the empty line between them is dropped.
    const Case cases[] = {
        {"", {}}, {"a\n\nb", {"a", "b"}}, {"a\n\nb\n", {"a", "b"}}, {"\n\r\n\r", {}}, {"x\n\ry", {"x", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bytes));
        testsupport::WriteFile(path, c.bytes);
        EXPECT_EQ(KavrinFileUtil::ReadAllLines(path.string()), c.lines);
    }
}

TEST(KavrinFileUtilTest, WritesTextWithoutAByteOrderMark) {
    platform::TempFolder temp;
    const std::string path = (temp.Path() / "out.txt").string();
    KavrinFileUtil::WriteAllText(path, "\xE4\xB8\xAD x");
    EXPECT_EQ(testsupport::ReadFile(path), "\xE4\xB8\xAD x");

    KavrinFileUtil::WriteAllLines(path, std::vector<std::string>{"one", "", "three"});
    EXPECT_EQ(testsupport::ReadFile(path), "one\n\nthree\n");
    // Lines do not survive the round trip in full: the empty item is in the file, but ReadAllLines
    // leaves it out.
    EXPECT_EQ(KavrinFileUtil::ReadAllLines(path), (std::vector<std::string>{"one", "three"}));

    KavrinFileUtil::WriteAllLines(path, std::vector<DynamicValue>{"a", std::string("b")});
    EXPECT_EQ(testsupport::ReadFile(path), "a\nb\n");
    // A list with an item that is no text is refused before the file is touched.
    EXPECT_THROW(KavrinFileUtil::WriteAllLines(path, std::vector<DynamicValue>{"a", 5}),
                 InvalidCastException);
    // The content of the previous write is still there, so the items were checked before the write
    // began.
    EXPECT_EQ(testsupport::ReadFile(path), "a\nb\n");
}

TEST(KavrinFileUtilTest, ExtensionsStartAtADotAfterTheLastSeparator) {
    struct Case {
        std::string_view path;
        std::string_view changed;  // ChangeExtension(path, ".bak")
        std::string_view removed;
        std::string_view extension;
    };
    // A dot at the very start counts too, so ".profile" is all extension and nothing remains once
    // it is removed. "name." has the extension ".", which is not the same as having none. Where
    // the last separator follows the last dot, as in "dir.d/file", the dot belongs to the folder
    // and the name counts as having no extension.
    const Case cases[] = {
        {"file.txt", "file.bak", "file", ".txt"},
        {"file", "file.bak", "file", ""},
        {"archive.tar.gz", "archive.tar.bak", "archive.tar", ".gz"},
        {"dir.d/file", "dir.d/file.bak", "dir.d/file", ""},
        {"dir.d\\file", "dir.d\\file.bak", "dir.d\\file", ""},
        {"c.d:file", "c.d:file.bak", "c.d:file", ""},
        {"name.", "name.bak", "name", "."},
        {".profile", ".bak", "", ".profile"},
        {"", ".bak", "", ""},
        {"\xE6\x96\x87.\xE6\x9C\xAC", "\xE6\x96\x87.bak", "\xE6\x96\x87", ".\xE6\x9C\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(KavrinFileUtil::ChangeExtension(c.path, ".bak"), c.changed);
        EXPECT_EQ(KavrinFileUtil::RemoveExtension(c.path), c.removed);
        EXPECT_EQ(KavrinFileUtil::ExtensionOf(c.path), c.extension);
    }
}

TEST(KavrinFileUtilTest, NameHelpersSplitAtTheLastSeparator) {
    struct Case {
        std::string_view path;
        std::string_view directory;
        std::string_view file;
        bool rooted;
    };
    // In each row the directory and the file name joined give the path again. ':' makes a path
    // rooted wherever it stands, while a separator does so only at the front: "c:app.log" is
    // rooted, "logs\app.log" is not.
    const Case cases[] = {
        {"/var/log/app.log", "/var/log/", "app.log", true},
        {"logs\\app.log", "logs\\", "app.log", false},
        {"c:app.log", "c:", "app.log", true},
        {"app.log", "", "app.log", false},
        {"dir/", "dir/", "", false},
        {"\\share", "\\", "share", true},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(KavrinFileUtil::DirectoryPartOf(c.path), c.directory);
        EXPECT_EQ(KavrinFileUtil::FileNamePartOf(c.path), c.file);
        EXPECT_EQ(KavrinFileUtil::IsRootedPath(c.path), c.rooted);
    }
}

TEST(KavrinFileUtilTest, SeparatorPositionsCountCharacters) {
    // "文件/x": the slash is character 2 (byte 6).
    const std::string_view path = "\xE6\x96\x87\xE4\xBB\xB6/x";
    EXPECT_TRUE(KavrinFileUtil::IsSeparatorAt(path, 2));
    EXPECT_FALSE(KavrinFileUtil::IsSeparatorAt(path, 3));
    // 6 is the byte offset of the slash; a helper that counted bytes would answer true here. The
    // path has only four characters, so 4 in the next check is the first index past the end.
    EXPECT_FALSE(KavrinFileUtil::IsSeparatorAt(path, 6));
    EXPECT_FALSE(KavrinFileUtil::IsSeparatorAt(path, 4));
    EXPECT_FALSE(KavrinFileUtil::IsSeparatorAt(path, -1));
    EXPECT_FALSE(KavrinFileUtil::IsSeparatorAt("", 0));
    EXPECT_TRUE(KavrinFileUtil::IsSeparatorAt("a\\b", 1));

    EXPECT_EQ(KavrinFileUtil::LastIndexOfAnyChar("/\\", path), 2);
    // The wanted character takes three bytes and has to be matched as a whole, at character 1.
    EXPECT_EQ(KavrinFileUtil::LastIndexOfAnyChar("\xE4\xBB\xB6", path), 1);
    EXPECT_EQ(KavrinFileUtil::LastIndexOfAnyChar("q", path), -1);
    EXPECT_EQ(KavrinFileUtil::LastIndexOfAnyChar("", path), -1);

    EXPECT_EQ(KavrinFileUtil::TrimTrailingSeparator("a//"), "a/");
    EXPECT_EQ(KavrinFileUtil::TrimTrailingSeparator("a\\"), "a");
    EXPECT_EQ(KavrinFileUtil::TrimTrailingSeparator("a"), "a");
    EXPECT_EQ(KavrinFileUtil::TrimTrailingSeparator(""), "");
}

TEST(KavrinFileUtilTest, DeletesOnlyOldFilesDirectlyInTheFolder) {
    platform::TempFolder temp;
    const fs::path folder = temp.Path() / "logs";
    fs::create_directories(folder / "sub");
    testsupport::WriteFile(folder / "old.log", "o");
    testsupport::WriteFile(folder / "new.log", "n");
    testsupport::WriteFile(folder / "sub" / "old.log", "o");
    // Last written on 2001-09-09 (local time), well before the limit.
    const DateTime written = DateTime(2001, 9, 9, 12, 0, 0);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(written.ToTimePoint().time_since_epoch());
    const utimbuf times{seconds.count(), seconds.count()};
    ASSERT_EQ(::utime((folder / "old.log").c_str(), &times), 0);
    ASSERT_EQ(::utime((folder / "sub" / "old.log").c_str(), &times), 0);
    // The subfolder is made old as well, so that it can only be spared for being a folder, not for
    // being new. Its time is set after the file inside was created, since creating a file updates
    // the folder's own last-write time.
    ASSERT_EQ(::utime((folder / "sub").c_str(), &times), 0);

    // The limit is compared with the local last-write time: one second later deletes, the
    // same instant does not.
    KavrinFileUtil::DeleteFilesOlderThan(folder.string(), written);
    EXPECT_TRUE(fs::exists(folder / "old.log"));
    KavrinFileUtil::DeleteFilesOlderThan(folder.string(), written.AddSeconds(1));
    EXPECT_FALSE(fs::exists(folder / "old.log"));
    EXPECT_TRUE(fs::exists(folder / "new.log"));
    EXPECT_TRUE(fs::exists(folder / "sub" / "old.log"));

    // With the greatest limit no file would count as too new, so only the missing folder can
    // account for nothing happening.
    EXPECT_NO_THROW(
        KavrinFileUtil::DeleteFilesOlderThan((temp.Path() / "missing").string(), DateTime::MaxValue()));
}

}  // namespace
}  // namespace kavrin
