#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct UConverter;

namespace kavrin::net::detail {

// Bytes of a named encoding turned into UTF-8 through ICU's converters, stopping at the first
// byte sequence the encoding does not define or that stands for half a surrogate pair alone. A
// document is read whole or refused: a stand-in character where bytes could not be read would be
// a silent misread.
class StrictDecoder {
public:
    // None when ICU knows no encoding of that name.
    static std::optional<StrictDecoder> Open(std::string_view name);

    // ICU's own name of the encoding, the same for all its aliases ("UTF-16LE"; GB2312 is
    // "ibm-1383_P110-1999").
    std::string_view CanonicalName() const;

    struct Result {
        std::string text;                      // empty when invalidAt is set
        std::optional<std::size_t> invalidAt;  // offset of the first byte that could not be read
    };
    // Reads the bytes twice through a window of UTF-16 units: once to measure the text, once to
    // write it, so that the text is made at its size and nothing else grows with it.
    Result ToUtf8(std::span<const std::uint8_t> bytes);

    // The UTF-16 units of the window (for tests: what straddles its edge).
    static constexpr std::size_t kWindowUnits = 16 * 1024;

private:
    struct Closer {
        void operator()(UConverter* converter) const;
    };
    explicit StrictDecoder(UConverter* converter) : converter_(converter) {}
    // The offset of the bytes that made the UTF-16 unit at index `unit` (0 should ICU not tell).
    std::size_t SourceOffset(std::span<const std::uint8_t> bytes, std::size_t unit);

    std::unique_ptr<UConverter, Closer> converter_;
};

}  // namespace kavrin::net::detail
