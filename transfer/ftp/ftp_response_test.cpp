/*
 * Checks how a reply line is split and how a collection keeps such lines. The first test runs a
 * table of lines, odd and malformed ones included, through the parser. The second follows one
 * collection from empty through a three-line FEAT reply to cleared.
 */
#include "transfer/ftp/ftp_response.h"

#include <gtest/gtest.h>

#include "foundation/common/errors.h"

namespace kavrin::net::ftp {
namespace {

// Rows without a code still follow the character count: " MDTM" loses its first four characters
// and leaves "M". In the last row two three-byte characters and '-' are the first three
// characters, so 'o' is the fourth; the line is therefore no continuation, and its text is "k".
TEST(FtpResponseTest, LineSplitsIntoCodeTextAndContinuation) {
    struct {
        const char* line;
        int code;
        const char* text;
        bool continuation;
    } const cases[] = {
        {"230 User logged in.", 230, "User logged in.", false},
        {"230-Welcome", 230, "Welcome", true},
        {"230", 230, "", false},
        {"230 ", 230, "", false},
        {"230-", 230, "", true},
        {"211-Features:", 211, "Features:", true},
        {" MDTM", 0, "M", false},  // a FEAT body line: no code
        {"257 \"/pub\" is the current directory  ", 257, "\"/pub\" is the current directory", false},
        {"226    Transfer complete.\t", 226, "Transfer complete.", false},
        {"999 Not a member", 999, "Not a member", false},
        {"22", 0, "", false},
        {"", 0, "", false},
        {"abc-def", 0, "def", true},
        {"-12 negative", 0, "negative", false},
        {"2 3 spaced", 0, "spaced", false},
        // Characters, not bytes: the text starts after the fourth character.
        {"230\xC3\xA9"
         "Bienvenue",
         230, "Bienvenue", false},
        {"\xE5\x9B\x9E\xE5\xA4\x8D-ok", 0, "k", false},
    };
    for (const auto& c : cases) {
        const FtpResponse response(c.line);
        EXPECT_EQ(static_cast<int>(response.Code()), c.code) << c.line;
        EXPECT_EQ(response.Text(), c.text) << c.line;
        EXPECT_EQ(response.IsContinuation(), c.continuation) << c.line;
        EXPECT_EQ(response.RawText(), c.line);
    }
    // A known code compares equal to its named enumerator, not just to its number.
    EXPECT_EQ(FtpResponse("550 x").Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
    const FtpResponse none;
    EXPECT_EQ(none.Code(), FtpResponseCode::None);
    EXPECT_EQ(none.RawText(), "");
    EXPECT_FALSE(none.IsContinuation());
}

TEST(FtpResponseTest, CollectionKeepsTheExchangeInOrder) {
    FtpResponseCollection lines;
    EXPECT_EQ(lines.GetLast().Code(), FtpResponseCode::None);
    EXPECT_EQ(lines.GetRawText(), "");
    // Even index 0 is out of range while the collection is empty.
    EXPECT_THROW(lines[0], IndexOutOfRangeException);

    for (const char* line : {"211-Features:", " UTF8", "211 End"}) lines.Add(FtpResponse(line));
    ASSERT_EQ(lines.Count(), 3u);
    // The body line starts with a space, and the raw text must keep it.
    EXPECT_EQ(lines[1].RawText(), " UTF8");
    EXPECT_EQ(lines.GetLast().Text(), "End");
    EXPECT_EQ(lines.GetRawText(), "211-Features:\r\n UTF8\r\n211 End\r\n");
    std::string joined;
    for (const FtpResponse& line : lines) joined += line.RawText() + "|";
    EXPECT_EQ(joined, "211-Features:| UTF8|211 End|");

    // A copy is independent of the collection it came from.
    const FtpResponse last = lines.GetLast();
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0u);
    EXPECT_EQ(last.RawText(), "211 End");
}

}  // namespace
}  // namespace kavrin::net::ftp
