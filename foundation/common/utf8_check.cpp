#include "foundation/common/utf8.h"

#include <cstdint>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The UTF-8 checks, in one engine for both: well-formedness alone, and well-formedness with the
// characters XML 1.0 cannot carry. The block-wise paths prove long runs clean quickly; whatever
// they cannot prove, the byte-wise pass decides.
namespace kavrin::utf8 {

namespace {

// One pass over UTF-8 text: its well-formedness and, unless allowed, the characters XML 1.0
// cannot carry.
template <bool allowControls>
XmlTextResult CheckUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            if (!allowControls && c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                return {XmlTextCheck::ForbiddenChar, c};
            }
            // Skip runs of allowed ASCII (the markup, its line breaks and indentation, and most
            // values) sixteen bytes at a time. The clean case only adds 16, so that the next load
            // does not wait for this one's result.
            ++p;
#if defined(__SSE2__)
            while (end - p >= 16) {
                __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                __m128i special = chunk;  // the high bit marks a non-ASCII byte
                if constexpr (!allowControls) {
                    // As signed bytes, non-ASCII bytes and control characters are both below 0x20.
                    __m128i low = _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20));
                    __m128i allowed = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')),
                                                   _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')),
                                                                _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t'))));
                    special = _mm_andnot_si128(allowed, low);
                }
                int mask = _mm_movemask_epi8(special);
                if (mask != 0) {
                    p += __builtin_ctz(static_cast<unsigned>(mask));
                    break;
                }
                p += 16;
            }
#endif
            continue;
        }
        auto left = end - p;
        auto continuation = [&](int k) { return (p[k] & 0xC0) == 0x80; };
        if (c < 0xE0) {
            if (c < 0xC2 || left < 2 || !continuation(1)) return {XmlTextCheck::InvalidUtf8, 0};
            p += 2;
            continue;
        }
        if (c < 0xF0) {
            // Runs of three-byte characters (Chinese text) in a tight loop with one test each.
            for (;;) {
                if (end - p < 3) return {XmlTextCheck::InvalidUtf8, 0};
                char32_t cp = (static_cast<char32_t>(p[0] & 0x0F) << 12) |
                              (static_cast<char32_t>(p[1] & 0x3F) << 6) | static_cast<char32_t>(p[2] & 0x3F);
                unsigned bad = ((p[1] & 0xC0u) ^ 0x80u) | ((p[2] & 0xC0u) ^ 0x80u) |
                               static_cast<unsigned>(cp < 0x800) |
                               static_cast<unsigned>((cp & 0xF800) == 0xD800);
                if (bad != 0) return {XmlTextCheck::InvalidUtf8, 0};
                if (!allowControls && cp >= 0xFFFE) return {XmlTextCheck::ForbiddenChar, cp};
                p += 3;
                if (p == end || (*p & 0xF0) != 0xE0) break;
            }
            continue;
        }
        if (c > 0xF4 || left < 4 || !continuation(1) || !continuation(2) || !continuation(3)) {
            return {XmlTextCheck::InvalidUtf8, 0};
        }
        char32_t cp = (static_cast<char32_t>(c & 0x07) << 18) | (static_cast<char32_t>(p[1] & 0x3F) << 12) |
                      (static_cast<char32_t>(p[2] & 0x3F) << 6) | static_cast<char32_t>(p[3] & 0x3F);
        if (cp < 0x10000 || cp > 0x10FFFF) return {XmlTextCheck::InvalidUtf8, 0};
        p += 4;
    }
    return {};
}

#if defined(__x86_64__)
// Block-wise validation, sixteen bytes at a time without branches, after the well-known lookup
// method: three table look-ups classify each byte pair (lead and continuation nibbles), and a
// continuation is required exactly where a lead two or three bytes back asks for one. It proves
// the blocks clean or finds that something is wrong somewhere; the scalar pass then says what.
// Returns the number of leading bytes proven clean (a multiple of the block), or npos on a
// finding.
// The last one to three bytes of the proven part may start a character that runs on; the caller
// re-checks from that character's start.
constexpr std::uint8_t kTooShort = 1 << 0;
constexpr std::uint8_t kTooLong = 1 << 1;
constexpr std::uint8_t kOverlong3 = 1 << 2;
constexpr std::uint8_t kTooLarge = 1 << 3;
constexpr std::uint8_t kSurrogate = 1 << 4;
constexpr std::uint8_t kOverlong2 = 1 << 5;
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6;
constexpr std::uint8_t kTwoConts = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

