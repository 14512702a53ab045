#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::net::ftp {

// The encoding of command lines and reply text on the control connection. Text inside the
// program is UTF-8; this turns it into the bytes a server expects and back.
class TextEncoding {
public:
    enum class Kind { Utf8, Ascii };

    // UTF-8, the default of a session.
    TextEncoding() = default;
    static TextEncoding Utf8() { return TextEncoding(Kind::Utf8); }
    // 7-bit ASCII: every other character becomes '?'.
    static TextEncoding Ascii() { return TextEncoding(Kind::Ascii); }

    Kind GetKind() const { return kind_; }
    std::string_view Name() const;

    // Text to bytes. Ill-formed UTF-8 in the text is replaced (U+FFFD, or '?' for ASCII), so
    // the bytes are always well-formed in this encoding.
    std::vector<std::uint8_t> GetBytes(std::string_view text) const;
    // Bytes to text, with the same replacement of what this encoding cannot read.
    std::string GetString(const std::uint8_t* data, std::size_t size) const;
    std::string GetString(const std::vector<std::uint8_t>& bytes) const {
        return GetString(bytes.data(), bytes.size());
    }

    bool operator==(const TextEncoding&) const = default;

private:
    explicit TextEncoding(Kind kind) : kind_(kind) {}
    Kind kind_ = Kind::Utf8;
};

}  // namespace kavrin::net::ftp
