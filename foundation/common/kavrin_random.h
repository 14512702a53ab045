#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/common/kavrin_random_source.h"

namespace kavrin {

// The character sets of KavrinRandom::RandomChar. A value outside 0 .. 8 draws digits.
enum class KavrinCharSet : int {
    LowerLetters = 0,        // a-z
    UpperLetters = 1,        // A-Z
    Letters = 2,             // A-Z, a-z
    LowerLettersDigits = 3,  // a-z, 0-9
    UpperLettersDigits = 4,  // A-Z, 0-9
    LettersDigits = 5,       // A-Z, a-z, 0-9
    Digits = 6,              // 0-9
    Chinese = 7,             // common Chinese characters (GB2312 level 1)
    MostlyChinese = 8,       // 80 % Chinese, else as LettersDigits
};

// Random numbers, characters, texts and times, all drawn from KavrinRandomSource.
class KavrinRandom {
public:
    KavrinRandom() = delete;

    // Uniform in 0 .. max - 1; 0 when max is 0; ArgumentException for a negative max.
    static int Next(int max);
    // Uniform in min(a, b) .. max(a, b), both included.
    static int NextInRange(int a, int b);

    static char32_t RandomChar(KavrinCharSet code);
    // `count` characters of RandomChar; empty for count <= 0.
    static std::string RandomString(int count, KavrinCharSet code);
    static std::string RandomStringInRange(int min, int max, KavrinCharSet code);

    // One of the 3,755 common characters of GB2312 level 1.
    static char32_t RandomChineseChar();
    static std::string RandomChineseText(int count);
    static std::string RandomChineseText(int min, int max);

    // The text with `count` randomly chosen characters (a position may be hit more than once)
    // replaced by RandomChar(code); the length in characters never changes.
    static std::string ScatterRandomChars(std::string_view text, int count, KavrinCharSet code);
    static std::string ScatterRandomChars(std::string_view text, int min, int max, KavrinCharSet code);

    // Time stamps: a random second of today; a uniform whole second from `first` to `second`
    // (both ends included; ArgumentException when the second is earlier); `dateText` plus
    // 0 .. seconds - 1 seconds. Unparsable texts stand for now.
    static std::string RandomTimeToday();
    static std::string RandomTimeBetween(std::string_view first, std::string_view second);
    static std::string RandomTimeWithin(std::string_view dateText, int seconds);

    // `count` values in 0 .. range - 1, without repeats when `distinct`. ArgumentException when
    // more distinct values are asked for than the range holds (except in the large-count case,
    // which returns the whole shuffled range).
    static std::vector<int> RandomNumbers(int count, int range, bool distinct);
    // Draws Next(range) until the value is not in `used`; the set is not changed.
    // ArgumentException when every value of the range is used.
    static int DrawUnused(const std::set<int>& used, int range);

    // 0 .. n - 1 in random order (ArgumentException for a negative n).
    static std::vector<int> ShuffledRange(int n);
    // A shuffled copy (Fisher-Yates); the given list is unchanged.
    template <typename T>
    static std::vector<T> ShuffleList(const std::vector<T>& list) {
        std::vector<T> copy(list);
        for (std::size_t i = copy.size(); i-- > 1;) {
            const std::size_t j = KavrinRandomSource::Below64(i + 1);
            if (j != i) std::swap(copy[i], copy[j]);
        }
        return copy;
    }

    static void Reseed(int seed);
};

}  // namespace kavrin
