#pragma once

#include <cstddef>
#include <cstdint>

// The converter's constant tables, generated from the Unicode Character Database by
// tools/phonetic-tables/generate.py into generated/phonetic_tables.cpp.
namespace kavrin::pova::common::phonetic_data {

inline constexpr std::size_t kSyllableGroupCount = 396;
inline constexpr std::size_t kLevelTwoCount = 3008;
inline constexpr std::size_t kInitialCount = 23;

extern const std::int32_t kSyllableStartCodes[kSyllableGroupCount];
extern const char* const kSyllables[kSyllableGroupCount];
extern const char16_t kLevelTwoCharacters[kLevelTwoCount];
extern const char* const kLevelTwoSpellings[kLevelTwoCount];
extern const char16_t kInitialBoundaryCharacters[kInitialCount];
extern const char kInitialLetters[kInitialCount];

}  // namespace kavrin::pova::common::phonetic_data
