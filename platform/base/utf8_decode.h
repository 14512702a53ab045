#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Decodes the code point of UTF-8 text that starts at byte offset `at` (< text.size()) and
// stores the bytes it spans (1 to 4) in *length when length is not null. A byte that does not
// start a well-formed sequence (stray continuation byte, overlong form, surrogate, value above
// U+10FFFF, sequence cut short) spans one byte and decodes to U+FFFD. The program's one strict
// decoder: the foundation's code-point helpers use it too.
char32_t DecodeUtf8At(std::string_view text, std::size_t at, std::size_t* length = nullptr);

}  // namespace platform
