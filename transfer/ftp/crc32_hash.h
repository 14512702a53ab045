#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "transfer/ftp/hash_algorithm.h"

namespace kavrin::net::ftp {

// The standard CRC-32 (reflected polynomial 0xEDB88320, seed 0xFFFFFFFF, final complement)
// that servers report for XCRC; "123456789" gives 0xCBF43926. The hash bytes are the CRC
// most significant byte first.
class Crc32Hash : public HashAlgorithm {
public:
    static constexpr std::uint32_t DefaultPolynomial = 0xEDB88320u;
    static constexpr std::uint32_t DefaultSeed = 0xFFFFFFFFu;

    Crc32Hash();
    Crc32Hash(std::uint32_t polynomial, std::uint32_t seed);
    Crc32Hash(const Crc32Hash&) = delete;
    Crc32Hash& operator=(const Crc32Hash&) = delete;

    int HashSize() const override { return 32; }

    static std::uint32_t Compute(std::span<const std::uint8_t> buffer);
    static std::uint32_t Compute(std::uint32_t seed, std::span<const std::uint8_t> buffer);
    static std::uint32_t Compute(std::uint32_t polynomial, std::uint32_t seed,
                                 std::span<const std::uint8_t> buffer);

protected:
    void Initialize() override { hash_ = seed_; }
    void HashCore(std::span<const std::uint8_t> block) override;
    std::vector<std::uint8_t> HashFinal() override;

private:
    using Table = std::array<std::uint32_t, 256>;
    // The default polynomial's table is built once per process and shared.
    static const Table& InitializeTable(std::uint32_t polynomial, Table& own);
    static std::uint32_t CalculateHash(const Table& table, std::uint32_t seed,
                                       std::span<const std::uint8_t> buffer);

    Table ownTable_{};
    const Table* table_;
    std::uint32_t hash_;
    std::uint32_t seed_;
};

}  // namespace kavrin::net::ftp
