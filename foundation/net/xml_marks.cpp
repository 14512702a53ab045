#include "foundation/net/xml_marks.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "foundation/net/net_util.h"
#include "foundation/net/xml_reference.h"

namespace kavrin::net::detail {

namespace {

constexpr std::size_t kWord = 64;

// The classes of up to 64 bytes of text that every word needs, one bit per byte, the first byte
// in the lowest bit.
struct Classes {
    std::uint64_t high = 0;         // from 0x80: UTF-8 beyond ASCII
    std::uint64_t lessThan = 0;     // <
    std::uint64_t greaterThan = 0;  // >
    std::uint64_t slash = 0;        // /
    std::uint64_t rare = 0;         // " ' & ] ! ?: in few words of a document
};

// The classes only words with one of the rare bytes need.
struct RareClasses {
    std::uint64_t quote = 0;       // "
    std::uint64_t apostrophe = 0;  // '
    std::uint64_t space = 0;       // white space (the text holds no other byte below 0x21)
};

// The bytes of Classes::rare, for the byte-wise path and the blocks' lookup alike.
constexpr char kRare[] = {'"', '\'', '&', ']', '!', '?'};

bool IsRare(unsigned char byte) {
    for (char rare : kRare) {
        if (byte == static_cast<unsigned char>(rare)) return true;
    }
    return false;
}

Classes ClassesOfBytes(const char* data, std::size_t count) {
    Classes classes;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (byte >= 0x80) classes.high |= bit;
        if (byte == '<') classes.lessThan |= bit;
        if (byte == '>') classes.greaterThan |= bit;
        if (byte == '/') classes.slash |= bit;
        if (IsRare(byte)) classes.rare |= bit;
    }
    return classes;
}

RareClasses RareClassesOfBytes(const char* data, std::size_t count) {
    RareClasses classes;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (byte == '"') classes.quote |= bit;
        if (byte == '\'') classes.apostrophe |= bit;
        if (byte <= 0x20) classes.space |= bit;
    }
    return classes;
}

// What a word hands on to the next.
struct Carries {
    std::uint64_t lessThan = 0;      // the last bit of '<', for the byte after it
    std::uint64_t quote = 0;         // the last bit of the tag regions' quotes
    std::uint64_t inQuote = 0;       // all ones while a value in quotes is open, else 0
    std::uint64_t inApostrophe = 0;  // the same for apostrophes
    std::uint64_t valueGoesOn = 0;   // any of the three above
    unsigned char region = 0;        // the carry of the tag regions' addition
};

// The mask one byte on, with the last bit of the word before.
[[gnu::always_inline]] inline std::uint64_t Shifted(std::uint64_t mask, std::uint64_t& last) {
    const std::uint64_t shifted = (mask << 1) | last;
    last = mask >> 63;
    return shifted;
}

// a + b + carry; carry becomes the carry out.
[[gnu::always_inline]] inline std::uint64_t Add(std::uint64_t a, std::uint64_t b, unsigned char& carry) {
    __extension__ using Wide = unsigned __int128;
    const Wide sum = static_cast<Wide>(a) + b + carry;
    carry = static_cast<unsigned char>(sum >> 64);
    return static_cast<std::uint64_t>(sum);
}

// Each bit the parity of the bits up to it, by shifts (any processor).
struct ShiftedParity {
    static std::uint64_t Of(std::uint64_t x) {
        for (int shift = 1; shift < 64; shift *= 2) x ^= x << shift;
        return x;
    }
};

// Whether each byte follows an odd number of `quotes`; `open` (all ones or zero) says whether
// the count was odd before the word. The carry comes from the count, not from the parity's last
// bit, so that the next word need not wait for the parity.
template <typename Parity>
[[gnu::always_inline]] inline std::uint64_t Inside(std::uint64_t quotes, std::uint64_t& open) {
    const std::uint64_t inside = Parity::Of(quotes) ^ open;
    open ^= std::uint64_t{0} - static_cast<std::uint64_t>(__builtin_parityll(quotes));
    return inside;
}

// How many of the white space bytes of `marks` (bits of the word from `base`), each after a quote,
// go on to what may begin a name: the quote then ends the value of an attribute that another
// follows.
[[gnu::noinline]] std::size_t LaterAttributes(std::string_view text, std::size_t base, std::uint64_t marks) {
    std::size_t count = 0;
    for (; marks != 0; marks &= marks - 1) {
        std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(marks));
        while (at < text.size() && IsXmlSpace(text[at])) ++at;
        if (at == text.size()) continue;
        const char next = text[at];  // anything but the end of the tag may begin a name
        count += next != '/' && next != '>' && next != '?';
    }
    return count;
}

