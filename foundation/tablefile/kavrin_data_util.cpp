/*
 * Turns byte arrays into numbers and texts and back, lowest byte first. Reads pass through Need
 * before the caller's position moves, so a refused read leaves the position where it was. Texts
 * use whichever encoding the process-wide registry holds at the time of the call, so a table has
 * to be read under the encoding it was written with. KavrinDataListA keeps already encoded pieces
 * in call order and joins them on request.
 */
#include "foundation/tablefile/kavrin_data_util.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/tablefile/texts.h"

namespace kavrin::data {

void KavrinDataUtil::Need(std::span<const std::uint8_t> buffer, int position, int count) {
    // The position is compared with the size first because the subtraction is unsigned and would
    // wrap. Comparing what remains with the count, instead of adding position and count, also
    // rules out int overflow. With 10 bytes, position 8 and count 3 fail, while position 10 and
    // count 0 pass.
    if (position < 0 || count < 0 || static_cast<std::size_t>(position) > buffer.size() ||
        buffer.size() - static_cast<std::size_t>(position) < static_cast<std::size_t>(count)) {
        throw std::runtime_error(std::string(texts::kReadBeyond1) + std::to_string(position) +
                                 texts::kReadBeyond2 + std::to_string(count));
    }
}

Bytes KavrinDataUtil::ReadBytes(std::span<const std::uint8_t> buffer, int& position, int count) {
    Need(buffer, position, count);
    auto first = buffer.begin() + position;
    position += count;
    return Bytes(first, first + count);
}

std::string KavrinDataUtil::ReadText(std::span<const std::uint8_t> buffer, int& position, int count) {
    Need(buffer, position, count);
    std::string text = KavrinDataRegistry::Instance().Encoding().Decode(buffer.subspan(position, count));
    position += count;
    return text;
}

std::string KavrinDataUtil::ReadTextUntil(std::span<const std::uint8_t> buffer, int& position, int count,
                                          char16_t stop) {
    Need(buffer, position, count);
    auto piece = buffer.subspan(position, count);
    // The search runs on the raw bytes before decoding. When the stop byte is absent, find returns
    // the end and the whole piece is decoded.
    auto end = std::find(piece.begin(), piece.end(), static_cast<std::uint8_t>(stop & 0xFF));
    position += count;
    return KavrinDataRegistry::Instance().Encoding().Decode(piece.first(end - piece.begin()));
}

std::uint8_t KavrinDataUtil::ReadByte(std::span<const std::uint8_t> buffer, int& position) {
    Need(buffer, position, 1);
    return buffer[position++];
}

char16_t KavrinDataUtil::ReadChar(std::span<const std::uint8_t> buffer, int& position) {
    return static_cast<char16_t>(ReadByte(buffer, position));
}

std::int32_t KavrinDataUtil::ReadUInt(std::span<const std::uint8_t> buffer, int& position, int count) {
    // Clamping comes before both the check and the advance: a count of 6 reads and skips 4 bytes,
    // a negative one reads nothing and gives 0. It also keeps the shift below 32 bits.
    count = std::clamp(count, 0, 4);
    Need(buffer, position, count);
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(buffer[position + i]) << (8 * i);
    position += count;
    // Only four-byte values can come out negative: FF FF gives 65535, but FF FF FF FF gives -1.
    return static_cast<std::int32_t>(value);
}

std::int32_t KavrinDataUtil::ReadInt8(std::span<const std::uint8_t> buffer, int& position) {
    return ReadUInt(buffer, position, 1);
}
std::int32_t KavrinDataUtil::ReadInt16(std::span<const std::uint8_t> buffer, int& position) {
    return ReadUInt(buffer, position, 2);
}
std::int32_t KavrinDataUtil::ReadInt32(std::span<const std::uint8_t> buffer, int& position) {
    return ReadUInt(buffer, position, 4);
}

Bytes KavrinDataUtil::Int32Bytes(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    return Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

Bytes KavrinDataUtil::Int16Bytes(std::int32_t value) {
    // Only the low 16 bits are written, so 65537 becomes 01 00.
    auto v = static_cast<std::uint32_t>(value);
    return Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

Bytes KavrinDataUtil::ByteBytes(std::uint8_t value) {
    return Bytes{value};
}

Bytes KavrinDataUtil::TextBytes(std::string_view text) {
    return KavrinDataRegistry::Instance().Encoding().Encode(text);
}

Bytes KavrinDataUtil::FixedTextBytes(std::string_view text, int width, char16_t pad) {
    Bytes out;
    // A negative width becomes 0 before the cast, which would otherwise turn it into a huge size.
    KavrinDataRegistry::Instance().Encoding().EncodeFixedTo(
        text, static_cast<std::size_t>(std::max(width, 0)), static_cast<std::uint8_t>(pad & 0xFF), out);
    return out;
}

void KavrinDataListA::AddBytes(std::span<const std::uint8_t> bytes) {
    pieces_.emplace_back(bytes.begin(), bytes.end());
}

void KavrinDataListA::AddFilled(std::uint8_t value, int count) {
    // A negative count adds an empty piece, which leaves the joined result unchanged.
    pieces_.emplace_back(static_cast<std::size_t>(std::max(count, 0)), value);
}

void KavrinDataListA::AddByte(std::uint8_t value) {
    pieces_.push_back(Bytes{value});
}

void KavrinDataListA::AddInt32(std::int32_t value) {
    pieces_.push_back(KavrinDataUtil::Int32Bytes(value));
}

void KavrinDataListA::AddInt16(std::int32_t value) {
    pieces_.push_back(KavrinDataUtil::Int16Bytes(value));
}

void KavrinDataListA::AddText(std::string_view text) {
    pieces_.push_back(KavrinDataUtil::TextBytes(text));
}

void KavrinDataListA::AddText(std::string_view text, int width, char16_t pad) {
    pieces_.push_back(KavrinDataUtil::FixedTextBytes(text, width, pad));
}

Bytes KavrinDataListA::ToArray() const {
    Bytes out;
    // The pieces stay in place, so more can be added afterwards and the array built again.
    for (const Bytes& piece : pieces_) out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

}  // namespace kavrin::data
