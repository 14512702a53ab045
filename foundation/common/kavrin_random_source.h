#pragma once

#include <cstdint>

namespace kavrin {

// The one pseudo-random generator of the process (a 32-bit Mersenne Twister), created on first
// use and seeded from the clock. Every random helper draws from it, so Reseed makes all of them
// repeat the same sequence, which tests rely on. Draws are serialised: any thread may call.
//
// The bounded draws use rejection sampling on the generator's 32-bit outputs, so the same seed
// gives the same values with every compiler and standard library.
class KavrinRandomSource {
public:
    KavrinRandomSource() = delete;

    // Uniform in 0 .. bound - 1; 0 when bound <= 1.
    static std::uint32_t Below(std::uint32_t bound);
    // Uniform in 0 .. bound - 1 for spans wider than 32 bits; 0 when bound <= 1.
    static std::uint64_t Below64(std::uint64_t bound);

    // Replaces the generator by one seeded with `seed`.
    static void Reseed(int seed);
};

}  // namespace kavrin
