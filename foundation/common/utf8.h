#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Code-point helpers for UTF-8 text held in std::string.
//
// Wherever the program counts, pads, cuts or indexes "characters" it means Unicode code points;
// these helpers do that without ever splitting a multi-byte sequence. They never fail on bad
// input: a byte that does not start a well-formed sequence (stray continuation byte, overlong
// form, surrogate, value above U+10FFFF, sequence cut short) counts as one code point and decodes
// to U+FFFD, so counts and indexes stay consistent with Sanitize().
namespace kavrin::utf8 {

inline constexpr char32_t kReplacementChar = U'\uFFFD';
// The UTF-8 byte-order mark, with which the program's text files may begin.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Decodes the code point that starts at byte offset `at` (which must be < text.size()).
// Stores the number of bytes it spans (1 to 4) in *length when length is not null.
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t* length = nullptr);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);

// Whole-text conversions.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);

// How the checks below go through the text: byte by byte, or in blocks of 16 or 32 bytes where
// the processor can; Best picks the widest the processor offers. All give the same answer.
enum class CheckPath { Best, Scalar, Blocks16, Blocks32 };
// The paths this processor can take (for tests).
std::vector<CheckPath> SupportedCheckPaths();

// True when every byte belongs to a well-formed sequence. The one UTF-8 validator of the
// program: everything that must know whether bytes are UTF-8 asks it.
bool IsValid(std::string_view text, CheckPath path = CheckPath::Best);

// What XML 1.0 can carry: well-formed UTF-8 without the control characters below U+0020 other
// than tab, line feed and carriage return, and without U+FFFE and U+FFFF (the same pass as
// IsValid, stopping at those characters as well).
enum class XmlTextCheck { Ok, InvalidUtf8, ForbiddenChar };
struct XmlTextResult {
    XmlTextCheck check = XmlTextCheck::Ok;
    char32_t codePoint = 0;  // the forbidden character
};
XmlTextResult CheckXmlText(std::string_view text, CheckPath path = CheckPath::Best);
// The text with every ill-formed byte replaced by U+FFFD (unchanged when already valid).
std::string Sanitize(std::string_view text);

// Number of code points.
std::size_t Length(std::string_view text);

// Byte offset where code point `index` starts; text.size() when index >= Length(text).
std::size_t ByteOffset(std::string_view text, std::size_t index);
// Code-point index of the code point that contains byte offset `byteOffset`
// (Length(text) for an offset at or past the end).
std::size_t IndexOfByte(std::string_view text, std::size_t byteOffset);

// The code point at `index`; kReplacementChar for an index past the end, so that no caller
// reads out of bounds.
char32_t At(std::string_view text, std::size_t index);

// `count` code points from `start` (clamped to the text); std::string::npos means "to the end".
std::string Substring(std::string_view text, std::size_t start, std::size_t count = std::string::npos);
// The first `count` code points (the whole text when it is shorter).
std::string Left(std::string_view text, std::size_t count);

// The longest prefix of at most `maxBytes` bytes that ends on a code-point boundary
// (for fixed-width byte fields).
std::string_view TruncateBytes(std::string_view text, std::size_t maxBytes);

// The text filled with `fill` on the left (PadLeft) or right (PadRight) to `width` code points;
// unchanged when it is already that long or longer.
std::string PadLeft(std::string_view text, std::size_t width, char32_t fill = U' ');
std::string PadRight(std::string_view text, std::size_t width, char32_t fill = U' ');

}  // namespace kavrin::utf8