// Whether one of the bytes of `specials` (& ] ! ?, bits of the word from `base`) makes the text
// doubtful.
[[gnu::noinline]] bool DoubtfulSpecial(std::string_view text, std::size_t base, std::uint64_t specials,
                                       std::size_t declarationEnd) {
    for (; specials != 0; specials &= specials - 1) {
        const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(specials));
        switch (text[at]) {
            case '&':
                if (ReadXmlReference(text, at).kind != XmlReference::Known) return true;
                break;
            case ']':
                if (text.substr(at + 1).starts_with("]>")) return true;
                break;
            default:  // '!' or '?'
                if (at > declarationEnd && text[at - 1] == '<') return true;
                break;
        }
    }
    return false;
}

// A scan in progress, fed a word at a time.
struct Scan {
    std::string_view text;
    std::size_t declarationEnd;
    XmlMarks marks;
    Carries carries;
    // Every byte right after a '<' that is not a '/' (in the word after it when the '<' ends a
    // word): XmlMarks::markup. A '<' that ends the text has no byte after it, and starts nothing.
    std::size_t markup = 0;

    XmlMarks Result() const {
        XmlMarks result = marks;
        if (!result.doubtful) result.markup = markup;
        return result;
    }

    // The classes of the bytes from `base` that `valid` holds (all but at the end of the text);
    // `rareOf()` gives the others, asked for only in words with a rare byte or a value that goes
    // on from the word before. False once the text is doubtful: the rest need not be looked at.
    template <typename Parity, typename RareOf>
    [[gnu::always_inline]] bool Feed(const Classes& c, std::size_t base, std::uint64_t valid, RareOf rareOf) {
        const std::uint64_t notGreater = ~c.greaterThan & valid;
        const std::uint64_t afterLess = Shifted(c.lessThan, carries.lessThan) & valid;
        const std::uint64_t starts = afterLess & notGreater;
        const std::uint64_t region = (Add(notGreater, starts, carries.region) ^ notGreater) & notGreater;
        const std::uint64_t doubtful = c.lessThan & region;
        markup += static_cast<std::size_t>(__builtin_popcountll(afterLess & ~c.slash));
        if ((c.rare | carries.valueGoesOn) == 0) {
            marks.doubtful = (doubtful | (c.high & region)) != 0;
        } else {
            marks.doubtful = DoubtfulWithRare<Parity>(c, rareOf(), base, region, doubtful);
        }
        return !marks.doubtful;
    }

    template <typename Parity>
    [[gnu::always_inline]] bool DoubtfulWithRare(const Classes& c, const RareClasses& r, std::size_t base,
                                                 std::uint64_t region, std::uint64_t doubtful) {
        const std::uint64_t quotes = r.quote & region;
        const std::uint64_t apostrophes = r.apostrophe & region;
        const std::uint64_t inQuote = Inside<Parity>(quotes, carries.inQuote);
        const std::uint64_t inApostrophe = Inside<Parity>(apostrophes, carries.inApostrophe);
        const std::uint64_t inValue = inQuote | inApostrophe;
        doubtful |= (c.greaterThan & inValue) | (quotes & inApostrophe) | (apostrophes & inQuote) |
                    (c.high & region & ~inValue);
        const std::uint64_t spaceAfterQuote = r.space & Shifted(quotes | apostrophes, carries.quote);
        carries.valueGoesOn = carries.inQuote | carries.inApostrophe | carries.quote;
        if (spaceAfterQuote != 0) marks.laterAttributes += LaterAttributes(text, base, spaceAfterQuote);
        const std::uint64_t specials = c.rare & ~(r.quote | r.apostrophe);
        return doubtful != 0 || (specials != 0 && DoubtfulSpecial(text, base, specials, declarationEnd));
    }
};

#if defined(__x86_64__)
bool HasBlocks() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") &&
                            __builtin_cpu_supports("popcnt");
    return has;
}

bool HasWideBlocks() {
    static const bool has =
        HasBlocks() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

// The parity by one carry-less multiplication with all ones.
struct MultipliedParity {
    __attribute__((target("pclmul"))) static std::uint64_t Of(std::uint64_t x) {
        const __m128i product = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)),
                                                     _mm_set1_epi8(static_cast<char>(0xFF)), 0);
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
    }
};

// The rare bytes, one for each value of the low four bits: a byte looks its low bits up and is
// rare when it finds itself (a byte from 0x80 finds zero; 0xFF stands for none). Four times over,
// for a lookup in each 16-byte lane.
constexpr std::array<char, 64> kRareBytes = [] {
    std::array<char, 64> bytes{};
    bytes.fill('\xFF');
    for (std::size_t lane = 0; lane < bytes.size(); lane += 16) {
        for (char rare : kRare) bytes[lane + (rare & 0xF)] = rare;
    }
    return bytes;
}();

