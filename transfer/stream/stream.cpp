/*
 * Builds waiting, exact reading and reading to the end on the virtual DataAvailable and Read, and
 * implements the stream held in memory.
 */
#include "transfer/stream/stream.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "foundation/common/errors.h"

namespace kavrin::net::stream {

bool Stream::WaitReadable(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Data is looked for before the clock, so a zero timeout still checks once.
    while (!DataAvailable()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void Stream::Write(std::string_view text) {
    Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void ReadExactly(Stream& stream, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // A Read may return less than asked: after 3 of 10 bytes, the next one gets the remaining
        // 7 as its buffer.
        const std::size_t n = stream.Read(buffer.subspan(done));
        if (n == 0) {
            throw kavrin::IOException("the stream ended after " + std::to_string(done) + " of " +
                                      std::to_string(buffer.size()) + " bytes");
        }
        done += n;
    }
}

Bytes ReadToEnd(Stream& stream) {
    Bytes all;
    std::uint8_t block[8192];
    while (const std::size_t n = stream.Read(block)) all.insert(all.end(), block, block + n);
    return all;
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    // position_ never passes the size, because each read is capped here; the subtraction therefore
    // cannot wrap.
    const std::size_t n = std::min(buffer.size(), data_.size() - position_);
    if (n > 0) std::memcpy(buffer.data(), data_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::Write(std::span<const std::uint8_t> data) {
    data_.insert(data_.end(), data.begin(), data.end());
}

}  // namespace kavrin::net::stream
