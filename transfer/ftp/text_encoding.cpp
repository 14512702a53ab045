#include "transfer/ftp/text_encoding.h"

namespace kavrin::net::ftp {
namespace {

// Length of the well-formed UTF-8 sequence at data[i], or 0 when it is ill-formed
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8SequenceLength(const std::uint8_t* data, std::size_t size, std::size_t i) {
    const std::uint8_t b0 = data[i];
    if (b0 < 0x80) return 1;
    std::size_t length;
    std::uint8_t lo = 0x80;
    std::uint8_t hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (size - i < length) return 0;
    if (data[i + 1] < lo || data[i + 1] > hi) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (data[i + k] < 0x80 || data[i + k] > 0xBF) return 0;
    }
    return length;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";

template <typename Out>
void Transcode(const std::uint8_t* data, std::size_t size, TextEncoding::Kind kind, Out& out) {
    std::size_t i = 0;
    while (i < size) {
        const std::size_t length = Utf8SequenceLength(data, size, i);
        if (length == 1) {
            out.push_back(static_cast<typename Out::value_type>(data[i]));
            ++i;
            continue;
        }
        if (kind == TextEncoding::Kind::Ascii) {
            out.push_back(static_cast<typename Out::value_type>('?'));
        } else if (length == 0) {
            for (const char c : std::string_view(kReplacement)) {
                out.push_back(static_cast<typename Out::value_type>(c));
            }
        } else {
            for (std::size_t k = 0; k < length; ++k) {
                out.push_back(static_cast<typename Out::value_type>(data[i + k]));
            }
        }
        i += length == 0 ? 1 : length;
    }
}

}  // namespace

std::string_view TextEncoding::Name() const {
    return kind_ == Kind::Ascii ? "us-ascii" : "utf-8";
}

std::vector<std::uint8_t> TextEncoding::GetBytes(std::string_view text) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    Transcode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), kind_, bytes);
    return bytes;
}

std::string TextEncoding::GetString(const std::uint8_t* data, std::size_t size) const {
    std::string text;
    text.reserve(size);
    Transcode(data, size, kind_, text);
    return text;
}

}  // namespace kavrin::net::ftp
