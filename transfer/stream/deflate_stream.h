#pragma once

#include <memory>

#include "transfer/stream/stream.h"

struct z_stream_s;

namespace kavrin::net::stream {

// Raw deflate data (RFC 1951), or the same inside the zlib wrapper (RFC 1950: header and
// Adler-32 trailer, checked when reading).
enum class DeflateFormat { Raw, Zlib };

// Compresses what is written to it into the inner stream, which stays open when this one goes.
// Finish writes the last block; the destructor does not, so a stream dropped unfinished leaves
// incomplete data behind on purpose (a failed transfer must not look complete).
class DeflateStream : public Stream {
public:
    explicit DeflateStream(std::shared_ptr<Stream> inner, DeflateFormat format = DeflateFormat::Raw,
                           int level = -1 /* zlib's default */);
    ~DeflateStream() override;

    std::size_t Read(std::span<std::uint8_t> buffer) override;  // throws: write-only
    void Write(std::span<const std::uint8_t> data) override;
    using Stream::Write;
    bool DataAvailable() override { return false; }
    // Pushes everything written so far to the inner stream (a deflate sync point).
    void Flush() override;
    // Ends the compressed data; nothing can be written after it. A second call does nothing.
    void Finish();
    // Bytes handed to the inner stream so far.
    std::uint64_t CompressedBytes() const { return compressedBytes_; }

private:
    void Run(int flush, std::span<const std::uint8_t> data);

    std::shared_ptr<Stream> inner_;
    std::unique_ptr<z_stream_s> zlib_;
    std::uint64_t compressedBytes_ = 0;
    bool finished_ = false;
};

// Decompresses the inner stream as it is read; Read returns 0 once the compressed data has
// ended (bytes after its end are left unread in this object's buffer). Throws
// CompressionException for corrupt data or data that stops before its last block.
class InflateStream : public Stream {
public:
    explicit InflateStream(std::shared_ptr<Stream> inner, DeflateFormat format = DeflateFormat::Raw);
    ~InflateStream() override;

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;  // throws: read-only
    using Stream::Write;
    bool DataAvailable() override;
    std::chrono::milliseconds ReadTimeout() const override { return inner_->ReadTimeout(); }
    bool Finished() const { return finished_; }

private:
    std::shared_ptr<Stream> inner_;
    std::unique_ptr<z_stream_s> zlib_;
    Bytes input_;
    bool finished_ = false;
};

}  // namespace kavrin::net::stream
