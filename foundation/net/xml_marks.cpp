#include "foundation/net/xml_marks.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kavrin::net::detail {

namespace {

bool IsMark(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == '&') return true;
    if (c != '"' && c != '\'') return false;
    return at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x20;
}

std::size_t NextMarkByBytes(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (IsMark(text, at)) return at;
    }
    return std::string_view::npos;
}

#if defined(__x86_64__)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The marks of the 32 bytes at `data`, one bit each. A quote is a byte whose value or'ed with 5 is
// that of the single quote (which takes in '#' and '&' as well), and white space any byte below
// 0x21 as a signed byte (which takes in bytes from 0x80, and the control characters, which never
// reach here: the text has passed utf8::CheckXmlText); what more this marks costs one look each.
__attribute__((target("avx2"))) inline unsigned MarksOf(const char* data) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 1));
    const __m256i quoteLike =
        _mm256_cmpeq_epi8(_mm256_or_si256(bytes, _mm256_set1_epi8(5)), _mm256_set1_epi8('\''));
    const __m256i spaceNext = _mm256_cmpgt_epi8(_mm256_set1_epi8(0x21), next);
    const __m256i ampersand = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('&'));
    return static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(quoteLike, _mm256_or_si256(spaceNext, ampersand))));
}

// Each block is read with the byte after it, so the last bytes are left to the byte-wise pass,
// which also decides on every mark the blocks find.
__attribute__((target("avx2"))) std::size_t NextMarkByBlocks(std::string_view text, std::size_t from) {
    const char* const data = text.data();
    std::size_t at = from;
    for (; at + 64 < text.size(); at += 64) {
        const unsigned low = MarksOf(data + at);
        const unsigned high = MarksOf(data + at + 32);
        if ((low | high) == 0) continue;
        for (unsigned mask = low; mask != 0; mask &= mask - 1) {
            const std::size_t mark = at + static_cast<std::size_t>(__builtin_ctz(mask));
            if (IsMark(text, mark)) return mark;
        }
        for (unsigned mask = high; mask != 0; mask &= mask - 1) {
            const std::size_t mark = at + 32 + static_cast<std::size_t>(__builtin_ctz(mask));
            if (IsMark(text, mark)) return mark;
        }
    }
    return NextMarkByBytes(text, at);
}
#endif

}  // namespace

std::size_t NextXmlMark(std::string_view text, std::size_t from, utf8::CheckPath path) {
#if defined(__x86_64__)
    if (path == utf8::CheckPath::Best && HasAvx2()) path = utf8::CheckPath::Blocks32;
    if (path == utf8::CheckPath::Blocks32) return NextMarkByBlocks(text, from);
#else
    (void)path;
#endif
    return NextMarkByBytes(text, from);
}

}  // namespace kavrin::net::detail
