#include "foundation/common/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/common/errors.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEverything = std::numeric_limits<std::size_t>::max();

TEST(BoundedFileTest, BoundsSaturateInsteadOfWrapping) {
    EXPECT_EQ(SaturatingAdd(kEverything, 1), kEverything);
    EXPECT_EQ(SaturatingAdd(kEverything - 1, 1), kEverything);
    EXPECT_EQ(SaturatingAdd(2, 3), 5U);
    EXPECT_EQ(SaturatingMultiply(2, kEverything), kEverything);
    EXPECT_EQ(SaturatingMultiply(std::size_t{1} << 63, 2), kEverything);
    EXPECT_EQ(SaturatingMultiply(0, kEverything), 0U);
    EXPECT_EQ(SaturatingMultiply(3, 7), 21U);
}

// A bound stops the read where it is reached, also one of everything and one past the size;
// the bytes are added to what is there, and a read that meets the end first says so.
TEST(BoundedFileTest, AReadStopsAtItsBoundOrAtTheEnd) {
    platform::TempFolder folder;
    const fs::path path = folder.Path() / "file";
    const std::string content(200'000, 'x');
    testsupport::WriteFile(path, content);
    struct Case {
        std::size_t bound;
        bool ended;
        std::size_t size;
    };
    for (const Case& c :
         {Case{kEverything, true, content.size()}, Case{kEverything - 1, true, content.size()},
          Case{content.size() + 1, true, content.size()}, Case{content.size(), false, content.size()},
          Case{1000, false, 1000}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.bound);
        BoundedFile file(path.string());
        EXPECT_TRUE(file.IsRegular());
        EXPECT_EQ(file.Size(), content.size());
        std::string bytes = "head";
        EXPECT_EQ(file.ReadInto(bytes, c.bound), c.ended);
        EXPECT_EQ(bytes.size(), 4 + c.size);
        EXPECT_EQ(bytes.substr(0, 4), "head");
    }
}

// What grows after the look is read too, within the bound; a pipe under the name does not hold
// the open up; a folder is looked at as one, a link is followed unless links are refused, and a
// missing file or a refused link is an IOException with its error.
TEST(BoundedFileTest, TheFileIsReadAsItIsNowAndIsLookedAtFirst) {
    platform::TempFolder folder;
    const fs::path path = folder.Path() / "file";
    testsupport::WriteFile(path, "abc");
    BoundedFile file(path.string());
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "defgh", 5), 5);
        ::close(fd);
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(file.ReadInto(bytes, kEverything));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdefgh");

    const fs::path pipe = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const BoundedFile fifo(pipe.string());
    EXPECT_FALSE(fifo.IsRegular());
    EXPECT_TRUE(BoundedFile(folder.Path().string()).IsFolder());
    const fs::path link = folder.Path() / "link";
    fs::create_symlink(path, link);
    EXPECT_EQ(BoundedFile(link.string()).Size(), 8U);
    const struct {
        fs::path path;
        BoundedFile::Links links;
        int error;
    } refused[] = {{folder.Path() / "missing", BoundedFile::Links::Followed, ENOENT},
                   {link, BoundedFile::Links::Refused, ELOOP}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        try {
            BoundedFile opened(c.path.string(), BoundedFile::Open::NotWaiting, c.links);
            ADD_FAILURE() << "opened";
        } catch (const IOException& error) {
            EXPECT_EQ(error.SystemError(), c.error);
        }
    }
}

TEST(BoundedFileTest, ADescriptorIsClosedOnceByItsOwner) {
    platform::TempFolder folder;
    testsupport::WriteFile(folder.Path() / "file", "x");
    const int fd = ::open((folder.Path() / "file").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    {
        FileDescriptor first(fd);
        FileDescriptor second(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(second.Get(), fd);
        FileDescriptor third;
        third = std::move(second);
        EXPECT_EQ(third.Get(), fd);
        EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "open while it is owned";
    }
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "closed";
}

}  // namespace
}  // namespace kavrin