// The three look-up tables, indexed by a nibble: the high and low nibble of the first byte of
// a pair and the high nibble of the second.
// clang-format off
alignas(16) constexpr std::uint8_t kFirstHigh[16] = {
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,  // ASCII
    kTwoConts, kTwoConts, kTwoConts, kTwoConts,                                      // continuation
    kTooShort | kOverlong2,                                                          // 1100
    kTooShort,                                                                       // 1101
    kTooShort | kOverlong3 | kSurrogate,                                             // 1110
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4,                              // 1111
};
alignas(16) constexpr std::uint8_t kFirstLow[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4,  // ____0000
    kCarry | kOverlong2,                            // ____0001
    kCarry, kCarry,                                 // ____001_
    kCarry | kTooLarge,                             // ____0100
    kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,  // ____0101, ____0110
    kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,  // ____0111, ____1000
    kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,  // ____1001, ____1010
    kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,  // ____1011, ____1100
    kCarry | kTooLarge | kTooLarge1000 | kSurrogate,  // ____1101
    kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
};
alignas(16) constexpr std::uint8_t kSecondHigh[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,  // ASCII
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,            // 1000
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,                             // 1001
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,                             // 101_
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooShort, kTooShort, kTooShort, kTooShort,  // lead
};
alignas(32) constexpr std::uint8_t kLastLeadsWide[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0 - 1, 0xE0 - 1, 0xC0 - 1,
};
// clang-format on

template <bool allowControls>
__attribute__((target("ssse3"))) std::size_t ProveBlocks(const unsigned char* begin, std::size_t size) {
    const __m128i firstHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(kFirstHigh));
    const __m128i firstLow = _mm_load_si128(reinterpret_cast<const __m128i*>(kFirstLow));
    const __m128i secondHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(kSecondHigh));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    auto high = [&](__m128i v) { return _mm_and_si128(_mm_srli_epi16(v, 4), nibble); };

    // Bytes at the end of a block that start a character running into the next block.
    const __m128i lastLeads =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                      static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    auto controls = [](__m128i input) {
        // As signed bytes, non-ASCII bytes and control characters are both below 0x20.
        __m128i low = _mm_and_si128(_mm_cmplt_epi8(input, _mm_set1_epi8(0x20)),
                                    _mm_cmpgt_epi8(input, _mm_set1_epi8(-1)));
        __m128i allowed = _mm_or_si128(_mm_cmpeq_epi8(input, _mm_set1_epi8('\t')),
                                       _mm_or_si128(_mm_cmpeq_epi8(input, _mm_set1_epi8('\n')),
                                                    _mm_cmpeq_epi8(input, _mm_set1_epi8('\r'))));
        return _mm_andnot_si128(allowed, low);
    };

    __m128i previous = _mm_setzero_si128();
    __m128i runsOn = _mm_setzero_si128();
    __m128i error = _mm_setzero_si128();
    std::size_t done = 0;
    for (; done + 16 <= size; done += 16) {
        __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + done));
        if (_mm_movemask_epi8(input) == 0) {
            // Plain ASCII (most of a document): only a character left unfinished before it.
            error = _mm_or_si128(error, runsOn);
            if constexpr (!allowControls) error = _mm_or_si128(error, controls(input));
            runsOn = _mm_setzero_si128();
            previous = input;
            continue;
        }
        __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
        __m128i special =
            _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(firstHigh, high(prev1)),
                                        _mm_shuffle_epi8(firstLow, _mm_and_si128(prev1, nibble))),
                          _mm_shuffle_epi8(secondHigh, high(input)));
        __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
        __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
        __m128i mustContinue =
            _mm_and_si128(_mm_or_si128(_mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80))),
                                       _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)))),
                          _mm_set1_epi8(static_cast<char>(0x80)));
        error = _mm_or_si128(error, _mm_xor_si128(mustContinue, special));
        if constexpr (!allowControls) {
            // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
            __m128i nonCharacter =
                _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(prev2, _mm_set1_epi8(static_cast<char>(0xEF))),
                                            _mm_cmpeq_epi8(prev1, _mm_set1_epi8(static_cast<char>(0xBF)))),
                              _mm_cmpeq_epi8(_mm_or_si128(input, _mm_set1_epi8(1)),
                                             _mm_set1_epi8(static_cast<char>(0xBF))));
            error = _mm_or_si128(error, _mm_or_si128(controls(input), nonCharacter));
        }
        runsOn = _mm_subs_epu8(input, lastLeads);
        previous = input;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) != 0xFFFF)
        return std::string_view::npos;
    return done;
}

__attribute__((target("avx2"))) inline __m256i WideTable(const std::uint8_t* entries) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(entries)));
}

__attribute__((target("avx2"))) inline __m256i WideHighNibble(__m256i v) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// Control characters other than tab, LF and CR.
__attribute__((target("avx2"))) inline __m256i WideControls(__m256i input) {
    __m256i low = _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), input),
                                   _mm256_cmpgt_epi8(input, _mm256_set1_epi8(-1)));
    __m256i allowed = _mm256_or_si256(_mm256_cmpeq_epi8(input, _mm256_set1_epi8('\t')),
                                      _mm256_or_si256(_mm256_cmpeq_epi8(input, _mm256_set1_epi8('\n')),
                                                      _mm256_cmpeq_epi8(input, _mm256_set1_epi8('\r'))));
    return _mm256_andnot_si256(allowed, low);
}

