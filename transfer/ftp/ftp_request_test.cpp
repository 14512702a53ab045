/*
 * Checks FtpRequest from the outside: the text it builds, the arguments it refuses, the bytes it
 * encodes and the replies it waits for. Table cases cover the joining rules, and loops from 0 up
 * to kFtpCommandCount take the name, reply and restart checks through the command values. The
 * value 41 stands for a command outside the enumeration. No connection is involved.
 */
#include "transfer/ftp/ftp_request.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "transfer/ftp/ftp_exceptions.h"

namespace kavrin::net::ftp {
namespace {

using C = FtpResponseCode;

// Each row gives a command, its arguments and the line expected from them. In the "  lead" row the
// separator and the two leading spaces add up to three spaces after CWD.
TEST(FtpRequestTest, TextIsTheWordAndTheArguments) {
    struct {
        FtpCommand command;
        std::vector<std::string> arguments;
        const char* text;
    } const cases[] = {
        {FtpCommand::Pwd, {}, "PWD"},
        {FtpCommand::Cwd, {"pub"}, "CWD pub"},
        {FtpCommand::Mdtm, {"20240615120000", "a.txt"}, "MDTM 20240615120000 a.txt"},
        {FtpCommand::Rest, {"1024"}, "REST 1024"},
        {FtpCommand::Xsha1, {"f", "0", "9"}, "XSHA1 f 0 9"},
        // Trailing white space of the line goes; spaces inside and at the start of an argument stay.
        {FtpCommand::Stor, {"my file.txt  "}, "STOR my file.txt"},
        {FtpCommand::Cwd, {"  lead"}, "CWD   lead"},
        {FtpCommand::Nlst, {""}, "NLST"},
        {FtpCommand::List, {"-a", ""}, "LIST -a"},
        // Raw sends the caller's line alone, never upper-cased.
        {FtpCommand::Raw, {"noop"}, "noop"},
        {FtpCommand::Raw, {"SITE HELP"}, "SITE HELP"},
        {FtpCommand::Raw, {}, ""},
        // Arguments are never upper-cased.
        {FtpCommand::User, {"Anonymous"}, "USER Anonymous"},
    };
    for (const auto& c : cases) {
        const FtpRequest request(TextEncoding::Utf8(), c.command, c.arguments);
        EXPECT_EQ(request.Text(), c.text);
        EXPECT_EQ(request.Command(), c.command);
        // Trimming touches the text only: for {"my file.txt  "} the text loses the two trailing
        // spaces, while Arguments() must still return them.
        EXPECT_EQ(request.Arguments(), c.arguments);
    }
    EXPECT_EQ(FtpRequest(TextEncoding::Utf8(), FtpCommand::Quit).Text(), "QUIT");
    EXPECT_EQ(FtpRequest().Text(), "");
    EXPECT_EQ(FtpRequest().Command(), FtpCommand::Raw);
}

// Every member's word is its name upper-cased, and the name reads back ignoring case.
TEST(FtpRequestTest, CommandNamesRoundTrip) {
    for (int value = 0; value < kFtpCommandCount; ++value) {
        const auto command = static_cast<FtpCommand>(value);
        const std::string name = FtpCommandName(command);
        std::string lower = name;
        // std::tolower takes an int that must fit unsigned char or be EOF, hence the lambda's
        // parameter type; a negative char passed directly would be undefined behaviour.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(ParseFtpCommand(lower), command) << name;
    }
    EXPECT_EQ(FtpRequest(TextEncoding::Utf8(), FtpCommand::Xsha1).Text(), "XSHA1");
    EXPECT_FALSE(ParseFtpCommand("CHMOD"));
    EXPECT_FALSE(ParseFtpCommand(""));
    // A value without a name comes back as its decimal number, which the error text for unknown
    // commands relies on.
    EXPECT_EQ(FtpCommandName(static_cast<FtpCommand>(41)), "41");
}

// A line break or NUL in an argument would let the server read a second command.
TEST(FtpRequestTest, ArgumentsThatWouldInjectACommandAreRefused) {
    // The length 3 keeps the NUL case whole; built from the bare literal, the string would be just
    // "a" and would be accepted.
    const std::string cases[] = {"a\r\nDELE b", "a\nb", "a\rb", std::string("a\0b", 3), "\n"};
    for (const std::string& argument : cases) {
        // The bad argument comes second, so a check of the first argument alone would not pass.
        EXPECT_THROW(FtpRequest(TextEncoding::Utf8(), FtpCommand::Cwd, {"ok", argument}), FtpException);
        EXPECT_THROW(FtpRequest(TextEncoding::Utf8(), FtpCommand::Raw, {argument}), FtpException);
    }
}

TEST(FtpRequestTest, BytesAreTheLineAndCrLfInTheEncoding) {
    // Each of the two Chinese characters takes three bytes in UTF-8, so the line has 17 bytes: 5
    // for "RETR ", 6 for the characters, 4 for ".xml" and 2 for CR LF.
    const FtpRequest utf8(TextEncoding::Utf8(), FtpCommand::Retr, {"数据.xml"});
    EXPECT_EQ(utf8.GetBytes(), (std::vector<std::uint8_t>{'R', 'E', 'T', 'R', ' ', 0xE6, 0x95, 0xB0, 0xE6,
                                                          0x8D, 0xAE, '.', 'x', 'm', 'l', '\r', '\n'}));
    // ASCII lacks these characters, and each becomes one '?', not one per UTF-8 byte: 13 bytes in
    // all.
    const FtpRequest ascii(TextEncoding::Ascii(), FtpCommand::Retr, {"数据.xml"});
    EXPECT_EQ(ascii.GetBytes(),
              (std::vector<std::uint8_t>{'R', 'E', 'T', 'R', ' ', '?', '?', '.', 'x', 'm', 'l', '\r', '\n'}));
    EXPECT_EQ(ascii.Encoding(), TextEncoding::Ascii());
}

TEST(FtpRequestTest, HappyCodesEndEachExchange) {
    // Arguments play no part in HappyCodes, so a bare command is enough to get its list.
    auto codes = [](FtpCommand command) { return FtpRequest(TextEncoding::Utf8(), command).HappyCodes(); };
    auto has = [&](FtpCommand command, C code) {
        const std::vector<C> list = codes(command);
        return std::find(list.begin(), list.end(), code) != list.end();
    };
    // USER ends both at the password prompt and at an immediate login.
    EXPECT_EQ(codes(FtpCommand::User).size(), 3u);
    EXPECT_TRUE(has(FtpCommand::User, C::UserNameOkayNeedPassword));
    EXPECT_TRUE(has(FtpCommand::User, C::UserLoggedIn));
    // PASS ends at the login and at its refusal, which the login reports as such.
    EXPECT_EQ(codes(FtpCommand::Pass).size(), 3u);
    EXPECT_TRUE(has(FtpCommand::Pass, C::UserLoggedIn));
    EXPECT_TRUE(has(FtpCommand::Pass, C::NotLoggedIn));
    // Transfers and listings end at the preliminary reply only: the 226 is awaited apart.
    for (FtpCommand command : {FtpCommand::Retr, FtpCommand::Stor, FtpCommand::Stou, FtpCommand::Appe,
                               FtpCommand::List, FtpCommand::Nlst}) {
        const std::vector<C> list = codes(command);
        EXPECT_EQ(list.size(), 4u);
        EXPECT_TRUE(has(command, C::FileStatusOkay));
        EXPECT_TRUE(has(command, C::DataConnectionAlreadyOpen));
        // Integer division keeps the first digit: 150 gives 1, while a 226 in the list would give
        // 2 and fail.
        for (C code : list) EXPECT_EQ(static_cast<int>(code) / 100, 1) << FtpCommandName(command);
    }
    EXPECT_EQ(codes(FtpCommand::Site).size(), 3u);
    EXPECT_TRUE(has(FtpCommand::Site, C::CommandSuperfluous));
    EXPECT_EQ(codes(FtpCommand::Stat).size(), 3u);
    EXPECT_EQ(codes(FtpCommand::Help).size(), 3u);
    EXPECT_EQ(codes(FtpCommand::Cdup), (std::vector<C>{C::CommandOkay, C::RequestedFileActionOkay}));
    EXPECT_EQ(codes(FtpCommand::Pasv), std::vector<C>{C::EnteringPassiveMode});
    EXPECT_EQ(codes(FtpCommand::Xcrc), std::vector<C>{C::RequestedFileActionOkay});
    // Not waited for.
    for (FtpCommand command :
         {FtpCommand::Raw, FtpCommand::Abor, FtpCommand::Quit, FtpCommand::Epsv, FtpCommand::Eprt}) {
        EXPECT_FALSE(FtpRequest(TextEncoding::Utf8(), command).HasHappyCodes()) << FtpCommandName(command);
    }
    EXPECT_TRUE(FtpRequest(TextEncoding::Utf8(), FtpCommand::Noop).HasHappyCodes());
    // Every member has its list; a value outside the enumeration has none.
    for (int value = 0; value < kFtpCommandCount; ++value) {
        EXPECT_NO_THROW(codes(static_cast<FtpCommand>(value)));
    }
    // Construction accepts the unknown value; only asking for its replies throws.
    const FtpRequest unknown(TextEncoding::Utf8(), static_cast<FtpCommand>(41));
    EXPECT_THROW(unknown.HappyCodes(), FtpException);
    try {
        // HasHappyCodes calls HappyCodes, so it must throw as well rather than answer false;
        // ADD_FAILURE runs only if it returns.
        unknown.HasHappyCodes();
        ADD_FAILURE();
    } catch (const FtpException& e) {
        EXPECT_NE(std::string(e.what()).find("41"), std::string::npos);
    }
}

TEST(FtpRequestTest, OnlyRetrStorAndStouAreRestartable) {
    for (int value = 0; value < kFtpCommandCount; ++value) {
        const auto command = static_cast<FtpCommand>(value);
        // APPE is expected to be false although it transfers a file too, so adding it to
        // IsFileTransfer fails here.
        const bool expected =
            command == FtpCommand::Retr || command == FtpCommand::Stor || command == FtpCommand::Stou;
        EXPECT_EQ(FtpRequest(TextEncoding::Utf8(), command).IsFileTransfer(), expected)
            << FtpCommandName(command);
    }
}

}  // namespace
}  // namespace kavrin::net::ftp
