/*
 * Measures and breaks text by code point with fixed widths, without consulting any real font.
 * Lines decodes the UTF-8 once, gathers code points into a line until the next one would pass the
 * width, and encodes each finished line again. Measure builds on Lines and Width to get a size.
 * IsWide serves both the widths and the choice of break positions, so a change to its ranges
 * alters both.
 */
#include "platform/graphics/font.h"

#include <algorithm>

namespace platform {

namespace {

// Both ends of a range count as wide. U+4E2D lies in 0x4E00 to 0x9FFF and is wide; U+00E9 is in no
// range and is narrow.
bool IsWide(char32_t c) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr Range kWide[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
    };
    for (const auto& range : kWide) {
        if (c >= range.first && c <= range.last) return true;
    }
    return false;
}

// Punctuation that closes what stands before it: a line never starts with it.
bool IsClosingPunctuation(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：？！）】》」』〉〕］｝〗〙〛”’…‥・．｡､";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Where word wrap may end a line: after a space, or beside a wide character, unless what
// follows is closing punctuation.
bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsClosingPunctuation(after)) return false;
    return before == ' ' || IsWide(before) || IsWide(after);
}

}  // namespace

// The lead byte gives the sequence length, 0 for a byte that cannot start one. After a malformed
// byte decoding resumes at the very next byte, so E4 B8 followed by 'a' gives U+FFFD twice and
// then 'a'.
std::u32string TextMetrics::Decode(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        char32_t code = length == 1   ? byte
                        : length == 2 ? byte & 0x1F
                        : length == 3 ? byte & 0x0F
                                      : byte & 0x07;
        // A sequence cut off by the end of the text fails here, which keeps the loop below from
        // reading past it.
        bool valid = length > 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

// The size of the code point picks one to four bytes: U+4E2D becomes E4 B8 AD. A U+FFFD from
// Decode comes out as three bytes, so malformed text does not return to its original bytes.
std::string TextMetrics::Encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

double TextMetrics::CharacterWidth(char32_t codePoint, const Font& font) {
    if (codePoint == '\n' || codePoint == '\r') return 0;
    return IsWide(codePoint) ? font.size : font.size / 2;
}

double TextMetrics::Width(std::string_view utf8, const Font& font) {
    double width = 0;
    for (char32_t c : Decode(utf8)) width += CharacterWidth(c, font);
    return width;
}

// Empty text gives no lines at all, whereas "a\n" gives "a" and an empty line, since the last line
// is finished even when nothing follows the break.
std::vector<std::string> TextMetrics::Lines(std::string_view utf8, const Font& font, double maxWidth,
                                            LineBreak mode) {
    std::vector<std::string> lines;
    if (utf8.empty()) return lines;
    const bool wrap = mode == LineBreak::WordWrap || mode == LineBreak::CharacterWrap;
    std::u32string line;
    double width = 0;
    // Index in `line` where a word-wrap break may happen (the line is cut before it).
    std::size_t breakAt = 0;
    auto widthOf = [&](std::u32string_view text) {
        double w = 0;
        for (char32_t c : text) w += CharacterWidth(c, font);
        return w;
    };
    // Trailing spaces are dropped from every line, whether it ended by wrapping, at '\n' or with
    // the text.
    auto finish = [&](std::u32string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        lines.push_back(Encode(text));
    };
    for (char32_t c : Decode(utf8)) {
        // Dropped so that "\r\n" breaks once and no '\r' reaches a line.
        if (c == '\r') continue;
        if (c == '\n') {
            finish(line);
            line.clear();
            width = 0;
            breakAt = 0;
            continue;
        }
        double w = CharacterWidth(c, font);
        auto markBreakBefore = [&] {
            if (!line.empty() && CanBreakBetween(line.back(), c)) breakAt = line.size();
        };
        // Marked before the width test so that a break directly before c can be used: when the
        // line is full and c is wide, the whole line is finished and nothing is carried over.
        markBreakBefore();
        // A space may pass the width, as finish trims it from the end. An empty line takes any
        // character, so one wider than maxWidth still gets a line instead of leaving an empty one
        // before it.
        if (wrap && !line.empty() && width + w > maxWidth && c != ' ') {
            if (mode == LineBreak::WordWrap && breakAt > 0) {
                // What follows the break moves down with c. At size 10 and width 40, "hello world"
                // overflows at 'r' (45) with breakAt 6: "hello" is finished and "wo" starts the
                // next line.
                std::u32string rest = line.substr(breakAt);
                finish(line.substr(0, breakAt));
                line = rest;
            } else {
                finish(line);
                line.clear();
            }
            width = widthOf(line);
            // The old index counted from the start of the line just cut.
            breakAt = 0;
            markBreakBefore();
        }
        line.push_back(c);
        width += w;
    }
    finish(line);
    return lines;
}

Size TextMetrics::Measure(std::string_view utf8, const Font& font, double maxWidth, int maxLines,
                          LineBreak mode) {
    auto lines = Lines(utf8, font, maxWidth, mode);
    if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) lines.resize(maxLines);
    double width = 0;
    for (const auto& line : lines) width = std::max(width, Width(line, font));
    // Modes that do not wrap can give longer lines: "hello world" at size 10 is 55 wide, but
    // reports 40 for a maxWidth of 40.
    width = std::min(width, maxWidth);
    return {width, static_cast<double>(lines.size()) * LineHeight(font)};
}

}  // namespace platform
