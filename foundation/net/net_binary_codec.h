#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/net/net_exceptions.h"

namespace kavrin::net {

// The bytes that open and close a binary frame.
inline constexpr std::uint8_t kFrameStart = 0xF7;
inline constexpr std::uint8_t kFrameEnd = 0xFD;

// Byte-level readers and writers of the binary form. Integers are big-endian; 2- and 1-byte
// fields are written from the value's low bits and read back unsigned. Texts are UTF-8 bytes.
// Every reader advances `position` and raises NetFormatException when fewer bytes remain than
// it needs (a negative count included).
struct NetBinaryCodec {
    using Bytes = std::vector<std::uint8_t>;

    static Bytes ReadBytes(std::span<const std::uint8_t> array, int& position, int count);
    // The bytes' text; ill-formed UTF-8 becomes U+FFFD.
    static std::string ReadFixedText(std::span<const std::uint8_t> array, int& position, int count);
    static std::uint8_t ReadByte(std::span<const std::uint8_t> array, int& position);
    // `n` bytes (at most 4), most significant first.
    static std::uint32_t ReadUnsigned(std::span<const std::uint8_t> array, int& position, int n);
    static std::int32_t ReadInt32(std::span<const std::uint8_t> array, int& position);
    static std::int32_t ReadInt16(std::span<const std::uint8_t> array, int& position);
    static std::int32_t ReadInt8(std::span<const std::uint8_t> array, int& position);
    // A length-prefixed text.
    static std::string ReadText(std::span<const std::uint8_t> array, int& position);

    static Bytes Int32ToBytes(std::int32_t value);
    static Bytes Int16ToBytes(std::int32_t value);
    static Bytes ByteToBytes(std::int32_t value);
    // The empty text as FF F7 F7 F7 F7; 1 to 254 bytes after a one-byte length; longer texts
    // after FF and a 4-byte length.
    static Bytes TextToBytes(std::string_view text);
    static void AppendText(Bytes& out, std::string_view text);

    // Raises the read-beyond error unless `count` bytes remain at `position`.
    static void Need(std::span<const std::uint8_t> array, int position, int count);
};

// A frame assembled from pieces, or, on the receiving side of a byte stream, the chunks that
// have arrived, from which TakeFrame cuts complete frames.
class NetByteBuffer {
public:
    using Bytes = std::vector<std::uint8_t>;
    // The largest frame a stream may carry.
    static constexpr std::int64_t kMaxFrame = 100 * 1024;

    int Count() const { return static_cast<int>(chunks_.size()); }
    const Bytes& operator[](int index) const { return chunks_.at(static_cast<std::size_t>(index)); }
    void Add(Bytes chunk);
    void Add(std::span<const std::uint8_t> chunk) { Add(Bytes(chunk.begin(), chunk.end())); }
    void RemoveAt(int index);
    void Clear();
    // Bytes held in all chunks.
    std::size_t Size() const { return size_; }

    void AppendByte(std::int32_t value);
    void AppendInt16(std::int32_t value);
    void AppendInt32(std::int32_t value);
    // The text's bytes, no length.
    void AppendFixedText(std::string_view text);
    // The length-prefixed text.
    void AppendText(std::string_view text);
    Bytes ToArray() const;

    // The first complete frame, removed from the buffer; nothing while the frame is still
    // incomplete (even its length may still be on its way), the buffer then unchanged. Bytes
    // after the frame stay for the next call. Raises NetFormatException for data that does not
    // start with F7, a negative or too large length, and a frame not ending in FD (that frame
    // has left the buffer by then).
    std::optional<Bytes> TakeFrame();

private:
    void CopyPrefix(std::uint8_t* out, std::size_t count) const;

    std::vector<Bytes> chunks_;
    std::size_t size_ = 0;
};

}  // namespace kavrin::net
