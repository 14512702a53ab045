/*
 * Checks the CRC through two routes that must agree: the static one-shot Compute overloads, and an
 * object fed either whole by ComputeHash or in blocks ended by TransformFinalBlock. One object is
 * reused across several hashes, so state left over from an earlier hash would show as a wrong
 * later result. Expected values are fixed constants, except in the range test, which compares two
 * computed results.
 */
#include "transfer/ftp/crc32_hash.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string_view>

namespace kavrin::net::ftp {
namespace {

// The span borrows the characters without copying, so they must outlive it; string literals do,
// and their terminating zero is not counted.
std::span<const std::uint8_t> ByteSpan(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc32HashTest, MatchesTheStandardCheckValues) {
    EXPECT_EQ(Crc32Hash::Compute(ByteSpan("123456789")), 0xCBF43926u);
    // With no bytes the seed 0xFFFFFFFF is only complemented, which gives 0.
    EXPECT_EQ(Crc32Hash::Compute(ByteSpan("")), 0u);
    EXPECT_EQ(Crc32Hash::Compute(ByteSpan("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
    // Another polynomial: CRC-32C (Castagnoli).
    EXPECT_EQ(Crc32Hash::Compute(0x82F63B78u, Crc32Hash::DefaultSeed, ByteSpan("123456789")), 0xE3069283u);
    // Compute from a seed continues an earlier CRC.
    const std::uint32_t head = Crc32Hash::Compute(ByteSpan("12345"));
    // The result in head is already complemented, so ~head recovers the running value to use as
    // the seed.
    EXPECT_EQ(Crc32Hash::Compute(~head, ByteSpan("6789")), 0xCBF43926u);
}

TEST(Crc32HashTest, HashIsTheCrcMostSignificantByteFirst) {
    Crc32Hash crc;
    EXPECT_EQ(crc.HashSize(), 32);
    EXPECT_EQ(crc.ComputeHash(ByteSpan("123456789")), (std::vector<std::uint8_t>{0xCB, 0xF4, 0x39, 0x26}));
    // Block by block gives the same, and the object starts over after each hash.
    crc.TransformBlock(ByteSpan("1234"));
    crc.TransformBlock(ByteSpan(""));
    EXPECT_EQ(crc.TransformFinalBlock(ByteSpan("56789")),
              (std::vector<std::uint8_t>{0xCB, 0xF4, 0x39, 0x26}));
    EXPECT_EQ(crc.TransformFinalBlock(), (std::vector<std::uint8_t>{0, 0, 0, 0}));

    Crc32Hash castagnoli(0x82F63B78u, Crc32Hash::DefaultSeed);
    EXPECT_EQ(castagnoli.ComputeHash(ByteSpan("123456789")),
              (std::vector<std::uint8_t>{0xE3, 0x06, 0x92, 0x83}));
    // The default table is shared, not overwritten by another polynomial's.
    EXPECT_EQ(Crc32Hash().ComputeHash(ByteSpan("123456789")),
              (std::vector<std::uint8_t>{0xCB, 0xF4, 0x39, 0x26}));
}

TEST(Crc32HashTest, HashesExactlyTheGivenRange) {
    std::vector<std::uint8_t> buffer(10);
    // Fills the buffer with '0' to '9', so offset 2 and length 3 select "234".
    std::iota(buffer.begin(), buffer.end(), std::uint8_t{'0'});
    const std::span<const std::uint8_t> all(buffer);
    EXPECT_EQ(Crc32Hash::Compute(all.subspan(2, 3)), Crc32Hash::Compute(ByteSpan("234")));
    Crc32Hash crc;
    crc.TransformBlock(all.subspan(2, 3));
    EXPECT_EQ(crc.TransformFinalBlock(), Crc32Hash().ComputeHash(ByteSpan("234")));
}

}  // namespace
}  // namespace kavrin::net::ftp
