#include "platform/config/installation_config.h"

#include <gtest/gtest.h>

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

TEST(InstallationConfig, ACountIsAWholeNumberAboveZero) {
    struct Case {
        std::string_view value;
        std::optional<std::size_t> count;
    };
    const Case cases[] = {
        {"16777216", 16777216},
        {"1", 1},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"16M", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(InstallationConfig::ParseCount(c.value), c.count) << c.value;
}

}  // namespace
}  // namespace platform
