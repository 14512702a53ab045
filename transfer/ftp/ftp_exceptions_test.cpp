/*
 * Tests the exceptions' three promises: what the message shows, that the first cause stays
 * reachable, and which parent types catch which kinds. Replies are built from raw reply lines, so
 * the tests also depend on how FtpResponse reads the code from them. No server is involved.
 */
#include "transfer/ftp/ftp_exceptions.h"

#include <gtest/gtest.h>

namespace kavrin::net::ftp {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FtpExceptionTest, MessageAddsTheReplyOnlyWhenThereIsOne) {
    const FtpException plain("Could not list /pub");
    EXPECT_EQ(plain.Response().Code(), FtpResponseCode::None);
    EXPECT_STREQ(plain.what(), "Could not list /pub");
    EXPECT_EQ(plain.Message(), "Could not list /pub");
    EXPECT_FALSE(plain.InnerException());

    // The leading 550 becomes the reply's code and the rest its text. The full message must show
    // both, while BaseMessage stays as it was given.
    const FtpResponseException refused("Could not delete a.txt", FtpResponse("550 No such file"));
    EXPECT_EQ(refused.Response().Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
    EXPECT_TRUE(Contains(refused.Message(), "Could not delete a.txt"));
    EXPECT_TRUE(Contains(refused.Message(), "No such file"));
    EXPECT_TRUE(Contains(refused.Message(), "550"));
    EXPECT_EQ(refused.BaseMessage(), "Could not delete a.txt");

    // A reply without a code adds nothing, even with text.
    EXPECT_STREQ(FtpException("m", FtpResponse("no code here")).what(), "m");
    // Format characters in the texts are data.
    EXPECT_TRUE(
        Contains(FtpException("100%s", FtpResponse("500 %d%n")).Message(), "100%s (server reply: %d%n"));
    // The default constructor supplies a standard message, so even an exception raised without one
    // says something.
    EXPECT_FALSE(std::string(FtpException().what()).empty());
}

TEST(FtpExceptionTest, InnerExceptionKeepsTheFirstCause) {
    std::exception_ptr cause;
    try {
        throw std::runtime_error("socket reset");
    } catch (...) {
        cause = std::current_exception();
    }
    // Builds a chain of three: the runtime_error inside the broken connection, which is itself
    // inside the transfer failure.
    const FtpConnectionBrokenException broken("write failed", cause);
    const FtpDataTransferException wrapped("download failed", FtpResponse("426 Aborted"),
                                           std::make_exception_ptr(broken));
    EXPECT_EQ(wrapped.Response().Code(), FtpResponseCode::ConnectionClosedTransferAborted);
    // Walks the chain from the outside in. The handler names the exact kind, so an inner exception
    // that had lost its type would escape it and fail the test.
    try {
        std::rethrow_exception(wrapped.InnerException());
    } catch (const FtpConnectionBrokenException& inner) {
        EXPECT_EQ(inner.Message(), "write failed");
        EXPECT_THROW(std::rethrow_exception(inner.InnerException()), std::runtime_error);
    }
    const FtpResponseException withInner("m", FtpResponse("550 x"), cause);
    // Two exception pointers are equal only when both are null or both refer to the same exception
    // object, so this shows that the cause is handed on and not rebuilt.
    EXPECT_EQ(withInner.InnerException(), cause);
}

// Throws the kind built from a message alone and passes when a handler for Caught takes it, which
// includes classes derived from Caught.
template <typename Thrown, typename Caught>
void ExpectCaughtAs() {
    EXPECT_THROW(throw Thrown("m"), Caught);
}

// Callers catch a family by its parent.
TEST(FtpExceptionTest, KindsAreCaughtByTheirParents) {
    ExpectCaughtAs<FtpDataConnectionException, FtpConnectionClosedException>();
    ExpectCaughtAs<FtpDataConnectionTimeoutException, FtpDataConnectionException>();
    // Two levels up: the time-out is a data connection failure, which in turn counts as a closed
    // connection.
    ExpectCaughtAs<FtpDataConnectionTimeoutException, FtpConnectionClosedException>();
    ExpectCaughtAs<FtpCertificateValidationException, FtpSecureConnectionException>();
    ExpectCaughtAs<FtpOperationCanceledException, FtpException>();
    ExpectCaughtAs<FtpSecureHandshakeException, FtpException>();
    ExpectCaughtAs<FtpResponseTimeoutException, FtpException>();
    ExpectCaughtAs<FtpConnectionOpenException, FtpException>();
    ExpectCaughtAs<FtpDataCompressionException, FtpException>();
    ExpectCaughtAs<FtpFileIntegrityException, FtpException>();
    ExpectCaughtAs<FtpLoginException, FtpException>();
    ExpectCaughtAs<FtpProxyException, FtpException>();
    ExpectCaughtAs<FtpException, std::runtime_error>();
    // This kind has no constructor for a message alone, so the template above cannot build it.
    EXPECT_THROW(throw FtpResponseException("m", FtpResponse("550 x")), FtpException);
    // Siblings stay apart.
    EXPECT_FALSE((std::is_base_of_v<FtpSecureConnectionException, FtpSecureHandshakeException>));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_FALSE((std::is_base_of_v<FtpConnectionClosedException, FtpConnectionBrokenException>));
    // Every form of the parent reaches the kind.
    const FtpLoginException login("refused", FtpResponse("530 Login incorrect."), nullptr);
    EXPECT_EQ(login.Response().Code(), FtpResponseCode::NotLoggedIn);
    EXPECT_EQ(FtpProxyException().Response().Code(), FtpResponseCode::None);
}

}  // namespace
}  // namespace kavrin::net::ftp
