/*
 * Checks the passive reply parser through its public function: first replies that yield an
 * address, then replies that must fail, each with its own exception type, and last the text of the
 * message. The first two tests run over tables and print the reply text when a row fails, so a new
 * case needs only a new row.
 */
#include "transfer/ftp/passive_reply.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/common/errors.h"
#include "transfer/ftp/ftp_exceptions.h"

namespace kavrin::net::ftp {
namespace {

TEST(PassiveReplyTest, SixNumbersGiveTheAddressAndPort) {
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    // The rows cover blanks around numbers, the lowest and highest port, and a seventh number that
    // is ignored. The last port is 5 × 256 + 6 = 1286.
    const Case cases[] = {
        {"Entering Passive Mode (192,168,1,20,195,80)", "192.168.1.20", 50000},
        {"Entering Passive Mode ( 10, 0,0 ,1 ,255,255 ).", "10.0.0.1", 65535},
        {"=(0,0,0,0,0,0)", "0.0.0.0", 0},
        {"(1,2,3,4,5,6,7) extra numbers", "1.2.3.4", 1286},
    };
    for (const Case& c : cases) {
        const PassiveAddress address = ParsePassiveReply(c.text);
        EXPECT_EQ(address.host, c.host) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
    }
}

// A number is checked for being a byte before it is multiplied: 8388608 × 256 would
// overflow an int.
TEST(PassiveReplyTest, UnusableRepliesFailWithTheirKinds) {
    using Check = std::function<void(const char*)>;
    // Each checker expects one exception type, so a row fails when the parser throws a different
    // kind as well as when it throws nothing.
    const Check range = [](const char* text) {
        EXPECT_THROW(ParsePassiveReply(text), kavrin::ArgumentOutOfRangeException) << text;
    };
    const Check format = [](const char* text) {
        EXPECT_THROW(ParsePassiveReply(text), kavrin::FormatException) << text;
    };
    const Check notByte = [](const char* text) {
        EXPECT_THROW(ParsePassiveReply(text), FtpDataConnectionException) << text;
    };
    // The order of the parser's checks decides the kind: an empty piece is a format error, while
    // -1 and a value too big for long long are decimal but no bytes.
    const std::pair<const char*, Check> cases[] = {
        {"Entering Passive Mode 127,0,0,1,4,1", range},
        {"Entering Passive Mode )127,0,0,1,4,1(", range},
        {"(127,0,0,1)", range},
        {"(127,0,0,1,x,1)", format},
        {"(127,0,0,1,,1)", format},
        {"(127,0,0,1,4+1,1)", format},
        {"(127,0,0,1,8388608,0)", notByte},
        {"(127,0,0,1,256,0)", notByte},
        {"(127,0,0,1,4,-1)", notByte},
        {"(127,0,0,1,99999999999999999999999,0)", notByte},
        {"(300,0,0,1,4,1)", notByte},
    };
    for (const auto& [text, check] : cases) check(text);
}

// The 999 forces the failure, and the message quotes the whole reply, including what follows the
// ')'. The line break must appear there as the visible characters \r\n, so that server text cannot
// start a line of its own in a log.
TEST(PassiveReplyTest, ServerTextInTheMessageIsPrintable) {
    try {
        ParsePassiveReply("(1,2,3,4,5,999)\r\nINFO forged");
        FAIL();
    } catch (const FtpException& error) {
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("\\r\\nINFO forged"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace kavrin::net::ftp
