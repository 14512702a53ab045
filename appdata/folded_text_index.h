#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::pova::orlen {

// The searched texts of many records, folded already and laid end to end, so that a keyword is
// looked for in one pass over contiguous memory rather than once per record and text.
class FoldedTextIndex {
public:
    void Clear();
    // Starts the next record; the texts added after it are its own.
    void StartRecord();
    // Appends a folded text to the current record (StartRecord first).
    void AddText(std::string_view folded);
    int RecordCount() const { return static_cast<int>(recordFirstText_.size()); }

    // The records, in order and each once, of which some text holds the keyword (folded, not
    // empty). An occurrence reaching from one text into the next is none.
    std::vector<int> FindRecords(std::string_view keyword) const;

private:
    std::string text_;
    std::vector<std::size_t> textStarts_;  // where each text begins in text_
    std::vector<int> textRecord_;          // the record of each text
    std::vector<std::size_t> recordFirstText_;
};

// The first position at or after `from` where `needle` (not empty) starts in `haystack`, or npos:
// std::string_view::find, but comparing sixteen positions at a time for the needle's first and
// last byte, which skips quickly over texts where its first byte is common (the lead byte of a
// Chinese character).
std::size_t FindBytes(std::string_view haystack, std::string_view needle, std::size_t from);

}  // namespace kavrin::pova::orlen