// The same method, thirty-two bytes at a time.
template <bool allowControls>
__attribute__((target("avx2"))) std::size_t ProveBlocksWide(const unsigned char* begin, std::size_t size) {
    const __m256i firstHigh = WideTable(kFirstHigh);
    const __m256i firstLow = WideTable(kFirstLow);
    const __m256i secondHigh = WideTable(kSecondHigh);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i lastLeads = _mm256_load_si256(reinterpret_cast<const __m256i*>(kLastLeadsWide));

    __m256i previous = _mm256_setzero_si256();
    __m256i runsOn = _mm256_setzero_si256();
    __m256i error = _mm256_setzero_si256();
    std::size_t done = 0;
    for (; done + 32 <= size; done += 32) {
        __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(begin + done));
        if (_mm256_movemask_epi8(input) == 0) {
            error = _mm256_or_si256(error, runsOn);
            if constexpr (!allowControls) error = _mm256_or_si256(error, WideControls(input));
            runsOn = _mm256_setzero_si256();
            previous = input;
            continue;
        }
        // The bytes one, two and three places earlier, across the two halves and blocks.
        __m256i carried = _mm256_permute2x128_si256(previous, input, 0x21);
        __m256i prev1 = _mm256_alignr_epi8(input, carried, 15);
        __m256i prev2 = _mm256_alignr_epi8(input, carried, 14);
        __m256i prev3 = _mm256_alignr_epi8(input, carried, 13);
        __m256i special =
            _mm256_and_si256(_mm256_and_si256(_mm256_shuffle_epi8(firstHigh, WideHighNibble(prev1)),
                                              _mm256_shuffle_epi8(firstLow, _mm256_and_si256(prev1, nibble))),
                             _mm256_shuffle_epi8(secondHigh, WideHighNibble(input)));
        __m256i mustContinue = _mm256_and_si256(
            _mm256_or_si256(_mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80))),
                            _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)))),
            _mm256_set1_epi8(static_cast<char>(0x80)));
        error = _mm256_or_si256(error, _mm256_xor_si256(mustContinue, special));
        if constexpr (!allowControls) {
            __m256i nonCharacter = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpeq_epi8(prev2, _mm256_set1_epi8(static_cast<char>(0xEF))),
                                 _mm256_cmpeq_epi8(prev1, _mm256_set1_epi8(static_cast<char>(0xBF)))),
                _mm256_cmpeq_epi8(_mm256_or_si256(input, _mm256_set1_epi8(1)),
                                  _mm256_set1_epi8(static_cast<char>(0xBF))));
            error = _mm256_or_si256(error, _mm256_or_si256(WideControls(input), nonCharacter));
        }
        runsOn = _mm256_subs_epu8(input, lastLeads);
        previous = input;
    }
    if (!_mm256_testz_si256(error, error)) return std::string_view::npos;
    return done;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

template <bool allowControls>
XmlTextResult Check(std::string_view text, CheckPath path) {
#if defined(__x86_64__)
    if (path == CheckPath::Best) {
        path = HasAvx2() ? CheckPath::Blocks32 : HasSsse3() ? CheckPath::Blocks16 : CheckPath::Scalar;
    }
    if (path != CheckPath::Scalar && text.size() >= 64) {
        const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
        std::size_t proven = path == CheckPath::Blocks32 ? ProveBlocksWide<allowControls>(begin, text.size())
                                                         : ProveBlocks<allowControls>(begin, text.size());
        if (proven == std::string_view::npos) return CheckUtf8<allowControls>(text);
        // Re-check from the start of a character that may run on past the proven blocks.
        std::size_t restart = proven;
        while (restart > 0 && proven - restart < 3 && (begin[restart - 1] & 0xC0) == 0x80) --restart;
        if (restart > 0 && begin[restart - 1] >= 0xC0) --restart;
        return CheckUtf8<allowControls>(text.substr(restart));
    }
#else
    (void)path;
#endif
    return CheckUtf8<allowControls>(text);
}

}  // namespace

XmlTextResult CheckXmlText(std::string_view text, CheckPath path) {
    return Check<false>(text, path);
}

bool IsValid(std::string_view text, CheckPath path) {
    return Check<true>(text, path).check == XmlTextCheck::Ok;
}

std::vector<CheckPath> SupportedCheckPaths() {
    std::vector<CheckPath> paths{CheckPath::Scalar};
#if defined(__x86_64__)
    if (HasSsse3()) paths.push_back(CheckPath::Blocks16);
    if (HasAvx2()) paths.push_back(CheckPath::Blocks32);
#endif
    return paths;
}

}  // namespace kavrin::utf8
