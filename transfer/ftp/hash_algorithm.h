#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kavrin::net::ftp {

// Block hashing in three steps, the shape the integrity checks of transfers share: start,
// feed any number of blocks, finish. After a hash is finished the object starts over.
class HashAlgorithm {
public:
    virtual ~HashAlgorithm() = default;

    // The hash of the whole buffer (starts over first).
    std::vector<std::uint8_t> ComputeHash(std::span<const std::uint8_t> buffer);
    // Feeds one block.
    void TransformBlock(std::span<const std::uint8_t> block) { HashCore(block); }
    // Feeds the last block (may be empty) and returns the hash; then starts over.
    std::vector<std::uint8_t> TransformFinalBlock(std::span<const std::uint8_t> block = {});
    // Size of the hash in bits.
    virtual int HashSize() const = 0;

protected:
    virtual void Initialize() = 0;
    virtual void HashCore(std::span<const std::uint8_t> block) = 0;
    virtual std::vector<std::uint8_t> HashFinal() = 0;
};

}  // namespace kavrin::net::ftp
