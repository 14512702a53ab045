/*
 * Checks the kilobyte rounding of both transfer event classes from one table, and that a
 * certificate's verdict changes only through its setter, using plain values and no connection.
 */
#include "transfer/ftp/ftp_event_args.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kavrin::net::ftp {
namespace {

TEST(FtpEventArgsTest, KilobytesPerSecondRoundsTowardZero) {
    // The last row is the largest int: 2147483647 / 1024 leaves 2097151 and drops a remainder of
    // 1023.
    struct {
        int bytesPerSecond;
        int kilobytes;
    } const cases[] = {{0, 0}, {1023, 0}, {1024, 1}, {2047, 1}, {2048, 2}, {2147483647, 2097151}};
    for (const auto& c : cases) {
        const TransferProgressEventArgs progress(8192, c.bytesPerSecond, std::chrono::seconds(1));
        EXPECT_EQ(progress.KilobytesPerSecond(), c.kilobytes) << c.bytesPerSecond;
        const TransferCompleteEventArgs complete(5'000'000'000, c.bytesPerSecond, std::chrono::seconds(3));
        EXPECT_EQ(complete.KilobytesPerSecond(), c.kilobytes) << c.bytesPerSecond;
    }
    const TransferCompleteEventArgs complete(5'000'000'000, 1, std::chrono::milliseconds(1500));
    // This total needs more than 32 bits, so narrowing it to int anywhere on the way would change
    // the value.
    EXPECT_EQ(complete.BytesTransferred(), 5'000'000'000);
    EXPECT_EQ(complete.ElapsedTime(), std::chrono::milliseconds(1500));
}

TEST(FtpEventArgsTest, CertificateStaysRejectedUntilAHandlerAccepts) {
    const FtpCertificate server({0x30, 0x82}, "CN=ftp.example.test");
    ValidateServerCertificateEventArgs args(server, {server, FtpCertificate({0x30}, "CN=Test Root")},
                                            SslPolicyErrors::RemoteCertificateChainErrors);
    EXPECT_FALSE(args.IsCertificateValid());
    EXPECT_EQ(args.Certificate(), server);
    EXPECT_EQ(args.Chain().size(), 2u);
    // Only the chain flag (4) was passed in, so masking with the name flag (2) leaves 0.
    EXPECT_EQ(args.PolicyErrors() & SslPolicyErrors::RemoteCertificateNameMismatch, SslPolicyErrors::None);
    args.SetIsCertificateValid(true);
    EXPECT_TRUE(args.IsCertificateValid());
}

}  // namespace
}  // namespace kavrin::net::ftp
