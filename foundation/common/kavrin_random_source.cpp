/*
 * Keeps one Mersenne Twister behind a mutex and turns its raw outputs into uniform bounded
 * numbers. The bounded draws hold the lock for the whole draw, let Engine create the generator if
 * there is none, and leave the arithmetic to BelowLocked. After a Reseed that comes before the
 * first draw, the clock is not read for a seed.
 */
#include "foundation/common/kavrin_random_source.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <random>

namespace kavrin {

namespace {

struct Shared {
    std::mutex mutex;
    std::optional<std::mt19937> engine;

    // Callers hold the mutex.
    std::mt19937& Engine() {
        if (!engine) {
            const auto ticks = std::chrono::system_clock::now().time_since_epoch().count() ^
                               std::chrono::steady_clock::now().time_since_epoch().count();
            std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
            engine.emplace(seq);
        }
        return *engine;
    }
};

Shared& State() {
    static Shared shared;
    return shared;
}

std::uint64_t BelowLocked(std::mt19937& engine, std::uint64_t bound) {
    if (bound <= 1) return 0;
    if (bound <= (std::uint64_t{1} << 32)) {
        const std::uint64_t range = std::uint64_t{1} << 32;
        // The largest multiple of bound that fits: for 10 it is 4294967290, so the top six outputs
        // are redrawn, as a bare remainder would favour 0 .. 5.
        const std::uint64_t limit = range - range % bound;
        for (;;) {
            const std::uint64_t x = engine();
            if (x < limit) return x % bound;
        }
    }
    // This limit is inclusive, since 2^64 itself does not fit; limit + 1 is a multiple of bound.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % bound + 1) % bound;
    for (;;) {
        // A separate statement fixes which output becomes the high half.
        const std::uint64_t hi = engine();
        const std::uint64_t x = (hi << 32) | engine();
        if (x <= limit) return x % bound;
    }
}

}  // namespace

std::uint32_t KavrinRandomSource::Below(std::uint32_t bound) {
    Shared& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return static_cast<std::uint32_t>(BelowLocked(state.Engine(), bound));
}

std::uint64_t KavrinRandomSource::Below64(std::uint64_t bound) {
    Shared& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return BelowLocked(state.Engine(), bound);
}

void KavrinRandomSource::Reseed(int seed) {
    Shared& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.engine.emplace(static_cast<std::uint32_t>(seed));
}

}  // namespace kavrin
