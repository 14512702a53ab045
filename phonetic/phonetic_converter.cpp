#include "phonetic/phonetic_converter.h"

#include <unicode/ustring.h>

#include <algorithm>

#include "foundation/common/errors.h"
#include "phonetic/build_once.h"
#include "phonetic/phonetic_tables.h"

namespace kavrin::pova::common {
namespace {

// Whitespace that ToSeparatedSpelling trims from both ends.
bool IsTrimmedSpace(char16_t c) {
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// The steps shared by the three spelling forms: each character that the pattern matches and
// whose code lies in one of the two levels becomes its spelling (after the separator, if any) or
// nothing when the tables do not know it; every other character is copied. A matched character
// that the code page cannot write in two bytes has no code and is copied too: the separated forms
// see such characters, since they do not pass the text through the code page first.
void Spell(const PhoneticTables& tables, std::u16string_view working, const char16_t* separator,
           std::u16string& out) {
    const CodePageEncoding& codePage = tables.CodePage();
    // Room for the longest outcome (separator and six letters per character): growing a large
    // result would copy it and touch twice the memory.
    out.reserve(working.size() * (separator != nullptr ? 7 : 6));
    for (char16_t c : working) {
        if (!tables.IsChinese(c)) {
            out.push_back(c);
            continue;
        }
        const std::uint16_t form = codePage.Form(c);
        const int code = PhoneticTables::CharacterCode(form);
        if (form == CodePageEncoding::kUnmapped || form < 0x100 || code < PhoneticTables::kFirstCode ||
            code > PhoneticTables::kLastCode) {
            out.push_back(c);
            continue;
        }
        const std::u16string* spelling = tables.SpellingOf(c, form);
        if (spelling == nullptr) continue;
        if (separator != nullptr) out.push_back(*separator);
        out.append(*spelling);
    }
}

// Both conversions measure first: sizing the result for the worst case would fill (and so touch)
// up to three times the memory needed.
std::u16string FromUtf8(std::string_view utf8) {
    const auto size = static_cast<std::int32_t>(utf8.size());
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), size, 0xFFFD, nullptr, &status);
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), length, &length, utf8.data(), size, 0xFFFD,
                         nullptr, &status);
    if (U_FAILURE(status)) throw kavrin::ArgumentException("text is not convertible from UTF-8");
    return text;
}

std::string ToUtf8(std::u16string_view text) {
    const auto* units = reinterpret_cast<const UChar*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(nullptr, 0, &length, units, size, 0xFFFD, nullptr, &status);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), length, &length, units, size, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) throw kavrin::ArgumentException("text is not convertible to UTF-8");
    return utf8;
}

}  // namespace

const PhoneticTables& PhoneticConverter::Tables() {
    static BuildOnce<PhoneticTables> tables("the phonetic tables",
                                            [] { return PhoneticTables::BuildTables(); });
    return tables.Get();
}

std::u16string PhoneticConverter::ToSpelling(std::u16string_view text) {
    const PhoneticTables& tables = Tables();
    std::u16string out;
    Spell(tables, tables.CodePage().RoundTrip(text), nullptr, out);
    return out;
}

std::u16string PhoneticConverter::ToSeparatedSpelling(std::u16string_view text) {
    const PhoneticTables& tables = Tables();
    std::u16string out;
    const char16_t separator = kSeparator;
    Spell(tables, text, &separator, out);
    std::size_t begin = 0;
    std::size_t end = out.size();
    while (begin < end && IsTrimmedSpace(out[begin])) ++begin;
    while (end > begin && IsTrimmedSpace(out[end - 1])) --end;
    out.erase(end);
    out.erase(0, begin);
    return out;
}

std::u16string PhoneticConverter::ToSpellingWithSeparator(std::u16string_view text, char16_t separator) {
    const PhoneticTables& tables = Tables();
    std::u16string out;
    Spell(tables, text, &separator, out);
    out.erase(0, std::min(out.find_first_not_of(separator), out.size()));
    return out;
}

std::u16string PhoneticConverter::ToInitials(std::u16string_view text) {
    const PhoneticTables& tables = Tables();
    const CodePageEncoding& codePage = tables.CodePage();
    const std::u16string working = codePage.RoundTrip(text);
    std::u16string out;
    out.reserve(working.size());
    bool inRun = false;
    for (char16_t c : working) {
        if (!tables.IsChinese(c)) {
            if (!inRun) out.push_back(c);
            inRun = true;
            continue;
        }
        inRun = false;
        const std::uint16_t form = codePage.Form(c);
        // After the round trip every matched character has a two-byte form (the pattern matches
        // nothing that the code page writes in one byte, nor the substitute).
        if (form == CodePageEncoding::kUnmapped || form < 0x100) {
            throw kavrin::IndexOutOfRangeException("a Chinese character without a two-byte code");
        }
        const int code = PhoneticTables::CharacterCode(form);
        if (code < PhoneticTables::kFirstCode || code > PhoneticTables::kLastCode) {
            out.push_back(c);
            continue;
        }
        const std::uint8_t initial = tables.InitialOf(c, form);
        if (initial == PhoneticTables::kNoInitial) {
            throw kavrin::IndexOutOfRangeException("a character sorts before every initial boundary");
        }
        out.append(tables.InitialLetters()[initial]);
    }
    return out;
}

std::string PhoneticConverter::ToSpelling(std::string_view utf8) {
    return ToUtf8(ToSpelling(FromUtf8(utf8)));
}

std::string PhoneticConverter::ToSeparatedSpelling(std::string_view utf8) {
    return ToUtf8(ToSeparatedSpelling(FromUtf8(utf8)));
}

std::string PhoneticConverter::ToSpellingWithSeparator(std::string_view utf8, char16_t separator) {
    return ToUtf8(ToSpellingWithSeparator(FromUtf8(utf8), separator));
}

std::string PhoneticConverter::ToInitials(std::string_view utf8) {
    return ToUtf8(ToInitials(FromUtf8(utf8)));
}

}  // namespace kavrin::pova::common
