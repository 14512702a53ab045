#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavrin::pova::common {

// A double-byte code page (GB2312 for the converter), read once from ICU's converter of that
// name into plain tables. ICU converters keep state from call to call, so one cannot serve
// several threads; the tables can, and they also spare a converter call per character.
class CodePageEncoding {
public:
    // What the encoder writes for a character that the code page cannot represent.
    static constexpr char16_t kSubstitute = u'?';
    // Form() of a character that the code page cannot represent.
    static constexpr std::uint16_t kUnmapped = 0xFFFF;

    // Throws kavrin::ArgumentException when ICU has no converter of that name.
    explicit CodePageEncoding(const char* name);

    const std::string& Name() const { return name_; }

    // The bytes that the code page writes for one UTF-16 code unit: a value below 0x100 is a
    // single byte, any other value two bytes (first byte × 256 + second byte); kUnmapped when
    // the code page cannot represent it. A surrogate on its own is never representable.
    std::uint16_t Form(char16_t unit) const { return forms_[unit]; }

    // The text encoded with the code page and decoded again: every code point that the code page
    // cannot represent (among them everything outside the Basic Multilingual Plane, and a
    // surrogate without its partner) comes back as kSubstitute, every other one as itself.
    std::u16string RoundTrip(std::u16string_view text) const;

    // Approximate heap bytes held by the tables.
    std::size_t MemoryBytes() const;

private:
    std::string name_;
    std::vector<std::uint16_t> forms_;  // indexed by code unit, 65,536 entries
    // Units whose bytes decode to another unit (fallback mappings); sorted by unit. Empty for
    // ICU's GB2312, kept so that RoundTrip is exact for any code page.
    std::vector<std::pair<char16_t, char16_t>> changed_;
};

}  // namespace kavrin::pova::common
