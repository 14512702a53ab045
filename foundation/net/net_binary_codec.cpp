/*
 * Converts numbers and texts to and from a big-endian byte format, and collects incoming chunks
 * until a whole frame can be taken out. The readers share a position that each moves past what it
 * consumed, so fields must be read in the order they were written, and Need checks the bounds
 * before bytes are touched. On the buffer side the Append methods encode through the codec and end
 * in Add, which keeps size_ equal to the bytes in chunks_; TakeFrame depends on that total.
 */
#include "foundation/net/net_binary_codec.h"

#include <algorithm>
#include <cstring>

#include "foundation/common/utf8.h"
#include "foundation/net/net_binary_texts.h"

namespace kavrin::net {

namespace {

// As a first byte this announces four more bytes, so a one-byte length can be 254 at most.
constexpr std::uint8_t kLongText = 0xFF;
// Four of these after kLongText mean an empty text. Read as a signed length they would be
// negative, so they cannot clash with a length the reader accepts.
constexpr std::uint8_t kEmptyFill = 0xF7;

}  // namespace

void NetBinaryCodec::Need(std::span<const std::uint8_t> array, int position, int count) {
    // Subtracting from the size avoids the overflow that position + count could cause. With 10
    // bytes, position 8 and count 3, only 2 remain and it throws; position 10 with count 0 passes.
    if (position < 0 || count < 0 || static_cast<std::size_t>(position) > array.size() ||
        array.size() - static_cast<std::size_t>(position) < static_cast<std::size_t>(count)) {
        std::string message(binary_texts::kReadBeyond1);
        message += std::to_string(position);
        message += binary_texts::kReadBeyond2;
        message += std::to_string(count);
        throw NetFormatException(message);
    }
}

NetBinaryCodec::Bytes NetBinaryCodec::ReadBytes(std::span<const std::uint8_t> array, int& position,
                                                int count) {
    Need(array, position, count);
    auto first = array.begin() + position;
    position += count;
    return Bytes(first, first + count);
}

// The count is in bytes. Ill-formed bytes are replaced, so the result can be longer than count,
// while position still moves by count.
std::string NetBinaryCodec::ReadFixedText(std::span<const std::uint8_t> array, int& position, int count) {
    Need(array, position, count);
    std::string_view text(reinterpret_cast<const char*>(array.data()) + position,
                          static_cast<std::size_t>(count));
    position += count;
    return utf8::IsValid(text) ? std::string(text) : utf8::Sanitize(text);
}

std::uint8_t NetBinaryCodec::ReadByte(std::span<const std::uint8_t> array, int& position) {
    Need(array, position, 1);
    return array[static_cast<std::size_t>(position++)];
}

std::uint32_t NetBinaryCodec::ReadUnsigned(std::span<const std::uint8_t> array, int& position, int n) {
    // More than four bytes would not fit the result, and 0 or less reads nothing and gives 0. The
    // first byte is the highest: 01 02 gives 258.
    n = std::clamp(n, 0, 4);
    Need(array, position, n);
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) value = value << 8 | array[static_cast<std::size_t>(position + i)];
    position += n;
    return value;
}

std::int32_t NetBinaryCodec::ReadInt32(std::span<const std::uint8_t> array, int& position) {
    return static_cast<std::int32_t>(ReadUnsigned(array, position, 4));
}

// Two bytes are not sign-extended: FF FF reads as 65535. ReadInt8 likewise gives 0 to 255.
std::int32_t NetBinaryCodec::ReadInt16(std::span<const std::uint8_t> array, int& position) {
    return static_cast<std::int32_t>(ReadUnsigned(array, position, 2));
}

std::int32_t NetBinaryCodec::ReadInt8(std::span<const std::uint8_t> array, int& position) {
    return static_cast<std::int32_t>(ReadUnsigned(array, position, 1));
}

std::string NetBinaryCodec::ReadText(std::span<const std::uint8_t> array, int& position) {
    const std::uint8_t first = ReadByte(array, position);
    if (first != kLongText) return ReadFixedText(array, position, first);
    Need(array, position, 4);
    // Looks at the four bytes without moving position, so that ReadInt32 can read the same bytes
    // as a length if they are not the empty marker. A negative length is then rejected by Need.
    const std::uint8_t* next = array.data() + position;
    if (next[0] == kEmptyFill && next[1] == kEmptyFill && next[2] == kEmptyFill && next[3] == kEmptyFill) {
        position += 4;
        return {};
    }
    const std::int32_t length = ReadInt32(array, position);
    return ReadFixedText(array, position, length);
}

