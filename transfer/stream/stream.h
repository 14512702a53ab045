#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::net::stream {

using Bytes = std::vector<std::uint8_t>;

// A bidirectional byte stream: a socket, a TLS session over another stream, a deflate layer.
// Read blocks until at least one byte is there (or the stream ends); Write sends every byte.
class Stream {
public:
    virtual ~Stream() = default;
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Reads up to buffer.size() bytes; returns 0 only at the end of the stream.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    // Writes all bytes or throws.
    virtual void Write(std::span<const std::uint8_t> data) = 0;
    // True when a Read would return data without waiting.
    virtual bool DataAvailable() = 0;
    // Waits until a Read would not block (data or the end of the stream); false on time-out.
    // The default polls DataAvailable, which suits streams without a descriptor to wait on.
    virtual bool WaitReadable(std::chrono::milliseconds timeout);
    // The time a Read waits for data before it fails; zero means no limit.
    virtual std::chrono::milliseconds ReadTimeout() const { return std::chrono::milliseconds(0); }
    virtual void Flush() {}

    void Write(std::string_view text);
};

// Reads exactly buffer.size() bytes; throws kavrin::IOException when the stream ends first.
void ReadExactly(Stream& stream, std::span<std::uint8_t> buffer);

// Reads until the end of the stream.
Bytes ReadToEnd(Stream& stream);

// A stream over a byte buffer in memory: writes append, reads consume from the front.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(Bytes contents) : data_(std::move(contents)) {}

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;
    bool DataAvailable() override { return position_ < data_.size(); }
    bool WaitReadable(std::chrono::milliseconds) override { return true; }
    using Stream::Write;

    // Everything written, including what has been read already.
    const Bytes& Contents() const { return data_; }
    std::string Text() const { return std::string(data_.begin(), data_.end()); }
    std::size_t Position() const { return position_; }
    void Rewind() { position_ = 0; }

private:
    Bytes data_;
    std::size_t position_ = 0;
};

}  // namespace kavrin::net::stream
