/*
 * Keeps the texts of many records in one string and finds the records holding a keyword in a
 * forward search over it. StartRecord and AddText fill the tables by which FindRecords turns a
 * byte position into a text, the text into a record, and a found record into the place where the
 * next one starts. FindBytes does the searching.
 */
#include "appdata/folded_text_index.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavrin::pova::orlen {

void FoldedTextIndex::Clear() {
    text_.clear();
    textStarts_.clear();
    textRecord_.clear();
    recordFirstText_.clear();
}

void FoldedTextIndex::StartRecord() {
    recordFirstText_.push_back(textStarts_.size());
}

void FoldedTextIndex::AddText(std::string_view folded) {
    if (folded.empty()) return;  // holds no keyword
    textStarts_.push_back(text_.size());
    textRecord_.push_back(RecordCount() - 1);
    text_ += folded;
}

std::vector<int> FoldedTextIndex::FindRecords(std::string_view keyword) const {
    std::vector<int> records;
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = FindBytes(text_, keyword, from);
        if (hit == std::string_view::npos) break;
        // Finds the first text starting after the hit; the one before it holds the hit. With
        // starts 0, 5 and 9, a hit at 5 gives text 1, which ends at 9.
        const auto next = std::upper_bound(textStarts_.begin(), textStarts_.end(), hit);
        const auto text = static_cast<std::size_t>(next - textStarts_.begin()) - 1;
        const std::size_t end = next == textStarts_.end() ? text_.size() : *next;
        if (hit + keyword.size() > end) {
            // Moves on by one byte only, as a true match may overlap the rejected one. For "musi"
            // and "cmusic", "music" is rejected at 0 and then found at 5.
            from = hit + 1;
            continue;
        }
        const int record = textRecord_[text];
        records.push_back(record);
        // The record's later texts need no search.
        const auto after = static_cast<std::size_t>(record) + 1;
        if (after == recordFirstText_.size()) break;
        const std::size_t firstText = recordFirstText_[after];
        // The records after this one may all be without texts; their stored index is then one past
        // the last text.
        if (firstText == textStarts_.size()) break;
        from = textStarts_[firstText];
    }
    return records;
}

std::size_t FindBytes(std::string_view haystack, std::string_view needle, std::size_t from) {
    const std::size_t size = needle.size();
    // The size is tested first, because the unsigned subtraction would wrap for a needle longer
    // than the haystack.
    if (haystack.size() < size || from > haystack.size() - size) return std::string_view::npos;
    if (size < 2) return haystack.find(needle, from);
    const std::size_t lastStart = haystack.size() - size;
    const char* text = haystack.data();
    std::size_t at = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    // Sixteen starting positions at a time while all of them leave room for the needle.
    for (; at <= lastStart && lastStart - at >= 15; at += 16) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        // The last byte read is at + size + 14, which the loop condition keeps inside the
        // haystack.
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + size - 1));
        auto candidates = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
        while (candidates != 0) {
            const auto offset = static_cast<std::size_t>(__builtin_ctz(candidates));
            // The first and last bytes already match, so only the size - 2 bytes between them are
            // compared. Taking the lowest bit first returns the earliest match.
            if (std::memcmp(text + at + offset + 1, needle.data() + 1, size - 2) == 0) return at + offset;
            candidates &= candidates - 1;
        }
    }
#endif
    // Covers the starts left over from the blocks, or all of them without SSE2.
    for (; at <= lastStart; ++at) {
        if (text[at] == needle.front() && std::memcmp(text + at + 1, needle.data() + 1, size - 1) == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace kavrin::pova::orlen
