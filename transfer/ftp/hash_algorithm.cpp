/*
 * Runs the virtual steps of a hash in a fixed order and starts over after each result, so one
 * object can compute several hashes in turn.
 */
#include "transfer/ftp/hash_algorithm.h"

namespace kavrin::net::ftp {

std::vector<std::uint8_t> HashAlgorithm::ComputeHash(std::span<const std::uint8_t> buffer) {
    // Blocks fed earlier through TransformBlock must not count towards this hash.
    Initialize();
    return TransformFinalBlock(buffer);
}

std::vector<std::uint8_t> HashAlgorithm::TransformFinalBlock(std::span<const std::uint8_t> block) {
    HashCore(block);
    std::vector<std::uint8_t> hash = HashFinal();
    Initialize();
    return hash;
}

}  // namespace kavrin::net::ftp
