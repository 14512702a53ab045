/*
 * Handles UTF-8 text in units of code points. The readers walk from the start, calling DecodeAt
 * and moving on by the length it reports, so finding an index takes time proportional to the bytes
 * before it. ByteOffset turns an index into a byte position for At, Substring and Left, and Append
 * is the one encoder behind Encode, Sanitize and the padding functions.
 */
#include "foundation/common/utf8.h"

#include <algorithm>

#include "platform/base/utf8_decode.h"

namespace kavrin::utf8 {

char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t* length) {
    return platform::DecodeUtf8At(text, at, length);
}

void Append(std::string& out, char32_t cp) {
    // Replacing unencodable values first means the branches below need at most four bytes.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+4E2D, for example, gives E4 (0xE0 | 0x04), B8 (0x80 | 0x38) and AD (0x80 | 0x2D).
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    for (std::size_t at = 0, len = 0; at < text.size(); at += len) out.push_back(DecodeAt(text, at, &len));
    return out;
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) Append(out, cp);
    return out;
}

std::string Sanitize(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    // The text can grow here: one ill-formed byte becomes the three bytes of U+FFFD.
    return Encode(Decode(text));
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0, len = 0; at < text.size(); at += len) {
        DecodeAt(text, at, &len);
        ++count;
    }
    return count;
}

std::size_t ByteOffset(std::string_view text, std::size_t index) {
    std::size_t at = 0;
    // Stops at the end of the text even when index is not used up, which gives text.size() for an
    // index too large.
    for (std::size_t len = 0; index > 0 && at < text.size(); --index, at += len) DecodeAt(text, at, &len);
    return at;
}

std::size_t IndexOfByte(std::string_view text, std::size_t byteOffset) {
    std::size_t index = 0;
    for (std::size_t at = 0, len = 0; at < text.size(); at += len, ++index) {
        DecodeAt(text, at, &len);
        // Offsets inside a character belong to it: in "a中", offsets 1 to 3 give index 1, and
        // offset 4 gives 2.
        if (byteOffset < at + len) return index;
    }
    return index;
}

char32_t At(std::string_view text, std::size_t index) {
    const std::size_t at = ByteOffset(text, index);
    // This test must come before DecodeAt, which needs an offset inside the text.
    if (at >= text.size()) return kReplacementChar;
    return DecodeAt(text, at);
}

std::string Substring(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t from = ByteOffset(text, start);
    // ByteOffset never exceeds text.size(), so substr cannot throw.
    const std::string_view rest = text.substr(from);
    if (count == std::string::npos) return std::string(rest);
    return std::string(rest.substr(0, ByteOffset(rest, count)));
}

std::string Left(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, ByteOffset(text, count)));
}

std::string_view TruncateBytes(std::string_view text, std::size_t maxBytes) {
    std::size_t at = 0;
    for (std::size_t len = 0; at < text.size(); at += len) {
        DecodeAt(text, at, &len);
        // Leaves before the loop adds len, so at stays where the character that does not fit
        // begins: "中中" with maxBytes 4 keeps 3 bytes.
        if (at + len > maxBytes) break;
    }
    return text.substr(0, std::min(at, text.size()));
}

std::string PadLeft(std::string_view text, std::size_t width, char32_t fill) {
    const std::size_t length = Length(text);
    if (length >= width) return std::string(text);
    std::string out;
    for (std::size_t i = length; i < width; ++i) Append(out, fill);
    out.append(text);
    return out;
}

std::string PadRight(std::string_view text, std::size_t width, char32_t fill) {
    std::string out(text);
    // The width counts code points, not bytes or display columns.
    for (std::size_t i = Length(text); i < width; ++i) Append(out, fill);
    return out;
}

}  // namespace kavrin::utf8
