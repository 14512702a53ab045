/*
 * Computes CRC-32 checksums with a lookup table, either piece by piece through an object or in one
 * call through Compute. Both ways run the bytes through CalculateHash, which returns the raw
 * register; the final inversion is left to HashFinal and Compute.
 */
#include "transfer/ftp/crc32_hash.h"

namespace kavrin::net::ftp {
namespace {

// Each entry is the effect of shifting one byte out, lowest bit first. For 128, seven shifts leave
// 1 and the eighth yields the polynomial itself, so table[128] equals it.
void BuildTable(std::uint32_t polynomial, std::array<std::uint32_t, 256>& table) {
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t entry = i;
        for (int bit = 0; bit < 8; ++bit) entry = (entry & 1u) ? (entry >> 1) ^ polynomial : entry >> 1;
        table[i] = entry;
    }
}

}  // namespace

Crc32Hash::Crc32Hash() : Crc32Hash(DefaultPolynomial, DefaultSeed) {}

Crc32Hash::Crc32Hash(std::uint32_t polynomial, std::uint32_t seed)
    : table_(&InitializeTable(polynomial, ownTable_)), hash_(seed), seed_(seed) {}

// The default table is built once, on first use, and shared; another polynomial fills the caller's
// table, which must outlive the returned reference.
const Crc32Hash::Table& Crc32Hash::InitializeTable(std::uint32_t polynomial, Table& own) {
    if (polynomial == DefaultPolynomial) {
        static const Table shared = [] {
            Table table;
            BuildTable(DefaultPolynomial, table);
            return table;
        }();
        return shared;
    }
    BuildTable(polynomial, own);
    return own;
}

std::uint32_t Crc32Hash::CalculateHash(const Table& table, std::uint32_t seed,
                                       std::span<const std::uint8_t> buffer) {
    std::uint32_t crc = seed;
    for (const std::uint8_t b : buffer) crc = (crc >> 8) ^ table[(crc & 0xFFu) ^ b];
    return crc;
}

// Continues from the register the previous block left, so splitting the data differently does not
// change the result.
void Crc32Hash::HashCore(std::span<const std::uint8_t> block) {
    hash_ = CalculateHash(*table_, hash_, block);
}

// Highest byte first: 0x12345678 becomes 12 34 56 78.
std::vector<std::uint8_t> Crc32Hash::HashFinal() {
    const std::uint32_t crc = ~hash_;
    return {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
            static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
}

std::uint32_t Crc32Hash::Compute(std::span<const std::uint8_t> buffer) {
    return Compute(DefaultPolynomial, DefaultSeed, buffer);
}

// An empty buffer gives the inverted seed. To continue over more data, pass the inverted earlier
// result as the seed.
std::uint32_t Crc32Hash::Compute(std::uint32_t seed, std::span<const std::uint8_t> buffer) {
    return Compute(DefaultPolynomial, seed, buffer);
}

std::uint32_t Crc32Hash::Compute(std::uint32_t polynomial, std::uint32_t seed,
                                 std::span<const std::uint8_t> buffer) {
    Table own;
    return ~CalculateHash(InitializeTable(polynomial, own), seed, buffer);
}

}  // namespace kavrin::net::ftp
