#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common/dynamic_value.h"

namespace kavrin {

// Small text helpers. Texts are UTF-8; a "character" is one Unicode code point.
class KavrinText {
public:
    KavrinText() = delete;

    // The character `count` times; empty for count <= 0.
    static std::string Repeat(char32_t ch, int count);
    // The text `count` times; empty for count <= 0.
    static std::string RepeatText(std::string_view text, int count);
    static std::string Spaces(int count);

    // True when the text is a 32-bit integer: optional white space, an optional sign, decimal
    // digits, optional white space. Never raises.
    static bool IsInteger(std::string_view text);

    // The text as an SQL string literal, each apostrophe doubled.
    static std::string QuoteSql(std::string_view text);

    // An SQL literal for a value: absent or database null gives the fallback quoted, or NULL
    // when the fallback is absent too; a text gives QuoteSql(text); any other kind is an
    // InvalidCastException. The one-argument form falls back to the empty text ('').
    static std::string SqlValue(const DynamicValue& value, std::optional<std::string_view> fallback);
    static std::string SqlValue(const DynamicValue& value);

    // "1" or "0".
    static std::string FlagText(bool flag);
    // FlagText of the value's text read as a flag ("true"/"false" in any letter case, white
    // space around); "0" for anything else, an absent value included. Never raises.
    static std::string FlagTextOf(const DynamicValue& value);

    // Non-overlapping occurrences of `part`, searched from the left; 0 for an empty part.
    static int CountOccurrences(std::string_view part, std::string_view text);

    // The pieces between occurrences of the separator, empty pieces kept.
    // An empty separator is an ArgumentException.
    static std::vector<std::string> SplitByText(std::string_view text, std::string_view separator);

    // Plain text to an HTML fragment (angle brackets, line breaks, spaces) and back.
    static std::string ToHtml(std::string_view text);
    static std::string FromHtml(std::string_view text);

    // Unicode white space: the ASCII blanks, the no-break and full-width spaces (U+00A0,
    // U+3000, the space a Chinese keyboard types) and the other spaces and separators.
    static bool IsWhiteSpace(char32_t ch);
    // The text without the white space at either end (never cut inside a character).
    static std::string Trim(std::string_view text);

    // Columns the text takes: 2 for each wide character, 1 for any other.
    static int DisplayWidth(std::string_view text);
    // A character whose code lies above 19900 is a wide (Chinese) character.
    static bool IsWideChar(char32_t ch);
    static bool IsAsciiLetter(char32_t ch);

    // The value of `key` in a text of key=value items separated by ';'; empty when the key is
    // missing.
    static std::string ValueOf(std::string_view text, std::string_view key);

    // The value's text form; empty for an absent value or database null.
    static std::string TextOf(const DynamicValue& value);

    // Fixed literals, shared with the callers that build or read such texts.
    static constexpr std::string_view kSqlNull = "NULL";
    static constexpr char kAssignmentMark = '=';
    static constexpr char kItemSeparator = ';';
    static constexpr std::string_view kHtmlLessThan = "&lt;";
    static constexpr std::string_view kHtmlGreaterThan = "&gt;";
    static constexpr std::string_view kHtmlLineBreak = "<br>";
    static constexpr std::string_view kHtmlSpace = "&nbsp;";
};

}  // namespace kavrin
