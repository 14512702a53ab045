#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/tablefile/kavrin_data_registry.h"

namespace kavrin::data {

// Little-endian readers and writers over byte arrays. Every read takes the read position by
// reference and advances it; a read that needs more bytes than remain fails.
struct KavrinDataUtil {
    static Bytes ReadBytes(std::span<const std::uint8_t> buffer, int& position, int count);
    // `count` bytes decoded with the library's encoding.
    static std::string ReadText(std::span<const std::uint8_t> buffer, int& position, int count);
    // `count` bytes, of which those before the first byte equal to the low byte of `stop` are
    // decoded; the position advances by `count` in any case.
    static std::string ReadTextUntil(std::span<const std::uint8_t> buffer, int& position, int count,
                                     char16_t stop);
    static std::uint8_t ReadByte(std::span<const std::uint8_t> buffer, int& position);
    static char16_t ReadChar(std::span<const std::uint8_t> buffer, int& position);
    // `count` bytes (at most 4), least significant first.
    static std::int32_t ReadUInt(std::span<const std::uint8_t> buffer, int& position, int count);
    static std::int32_t ReadInt8(std::span<const std::uint8_t> buffer, int& position);
    static std::int32_t ReadInt16(std::span<const std::uint8_t> buffer, int& position);
    static std::int32_t ReadInt32(std::span<const std::uint8_t> buffer, int& position);

    static Bytes Int32Bytes(std::int32_t value);
    static Bytes Int16Bytes(std::int32_t value);
    static Bytes ByteBytes(std::uint8_t value);
    static Bytes TextBytes(std::string_view text);
    // The encoded text in exactly `width` bytes: cut on a character boundary, filled with the
    // low byte of `pad`.
    static Bytes FixedTextBytes(std::string_view text, int width, char16_t pad = u' ');

    // Fails with the read-beyond message unless `count` bytes remain at `position`.
    static void Need(std::span<const std::uint8_t> buffer, int position, int count);
};

// Builds a byte sequence piece by piece.
class KavrinDataListA {
public:
    void AddBytes(std::span<const std::uint8_t> bytes);
    void AddFilled(std::uint8_t value, int count);
    void AddByte(std::uint8_t value);
    void AddByte(int value) { AddByte(static_cast<std::uint8_t>(value & 0xFF)); }
    void AddChar(char16_t value) { AddByte(static_cast<std::uint8_t>(value & 0xFF)); }
    void AddInt32(std::int32_t value);
    void AddInt16(std::int32_t value);
    void AddText(std::string_view text);
    void AddText(std::string_view text, int width, char16_t pad = u' ');
    Bytes ToArray() const;

private:
    std::vector<Bytes> pieces_;
};

}  // namespace kavrin::data
