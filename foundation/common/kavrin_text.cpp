/*
 * Builds, checks, searches and converts UTF-8 text, keeping no state between calls. Searches,
 * splits and replacements run on bytes, which works for valid UTF-8 because a whole character
 * never matches in the middle of another; display width and trimming decode characters first.
 * Values of varying type are turned into text by KavrinConvert, except in SqlValue, which accepts
 * only text and null-like values.
 */
#include "foundation/common/kavrin_text.h"

#include <climits>
#include <cstdint>

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/utf8.h"

namespace kavrin {

namespace {

// from must not be empty, or find would match at the same place for good. Inserted text is not
// scanned again, so a to that contains from is not expanded twice.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, at)) {
        out.append(text.substr(at, hit - at));
        out.append(to);
        at = hit + from.size();
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace

std::string KavrinText::Repeat(char32_t ch, int count) {
    const std::string one = utf8::Encode(ch);
    return RepeatText(one, count);
}

std::string KavrinText::RepeatText(std::string_view text, int count) {
    std::string out;
    if (count <= 0 || text.empty()) return out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.append(text);
    return out;
}

std::string KavrinText::Spaces(int count) {
    return Repeat(U' ', count);
}

bool KavrinText::IsInteger(std::string_view text) {
    // The platform's integer parse skips white space around a number.
    text = ascii::Trim(text);
    std::size_t at = 0;
    const std::size_t end = text.size();
    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == end) return false;
    // The negative limit is one larger, 2147483648, so -2147483648 passes while +2147483648 does
    // not. INT_MIN is widened first, since its negation does not fit an int.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    std::int64_t value = 0;
    for (; at < end; ++at) {
        const char c = text[at];
        if (!ascii::IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value stays below about 21.5 billion and cannot overflow 64
        // bits however many digits follow.
        if (value > limit) return false;
    }
    return true;
}

std::string KavrinText::QuoteSql(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    for (char c : text) {
        // A quote inside a literal is written twice: it's becomes 'it''s'.
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

std::string KavrinText::SqlValue(const DynamicValue& value, std::optional<std::string_view> fallback) {
    if (value.IsNullLike()) return fallback ? QuoteSql(*fallback) : std::string(kSqlNull);
    if (const std::string* text = value.Get<std::string>()) return QuoteSql(*text);
    throw InvalidCastException("only a text, an absent value or database null becomes an SQL text literal");
}

std::string KavrinText::SqlValue(const DynamicValue& value) {
    // An empty fallback is still a fallback, so a null-like value becomes '' here and not
    // kSqlNull.
    return SqlValue(value, std::string_view());
}

std::string KavrinText::FlagText(bool flag) {
    return flag ? "1" : "0";
}

std::string KavrinText::FlagTextOf(const DynamicValue& value) {
    try {
        if (std::optional<bool> flag = KavrinConvert::TryParseBool(KavrinConvert::ConvertToText(value)))
            return FlagText(*flag);
    } catch (...) {
        // An object whose text form fails is no flag either.
    }
    return FlagText(false);
}

std::string KavrinText::TextOf(const DynamicValue& value) {
    if (value.IsNullLike()) return {};
    return KavrinConvert::ConvertToText(value);
}

int KavrinText::CountOccurrences(std::string_view part, std::string_view text) {
    // An empty part occurs nowhere in particular; counting it would have no useful meaning.
    if (part.empty()) return 0;
    int count = 0;
    // The search continues after the whole match, so overlaps do not count: aa occurs once in aaa.
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

std::vector<std::string> KavrinText::SplitByText(std::string_view text, std::string_view separator) {
    if (separator.empty()) throw ArgumentException("the separator of a split must not be empty");
    std::vector<std::string> pieces;
    std::size_t at = 0;
    for (std::size_t hit = text.find(separator); hit != std::string_view::npos;
         hit = text.find(separator, at)) {
        pieces.emplace_back(text.substr(at, hit - at));
        at = hit + separator.size();
    }
    // The rest after the last separator is added even when empty, so n matches give n + 1 pieces:
    // a,,b split at a comma gives a, an empty piece and b.
    pieces.emplace_back(text.substr(at));
    return pieces;
}

std::string KavrinText::ToHtml(std::string_view text) {
    // Brackets are replaced before the line breaks go in, so what kHtmlLineBreak inserts is not
    // scanned for them.
    std::string out = ReplaceAll(text, "<", kHtmlLessThan);
    out = ReplaceAll(out, ">", kHtmlGreaterThan);
    // The two-character pairs come before the lone characters, so a CR LF gives one break and not
    // two.
    out = ReplaceAll(out, "\r\n", kHtmlLineBreak);
    out = ReplaceAll(out, "\n\r", kHtmlLineBreak);
    out = ReplaceAll(out, "\r", kHtmlLineBreak);
    // The line feed goes last, so it is what FromHtml gives back for a line break.
    out = ReplaceAll(out, "\n", kHtmlLineBreak);
    return ReplaceAll(out, " ", kHtmlSpace);
}

std::string KavrinText::FromHtml(std::string_view text) {
    // Undoes the steps of ToHtml in reverse order; brackets come back last, so a restored one
    // cannot form kHtmlLineBreak with its neighbours.
    std::string out = ReplaceAll(text, kHtmlSpace, " ");
    out = ReplaceAll(out, kHtmlLineBreak, "\n");
    out = ReplaceAll(out, kHtmlGreaterThan, ">");
    return ReplaceAll(out, kHtmlLessThan, "<");
}

int KavrinText::DisplayWidth(std::string_view text) {
    int width = 0;
    for (std::size_t at = 0, len = 0; at < text.size(); at += len) {
        width += IsWideChar(utf8::DecodeAt(text, at, &len)) ? 2 : 1;
    }
    return width;
}

bool KavrinText::IsWhiteSpace(char32_t ch) {
    switch (ch) {
        case U' ':
        case U'\u0085':
        case U'\u00A0':
        case U'\u1680':
        case U'\u2028':
        case U'\u2029':
        case U'\u202F':
        case U'\u205F':
        case U'\u3000':
            return true;
        default:
            return (ch >= U'\t' && ch <= U'\r') || (ch >= U'\u2000' && ch <= U'\u200A');
    }
}

std::string KavrinText::Trim(std::string_view text) {
    // first stays npos until a character other than white space is met, and end moves past each
    // such character, so inner white space is kept and a text of white space alone comes out
    // empty.
    std::size_t first = std::string_view::npos;
    std::size_t end = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        if (IsWhiteSpace(utf8::DecodeAt(text, at, &length))) continue;
        if (first == std::string_view::npos) first = at;
        end = at + length;
    }
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first, end - first));
}

bool KavrinText::IsWideChar(char32_t ch) {
    return ch > 19900;
}

bool KavrinText::IsAsciiLetter(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z');
}

std::string KavrinText::ValueOf(std::string_view text, std::string_view key) {
    std::string needle(key);
    needle.push_back(kAssignmentMark);
    // The key must start an item: looking up "id" must not find the end of "userid=".
    std::size_t p = text.find(needle);
    // A hit at position 0 starts an item; others need the separator just before them, and a
    // rejected hit moves the search on by one byte.
    while (p != std::string_view::npos && p > 0 && text[p - 1] != kItemSeparator)
        p = text.find(needle, p + 1);
    // A missing key and a key with an empty value both come out empty.
    if (p == std::string_view::npos) return {};
    const std::size_t start = p + needle.size();
    const std::size_t e = text.find(kItemSeparator, start);
    return std::string(text.substr(start, e == std::string_view::npos ? std::string_view::npos : e - start));
}

}  // namespace kavrin
