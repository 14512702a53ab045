/*
 * Checks that files come back byte for byte and that failed reads and writes are reported, each
 * test in a scratch folder it empties first and removes at its end.
 */
#include "testsupport/test_files.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace testsupport {
namespace {

std::filesystem::path Scratch() {
    const char* root = std::getenv("HALVEX_TEST_TMP");
    auto folder = std::filesystem::path(root != nullptr ? root : "/tmp") /
                  ("testsupport-" + std::to_string(::getpid()));
    // A process that had the same id earlier may have left its folder behind.
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(TestFiles, BytesGoThroughUnchangedIntoNewFolders) {
    const auto folder = Scratch();
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    const std::string bytes("line\r\n\0\xff", 8);
    WriteFile(folder / "a" / "b" / "file.bin", bytes);
    EXPECT_EQ(ReadFile(folder / "a" / "b" / "file.bin"), bytes);
    WriteFile(folder / "a" / "b" / "file.bin", std::vector<std::uint8_t>{1, 2});
    EXPECT_EQ(ReadBytes(folder / "a" / "b" / "file.bin"), (std::vector<std::uint8_t>{1, 2})) << "replaced";
    std::filesystem::remove_all(folder);
}

TEST(TestFiles, AFileThatCannotBeReadOrWrittenFailsTheTest) {
    const auto folder = Scratch();
    // The inner comparison holds, as ReadFile returns an empty text, so the one failure expected
    // is its own.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ReadFile(folder / "missing"), ""), "cannot read");
    WriteFile(folder / "plain", "x");
    EXPECT_NONFATAL_FAILURE(WriteFile(folder / "plain" / "below", "y"), "cannot write");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace testsupport