NetBinaryCodec::Bytes NetBinaryCodec::Int32ToBytes(std::int32_t value) {
    // Going through unsigned keeps the bit pattern of negative values, so -1 becomes four FF
    // bytes.
    const auto v = static_cast<std::uint32_t>(value);
    return Bytes{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

NetBinaryCodec::Bytes NetBinaryCodec::Int16ToBytes(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return Bytes{static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

NetBinaryCodec::Bytes NetBinaryCodec::ByteToBytes(std::int32_t value) {
    return Bytes{static_cast<std::uint8_t>(static_cast<std::uint32_t>(value))};
}

void NetBinaryCodec::AppendText(Bytes& out, std::string_view text) {
    const std::size_t n = text.size();
    // An empty text takes five bytes instead of a single zero length, though ReadText accepts
    // both.
    if (n == 0) {
        out.insert(out.end(), {kLongText, kEmptyFill, kEmptyFill, kEmptyFill, kEmptyFill});
        return;
    }
    // 255 is already taken by kLongText, so a text of 255 bytes is written as FF, then 00 00 00
    // FF, then its bytes.
    if (n < 255) {
        out.push_back(static_cast<std::uint8_t>(n));
    } else {
        out.push_back(kLongText);
        const Bytes length = Int32ToBytes(static_cast<std::int32_t>(n));
        out.insert(out.end(), length.begin(), length.end());
    }
    out.insert(out.end(), text.begin(), text.end());
}

NetBinaryCodec::Bytes NetBinaryCodec::TextToBytes(std::string_view text) {
    Bytes out;
    AppendText(out, text);
    return out;
}

void NetByteBuffer::Add(Bytes chunk) {
    // The size must be read before the chunk is moved from.
    size_ += chunk.size();
    chunks_.push_back(std::move(chunk));
}

void NetByteBuffer::RemoveAt(int index) {
    // at() throws on a bad index before size_ or chunks_ changes; a negative index becomes a huge
    // one and throws too.
    size_ -= chunks_.at(static_cast<std::size_t>(index)).size();
    chunks_.erase(chunks_.begin() + index);
}

void NetByteBuffer::Clear() {
    chunks_.clear();
    size_ = 0;
}

void NetByteBuffer::AppendByte(std::int32_t value) {
    Add(NetBinaryCodec::ByteToBytes(value));
}
void NetByteBuffer::AppendInt16(std::int32_t value) {
    Add(NetBinaryCodec::Int16ToBytes(value));
}
void NetByteBuffer::AppendInt32(std::int32_t value) {
    Add(NetBinaryCodec::Int32ToBytes(value));
}
// No length is written, so the reader must know the byte count to pass to ReadFixedText.
void NetByteBuffer::AppendFixedText(std::string_view text) {
    Add(Bytes(text.begin(), text.end()));
}
void NetByteBuffer::AppendText(std::string_view text) {
    Add(NetBinaryCodec::TextToBytes(text));
}

NetByteBuffer::Bytes NetByteBuffer::ToArray() const {
    Bytes out;
    out.reserve(size_);
    for (const Bytes& chunk : chunks_) out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

void NetByteBuffer::CopyPrefix(std::uint8_t* out, std::size_t count) const {
    for (const Bytes& chunk : chunks_) {
        if (count == 0) return;
        const std::size_t take = std::min(count, chunk.size());
        std::memcpy(out, chunk.data(), take);
        out += take;
        count -= take;
    }
}

// Gives nullopt while the frame is incomplete and leaves the chunks in place for the next call. A
// frame is the start byte, four length bytes, the payload and the end byte.
std::optional<NetByteBuffer::Bytes> NetByteBuffer::TakeFrame() {
    if (size_ == 0) return std::nullopt;
    std::uint8_t head[5] = {};
    const std::size_t known = std::min<std::size_t>(size_, sizeof head);
    CopyPrefix(head, known);
    // The start byte is tested as soon as one byte is there, so a wrong start fails without
    // waiting for a length. The buffer is left as it was.
    if (head[0] != kFrameStart) throw NetFormatException(std::string(binary_texts::kBufferStart));
    // The length may arrive split over chunks, or not at all yet: wait for it.
    if (known < sizeof head) return std::nullopt;
    const auto length = static_cast<std::int32_t>(static_cast<std::uint32_t>(head[1]) << 24 |
                                                  static_cast<std::uint32_t>(head[2]) << 16 |
                                                  static_cast<std::uint32_t>(head[3]) << 8 | head[4]);
    // The 6 covers start, length and end, so a payload of 10 makes a frame of 16. The sum is
    // 64-bit because a length near the 32-bit maximum would overflow.
    const std::int64_t frameSize = static_cast<std::int64_t>(length) + 6;
    if (length < 0 || frameSize > kMaxFrame)
        throw NetFormatException(std::string(binary_texts::kBufferFrameLength));
    if (static_cast<std::int64_t>(size_) < frameSize) return std::nullopt;

    Bytes all = ToArray();
    Bytes frame(all.begin(), all.begin() + frameSize);
    Clear();
    // Bytes after the frame go back as one chunk for the next call. Clear must come first, since
    // Add increases size_.
    if (static_cast<std::int64_t>(all.size()) > frameSize) Add(Bytes(all.begin() + frameSize, all.end()));
    // By now the frame has left the buffer, so a wrong end byte drops that frame but keeps what
    // followed it.
    if (frame.back() != kFrameEnd) throw NetFormatException(std::string(binary_texts::kBufferEnd));
    return frame;
}

}  // namespace kavrin::net
