#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavrin {

// A result outside the range of the numeric type that should hold it.
class OverflowException : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// A division whose divisor is zero.
class DivideByZeroException : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// How a value that lies exactly halfway between two neighbours is rounded.
enum class MidpointRounding { ToEven, AwayFromZero };

// A base-10 number: a 96-bit unsigned coefficient, a sign and a scale of 0..28, so that the
// value is coefficient / 10^scale. Results that need more digits than the coefficient holds
// are rounded to the nearest representable value (halves to even); results beyond
// ±(2^96 − 1) raise OverflowException. The scale is kept through addition and multiplication
// (1.10 + 1 is 2.10), as a money amount expects; equality and ordering compare values
// (1.0 == 1.00). Texts are culture-invariant: '.' decimal point, ASCII digits.
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;  // 0

    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Decimal(
        T value)  // NOLINT(google-explicit-constructor): integers are exact
        : negative_(value < 0) {
        std::uint64_t magnitude = value < 0
                                      ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
        lo_ = static_cast<std::uint32_t>(magnitude);
        mid_ = static_cast<std::uint32_t>(magnitude >> 32);
    }

    // coefficient = hi·2^64 + mid·2^32 + lo; ArgumentException for a scale outside 0..28.
    static Decimal FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale);

    // The double rounded to 15 significant digits (what the double can be trusted to hold),
    // trailing zeros dropped: FromDouble(0.1) is exactly 0.1. OverflowException for NaN,
    // infinities and magnitudes of 2^96 and more; magnitudes below 1e-28 give 0.
    static Decimal FromDouble(double value);

    // White space around, an optional sign, digits with ',' group separators in the integer
    // part and one optional '.', at least one digit; no exponent. More fractional digits than
    // fit are rounded. FormatException for any other text, OverflowException for a value
    // beyond the range.
    static Decimal Parse(std::string_view text);
    static std::optional<Decimal> TryParse(std::string_view text);

    static Decimal MaxValue();  // 2^96 − 1
    static Decimal MinValue();  // −(2^96 − 1)

    std::uint32_t Lo() const { return lo_; }
    std::uint32_t Mid() const { return mid_; }
    std::uint32_t Hi() const { return hi_; }
    int Scale() const { return scale_; }
    bool IsNegative() const { return negative_ && !IsZero(); }
    bool IsZero() const { return lo_ == 0 && mid_ == 0 && hi_ == 0; }

    // Nearest double (correctly rounded from the exact decimal value).
    double ToDouble() const;
    // Integer part (cut toward zero); OverflowException when it does not fit.
    std::int64_t ToInt64() const;
    // Nearest 32-bit integer, halves to even; OverflowException when it does not fit.
    std::int32_t ToInt32Rounded() const;
    // Digits with a '.' before the last Scale() of them; '-' for a negative non-zero value.
    std::string ToString() const;

    static Decimal Round(const Decimal& value, int decimals = 0,
                         MidpointRounding mode = MidpointRounding::ToEven);  // decimals 0..28
    static Decimal Truncate(const Decimal& value);
    static Decimal Floor(const Decimal& value);
    static Decimal Ceiling(const Decimal& value);
    static Decimal Abs(const Decimal& value);

    Decimal operator-() const;
    Decimal operator+() const { return *this; }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // The quotient rounded to the most digits that fit (at most scale 28); an exact quotient
    // gets the smallest scale that holds it (1 / 4 is 0.25). DivideByZeroException for 0.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    // Remainder of the quotient cut toward zero; its sign is that of a.
    friend Decimal operator%(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }
    Decimal& operator%=(const Decimal& other) { return *this = *this % other; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return Compare(a, b) <=> 0;
    }
    // −1, 0 or 1.
    static int Compare(const Decimal& a, const Decimal& b);

private:
    friend struct DecimalBuilder;

    std::uint32_t lo_ = 0;
    std::uint32_t mid_ = 0;
    std::uint32_t hi_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace kavrin
