/*
 * Checks how halvex.conf becomes settings, using real files in a temporary home folder that
 * ScopedFolders puts in place for the length of a test. The first two tests write a file and look
 * values up through static functions that read it anew, so nothing has to be loaded first. The
 * last test needs no file: it hands texts straight to the count parser.
 */
#include "platform/config/installation_config.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace platform {
namespace {

TEST(InstallationConfig, ReadsKeyValueLinesOfTheHomeFolder) {
    TempFolder home;
    ScopedFolders folders(home.Path(), home.Path() / "bundle");
    EXPECT_FALSE(InstallationConfig::Value("ftp_password").has_value())
        << "no file is an empty configuration";
    EXPECT_EQ(InstallationConfig::ValueOr("ftp_password", "built-in"), "built-in");

    // Nine lines leave three keys: service_url (given twice), ftp_password and empty. The last
    // line has no line end; were it lost, service_url would keep the address with port 8080.
    testsupport::WriteFile(home.Path() / "halvex.conf",
                           "\xEF\xBB\xBF# deployment\r\n"
                           "service_url = http://127.0.0.1:8080/svc\r\n"
                           "   ftp_password=p#ss = word  \n"
                           "no separator here\n"
                           " = value without key\n"
                           "\n"
                           "  # indented comment = x\n"
                           "empty =\n"
                           "service_url = http://127.0.0.1:9090/svc");
    auto values = InstallationConfig::Read();
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(InstallationConfig::Value("service_url"), "http://127.0.0.1:9090/svc") << "the later line wins";
    EXPECT_EQ(InstallationConfig::Value("ftp_password"), "p#ss = word") << "only the first '=' separates";
    EXPECT_EQ(InstallationConfig::Value("empty"), "") << "an empty value is still a value";
    EXPECT_FALSE(InstallationConfig::Value("# indented comment").has_value());
}

// It holds the FTP password: a file others may read is reported, but once only, since every
// look-up reads it again.
TEST(InstallationConfig, AFileOthersMayReadIsReportedOnce) {
    const std::string warning = "is readable by other users";
    struct Case {
        mode_t mode;
        std::size_t warnings;
    };
    // 0600 gives access to the owner alone; 0640 lets the group read and 0604 everybody else, and
    // either one is enough for a report.
    for (const Case& c : {Case{0600, 0}, Case{0640, 1}, Case{0604, 1}}) {
        TempFolder home;
        ScopedFolders folders(home.Path(), home.Path() / "bundle");
        const auto path = home.Path() / "halvex.conf";
        testsupport::WriteFile(path, "ftp_password = secret\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        ConsoleCapture console;
        // Two look-ups read the file twice, so a report at each read would be counted as 2.
        EXPECT_EQ(InstallationConfig::Value("ftp_password"), "secret");
        EXPECT_EQ(InstallationConfig::Value("ftp_password"), "secret");
        const std::string text = console.Text();
        std::size_t found = 0;
        for (auto at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) ++found;
        EXPECT_EQ(found, c.warnings) << std::oct << c.mode << ": " << text;
        // The report has to name the file, but must not show the password that stands in it.
        if (c.warnings) {
            EXPECT_NE(text.find(path.string()), std::string::npos) << text;
            EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        }
    }
}

TEST(InstallationConfig, ACountIsAWholeNumberAboveZeroAndUpToItsCeiling) {
    constexpr std::size_t kCeiling = std::size_t{1} << 40;
    struct Case {
        std::string_view value;
        std::optional<std::size_t> count;
    };
    // The ceiling is 2^40, 1099511627776: that number passes and the next one is refused. 2^63 and
    // 2^64 - 1 fit a 64-bit size_t and fail by the ceiling alone, while the last text is too long
    // for the type itself.
    const Case cases[] = {
        {"16777216", 16777216},
        {"1", 1},
        {"1099511627776", kCeiling},
        {"1099511627777", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"16M", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallationConfig::ParseCount(c.value, kCeiling), c.count) << c.value;
}

}  // namespace
}  // namespace platform
