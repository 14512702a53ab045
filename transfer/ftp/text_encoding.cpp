#include "transfer/ftp/text_encoding.h"

#include "foundation/common/utf8.h"

namespace kavrin::net::ftp {
namespace {

// Length of the well-formed UTF-8 sequence at data[i], or 0 when it is ill-formed (overlong
// forms, surrogates and values above U+10FFFF included): the decoder's verdict, which spans a
// literal U+FFFD over its three bytes and an ill-formed byte over one.
std::size_t Utf8SequenceLength(const std::uint8_t* data, std::size_t size, std::size_t i) {
    std::size_t length = 0;
    const char32_t cp =
        utf8::DecodeAt(std::string_view(reinterpret_cast<const char*>(data), size), i, &length);
    return cp == utf8::kReplacementChar && length == 1 ? 0 : length;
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
