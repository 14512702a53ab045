/*
 * Feeds a table of server texts to UpdateServer::Parse and checks the host and port that come out,
 * or that nothing does.
 */
#include "transfer/update/update_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace kavrin::pova::orlen {
namespace {

TEST(UpdateServerTest, HostAndPortAsTheSettingsOrTheInstallationWriteThem) {
    struct Case {
        const char* text;
        std::optional<std::pair<std::string, int>> server;
    };
    // A text without a port gets 21. Brackets let an IPv6 host carry a port; the bare fe80::1,
    // with its several colons, is taken whole as a host. 65535 is still accepted, 0 and 65536 are
    // refused.
    const Case cases[] = {
        {"ftp.pova-mobile.example", {{"ftp.pova-mobile.example", 21}}},
        {"127.0.0.1:2121", {{"127.0.0.1", 2121}}},
        {"  127.0.0.1:2121\t", {{"127.0.0.1", 2121}}},
        {"[::1]:2121", {{"::1", 2121}}},
        {"[::1]", {{"::1", 21}}},
        {"fe80::1", {{"fe80::1", 21}}},
        {"host:65535", {{"host", 65535}}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {":2121", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:21x", std::nullopt},
        {"host:-21", std::nullopt},
        {"[::1", std::nullopt},
        {"[::1]2121", std::nullopt},
        {"[]:21", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = UpdateServer::Parse(c.text);
        // A mismatch ends the test here, so the expected pair below is read only when there is
        // one.
        ASSERT_EQ(parsed.has_value(), c.server.has_value());
        if (parsed) {
            EXPECT_EQ(std::make_pair(parsed->host, parsed->port), *c.server);
        }
    }
}

}  // namespace
}  // namespace kavrin::pova::orlen
