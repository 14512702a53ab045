#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"

namespace platform {

// A font is a family name and a size. Every family measures the same (below), so a program
// may name any family it likes.
struct Font {
    std::string family = "System";
    double size = 17;

    // The platform's two standard sizes that screens ask for by name: the size of ordinary
    // system texts and the (larger) size of labels, which is also the default of every font.
    static constexpr double kSystemFontSize = 14;
    static constexpr double kLabelFontSize = 17;
    static Font System(double size = kLabelFontSize) { return {"System", size}; }
    static Font BoldSystem(double size = kLabelFontSize) { return {"System-Bold", size}; }
    bool IsBold() const { return family.find("Bold") != std::string::npos; }
    static Font Named(std::string family, double size) { return {std::move(family), size}; }
    Font WithSize(double newSize) const { return {family, newSize}; }

    friend bool operator==(const Font&, const Font&) = default;
};

// Horizontal alignment of a text in its rectangle: values as the program sets them.
enum class Alignment : int { Left = 0, Center = 1, Right = 2 };

// How a text that does not fit its width is broken: values as the program sets them.
enum class LineBreak : int {
    WordWrap = 0,
    CharacterWrap = 1,
    Clip = 2,
    HeadTruncation = 3,
    TailTruncation = 4,
    MiddleTruncation = 5,
};

// Deterministic text metrics, so that tests can compute frames: a narrow character (Latin,
// digits, punctuation) is half the font size wide, a wide one (CJK ideographs, kana, hangul,
// full-width forms) the font size; a line is 1.2 times the font size high.
struct TextMetrics {
    static double CharacterWidth(char32_t codePoint, const Font& font);
    static double LineHeight(const Font& font) { return font.size * 1.2; }
    // Width of the text on one line (line breaks are ignored).
    static double Width(std::string_view utf8, const Font& font);
    // Breaks the text into lines no wider than maxWidth (explicit '\n' always breaks).
    // Word wrap breaks after spaces and beside wide characters, never before closing punctuation
    // (which stays with the character before it); a word longer than the width is broken by
    // character. Other modes break only at '\n'.
    static std::vector<std::string> Lines(std::string_view utf8, const Font& font,
                                          double maxWidth = std::numeric_limits<double>::infinity(),
                                          LineBreak mode = LineBreak::WordWrap);
    // Size of the text laid out in at most maxLines lines (0 = no limit) of at most maxWidth.
    static Size Measure(std::string_view utf8, const Font& font,
                        double maxWidth = std::numeric_limits<double>::infinity(), int maxLines = 0,
                        LineBreak mode = LineBreak::WordWrap);
    // Code points of UTF-8 text; a malformed byte stands for U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view text);
};

}  // namespace platform