__attribute__((target("avx2"))) inline std::uint64_t MaskOf(__m256i low, __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           (std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32);
}

__attribute__((target("avx2"))) inline std::uint64_t Equal(__m256i low, __m256i high, __m256i wanted) {
    return MaskOf(_mm256_cmpeq_epi8(low, wanted), _mm256_cmpeq_epi8(high, wanted));
}

// Whole words from the start, two 32-byte blocks each, with the scan's state in registers;
// returns where the rest begins.
__attribute__((target("avx2,pclmul,popcnt"))) std::size_t FeedBlocks(Scan& scan) {
    const __m256i lessThan = _mm256_set1_epi8('<');
    const __m256i greaterThan = _mm256_set1_epi8('>');
    const __m256i slash = _mm256_set1_epi8('/');
    const __m256i rare = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kRareBytes.data()));
    Scan local = scan;
    std::size_t base = 0;
    for (; base + kWord <= local.text.size(); base += kWord) {
        const char* data = local.text.data() + base;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
        Classes c;
        c.high = MaskOf(low, high);
        c.lessThan = Equal(low, high, lessThan);
        c.greaterThan = Equal(low, high, greaterThan);
        c.slash = Equal(low, high, slash);
        c.rare = MaskOf(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(rare, low), low),
                        _mm256_cmpeq_epi8(_mm256_shuffle_epi8(rare, high), high));
        auto rareOf = [&]() __attribute__((target("avx2"))) {
            // As signed bytes, white space and the bytes from 0x80 are below 0x21.
            const __m256i aboveSpace = _mm256_set1_epi8(0x21);
            return RareClasses{
                Equal(low, high, _mm256_set1_epi8('"')), Equal(low, high, _mm256_set1_epi8('\'')),
                MaskOf(_mm256_cmpgt_epi8(aboveSpace, low), _mm256_cmpgt_epi8(aboveSpace, high)) & ~c.high};
        };
        if (!local.Feed<MultipliedParity>(c, base, ~std::uint64_t{0}, rareOf)) break;
    }
    scan = local;
    return local.marks.doubtful ? local.text.size() : base;
}

// The same with one 64-byte block a word, whose comparisons give the masks themselves.
__attribute__((target("avx512f,avx512bw,pclmul,popcnt"))) std::size_t FeedWideBlocks(Scan& scan) {
    const __m512i lessThan = _mm512_set1_epi8('<');
    const __m512i greaterThan = _mm512_set1_epi8('>');
    const __m512i slash = _mm512_set1_epi8('/');
    const __m512i rare = _mm512_loadu_si512(kRareBytes.data());
    Scan local = scan;
    std::size_t base = 0;
    for (; base + kWord <= local.text.size(); base += kWord) {
        const __m512i bytes = _mm512_loadu_si512(local.text.data() + base);
        Classes c;
        c.high = _mm512_movepi8_mask(bytes);
        c.lessThan = _mm512_cmpeq_epi8_mask(bytes, lessThan);
        c.greaterThan = _mm512_cmpeq_epi8_mask(bytes, greaterThan);
        c.slash = _mm512_cmpeq_epi8_mask(bytes, slash);
        c.rare = _mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(rare, bytes), bytes);
        auto rareOf = [&]() __attribute__((target("avx512f,avx512bw"))) {
            return RareClasses{_mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('"')),
                               _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\'')),
                               _mm512_cmple_epu8_mask(bytes, _mm512_set1_epi8(0x20))};
        };
        if (!local.Feed<MultipliedParity>(c, base, ~std::uint64_t{0}, rareOf)) break;
    }
    scan = local;
    return local.marks.doubtful ? local.text.size() : base;
}
#endif

}  // namespace

XmlMarks ScanXmlMarks(std::string_view text, std::size_t declarationEnd, utf8::CheckPath path) {
    Scan scan{text, declarationEnd, {}, {}};
    std::size_t base = 0;
#if defined(__x86_64__)
    if (path == utf8::CheckPath::Best && HasWideBlocks()) {
        base = FeedWideBlocks(scan);
    } else if ((path == utf8::CheckPath::Best || path == utf8::CheckPath::Blocks32) && HasBlocks()) {
        base = FeedBlocks(scan);
    }
#else
    (void)path;
#endif
    for (; base < text.size(); base += kWord) {
        const char* data = text.data() + base;
        const std::size_t count = std::min(kWord, text.size() - base);
        const std::uint64_t valid = count == kWord ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        if (!scan.Feed<ShiftedParity>(ClassesOfBytes(data, count), base, valid,
                                      [&] { return RareClassesOfBytes(data, count); })) {
            break;
        }
    }
    return scan.Result();
}

}  // namespace kavrin::net::detail
