/*
 * Implements decimal arithmetic on a 96-bit coefficient, a sign and a scale of 0 to 28 decimal
 * places. Operations widen the coefficients to 256-bit integers and compute there, exactly or with
 * a note that something non-zero was left over. The builder then brings the result back to 96
 * bits, rounding once with halves to even, and throws OverflowException when the integer part does
 * not fit. Parsing, conversion from double and the arithmetic operators end in that builder, while
 * Round and Truncate shorten the coefficient themselves and store it directly. Comparison,
 * addition and remainder first bring both operands to one scale.
 */
#include "foundation/common/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"

namespace kavrin {

namespace {

// An unsigned integer of 256 bits in 32-bit limbs, least significant first: wide enough for
// a 96-bit coefficient scaled by 10^28 and for the product of two coefficients.
struct Big {
    static constexpr int kLimbs = 8;
    // Zero from the start, which Of relies on: it sets the low three limbs and leaves the rest.
    std::array<std::uint32_t, kLimbs> w{};

    static Big Of(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi) {
        Big b;
        b.w[0] = lo;
        b.w[1] = mid;
        b.w[2] = hi;
        return b;
    }
    static Big Of64(std::uint64_t v) {
        return Of(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32), 0);
    }

    bool IsZero() const {
        for (std::uint32_t limb : w) {
            if (limb != 0) return false;
        }
        return true;
    }
    // True when the limbs above the third are zero, which is the condition for storing the value
    // in a Decimal.
    bool Fits96() const {
        for (int i = 3; i < kLimbs; ++i) {
            if (w[i] != 0) return false;
        }
        return true;
    }
    bool IsOdd() const { return (w[0] & 1U) != 0; }

    // Multiplies by m and adds a; the caller keeps the result within 256 bits.
    void MulAdd(std::uint32_t m, std::uint32_t a) {
        std::uint64_t carry = a;
        for (std::uint32_t& limb : w) {
            // The largest case, (2^32 - 1)^2 + (2^32 - 1), is still below 2^64, so the sum cannot
            // overflow. A carry out of the last limb is lost.
            std::uint64_t t = static_cast<std::uint64_t>(limb) * m + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Divides by d (non-zero) and returns the remainder.
    std::uint32_t DivSmall(std::uint32_t d) {
        std::uint64_t rem = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            // Long division from the top limb down. rem is below d, so each partial quotient fits
            // in 32 bits.
            std::uint64_t cur = (rem << 32) | w[i];
            w[i] = static_cast<std::uint32_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<std::uint32_t>(rem);
    }
    void MulPow10(int exponent) {
        // 10^9 is the largest power of ten that fits a 32-bit factor. An exponent of 28 takes
        // three such steps and a final one by 10.
        while (exponent >= 9) {
            MulAdd(1'000'000'000U, 0);
            exponent -= 9;
        }
        static constexpr std::uint32_t kPow[9] = {1,      10,      100,      1000,     10000,
                                                  100000, 1000000, 10000000, 100000000};
        if (exponent > 0) MulAdd(kPow[exponent], 0);
    }
    void AddOne() {
        for (std::uint32_t& limb : w) {
            // A limb that wraps to 0 passes the carry on; the first one that does not ends it.
            if (++limb != 0) break;
        }
    }
    void Add(const Big& other) {
        std::uint64_t carry = 0;
        for (int i = 0; i < kLimbs; ++i) {
            std::uint64_t t = static_cast<std::uint64_t>(w[i]) + other.w[i] + carry;
            w[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Subtracts other, which must not exceed this.
    void Sub(const Big& other) {
        std::int64_t borrow = 0;
        for (int i = 0; i < kLimbs; ++i) {
            std::int64_t t = static_cast<std::int64_t>(w[i]) - other.w[i] - borrow;
            // A negative difference borrows 2^32 from the next limb. For 0 - 1, t is -1, the limb
            // becomes 2^32 - 1 and borrow is 1.
            borrow = t < 0 ? 1 : 0;
            w[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
    }
    static int Compare(const Big& a, const Big& b) {
        for (int i = kLimbs - 1; i >= 0; --i) {
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        }
        return 0;
    }
    static Big Mul(const Big& a, const Big& b) {
        // Both factors are 96-bit coefficients here.
        Big r;
        for (int i = 0; i < 3; ++i) {
            std::uint64_t carry = 0;
            for (int j = 0; j < 3; ++j) {
                std::uint64_t t = static_cast<std::uint64_t>(a.w[i]) * b.w[j] + r.w[i + j] + carry;
                r.w[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            // Plain assignment is enough, since earlier rows reached only as far as limb i + 2.
            r.w[i + 3] = static_cast<std::uint32_t>(carry);
        }
        return r;
    }
    int BitLength() const {
        for (int i = kLimbs - 1; i >= 0; --i) {
            // Skipping zero limbs also keeps __builtin_clz away from 0, for which its result is
            // undefined. With only bit 0 of limb 1 set, the length is 32 + 32 - 31 = 33.
            if (w[i] != 0) return i * 32 + 32 - __builtin_clz(w[i]);
        }
        return 0;
    }
    bool Bit(int index) const { return ((w[index / 32] >> (index % 32)) & 1U) != 0; }
    void ShiftLeft1() {
        // Runs from the top so that each limb takes the old high bit of its lower neighbour before
        // that one is shifted.
        for (int i = kLimbs - 1; i > 0; --i) w[i] = (w[i] << 1) | (w[i - 1] >> 31);
        w[0] <<= 1;
    }
    // Quotient of n / d (d non-zero); the remainder goes to rem.
    static Big DivMod(const Big& n, const Big& d, Big& rem) {
        Big q;
        rem = Big();
        for (int i = n.BitLength() - 1; i >= 0; --i) {
            rem.ShiftLeft1();
            if (n.Bit(i)) rem.w[0] |= 1U;
            if (Compare(rem, d) >= 0) {
                rem.Sub(d);
                q.w[i / 32] |= 1U << (i % 32);
            }
        }
        return q;
    }
};

Big CoefficientOf(const Decimal& d) {
    return Big::Of(d.Lo(), d.Mid(), d.Hi());
}

// Divides c by 10^steps, rounding the discarded digits by the mode. `sticky` tells that the
// exact value had non-zero digits below c already (it lies just above c/10^scale).
void Reduce(Big& c, int steps, MidpointRounding mode, bool sticky, bool truncate = false) {
    // With no digit to drop, sticky has no effect. The parser and the division set it only when
    // the coefficient still has at least one digit too many.
    if (steps <= 0) return;
    std::uint32_t last = 0;
    bool below = sticky;
    for (int i = 0; i < steps; ++i) {
        // Must come before last is overwritten, as the previous digit now belongs to the part
        // below.
        below = below || last != 0;
        last = c.DivSmall(10);
    }
    if (truncate) return;
    bool up = false;
    if (last > 5 || (last == 5 && below)) {
        up = true;
    } else if (last == 5) {
        // c already holds the shortened value, so the parity tested is that of the last digit
        // kept.
        up = mode == MidpointRounding::AwayFromZero || c.IsOdd();
    }
    if (up) c.AddOne();
}

}  // namespace

// Builds a decimal from an exact (or sticky-marked) coefficient at any scale, rounding to the
// nearest representable value, halves to even.
struct DecimalBuilder {
    static Decimal Make(Big c, int scale, bool negative, bool sticky = false) {
        int steps = 0;
        // Reduce in one go so that rounding happens once.
        {
            // The copy is cut without rounding, just to count the digits that must go. Rounding at
            // each step could be wrong: 149 would go to 15 and then to 2, while dropping both
            // digits at once gives 1.
            Big probe = c;
            int probeScale = scale;
            while (probeScale > Decimal::kMaxScale || !probe.Fits96()) {
                // At scale 0 only integer digits are left, and dropping one would change the
                // magnitude.
                if (probeScale == 0)
                    throw OverflowException("Value was either too large or too small for a Decimal.");
                probe.DivSmall(10);
                --probeScale;
                ++steps;
            }
        }
        Reduce(c, steps, MidpointRounding::ToEven, sticky);
        scale -= steps;
        if (!c.Fits96()) {
            // Rounding carried into a 97th bit (2^96 exactly): one more digit goes.
            if (scale == 0) throw OverflowException("Value was either too large or too small for a Decimal.");
            // 2^96 ends in the digit 6, so this step rounds up whatever was discarded before, and
            // the result fits.
            Reduce(c, 1, MidpointRounding::ToEven, false);
            --scale;
        }
        // A negative value that rounds to zero loses its sign.
        return Raw(c, scale, negative && !c.IsZero());
    }
    // Stores the parts as given, without rounding or checks. The caller must make sure that c fits
    // in 96 bits and that scale is 0 to 28.
    static Decimal Raw(const Big& c, int scale, bool negative) {
        Decimal d;
        d.lo_ = c.w[0];
        d.mid_ = c.w[1];
        d.hi_ = c.w[2];
        d.scale_ = static_cast<std::uint8_t>(scale);
        d.negative_ = negative;
        return d;
    }
};

namespace {

// Both coefficients brought to the larger of the two scales.
int Align(const Decimal& a, const Decimal& b, Big& ca, Big& cb) {
    ca = CoefficientOf(a);
    cb = CoefficientOf(b);
    if (a.Scale() < b.Scale()) {
        ca.MulPow10(b.Scale() - a.Scale());
        return b.Scale();
    }
    cb.MulPow10(a.Scale() - b.Scale());
    return a.Scale();
}

// Adds two decimals with the given signs.
Decimal AddSigned(const Decimal& a, bool aNegative, const Decimal& b, bool bNegative) {
    Big ca;
    Big cb;
    int scale = Align(a, b, ca, cb);
    if (aNegative == bNegative) {
        ca.Add(cb);
        return DecimalBuilder::Make(ca, scale, aNegative);
    }
    // Sub needs the larger magnitude first, and the result takes that operand's sign. 1.5 +
    // (-0.25) gives 150 - 25 = 125 at scale 2; equal magnitudes give a zero, which Make leaves
    // unsigned.
    if (Big::Compare(ca, cb) >= 0) {
        ca.Sub(cb);
        return DecimalBuilder::Make(ca, scale, aNegative);
    }
    cb.Sub(ca);
    return DecimalBuilder::Make(cb, scale, bNegative);
}

// Digits kept exactly while parsing; 10^70 still fits the 256-bit accumulator.
constexpr int kMaxParseDigits = 70;

enum class ParseResult { Ok, BadFormat, Overflow };

// Reads the digits into one integer and counts those after the point as the scale, so "1.50" keeps
// 150 at scale 2. The result is written only when Ok is returned.
ParseResult ParseDecimal(std::string_view text, Decimal& result) {
    text = ascii::Trim(text);
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    Big c;
    int kept = 0;         // significant digits accumulated
    int scale = 0;        // fractional digits accumulated
    int dropped = 0;      // integer digits beyond what the accumulator keeps
    bool sticky = false;  // a dropped fractional digit was non-zero
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        char ch = text[i];
        if (ascii::IsDigit(ch)) {
            anyDigit = true;
            // Leading zeros do not use up the digit budget, but after the point they still count
            // for the scale: "0.05" gives coefficient 5 at scale 2.
            if (kept == 0 && ch == '0') {
                if (seenPoint) ++scale;
                continue;
            }
            if (kept < kMaxParseDigits) {
                c.MulAdd(10, static_cast<std::uint32_t>(ch - '0'));
                ++kept;
                if (seenPoint) ++scale;
            } else if (seenPoint) {
                // The scale stays as it is here, since the digit is not in c. Only its being
                // non-zero matters, as it can decide a tie.
                sticky = sticky || ch != '0';
            } else {
                ++dropped;
            }
        } else if (ch == ',' && !seenPoint && anyDigit) {
            // Commas are skipped after the first digit and before the point. Group sizes are not
            // checked, so "1,23" reads as 123.
            continue;
        } else if (ch == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return ParseResult::BadFormat;
        }
    }
    // Rejects empty text, a lone sign and a lone point; "5." and ".5" both pass.
    if (!anyDigit) return ParseResult::BadFormat;
    if (dropped > 0) return ParseResult::Overflow;  // more than 70 integer digits
    // Leading fractional zeros counted into the scale can make it exceed what 256 bits need;
    // any scale beyond 28 + 70 rounds to zero anyway.
    if (scale > Decimal::kMaxScale + kMaxParseDigits) {
        // With at most 70 digits and a scale of 99 or more the value is below 10^-29, less than
        // half of the smallest step.
        result = Decimal::FromParts(0, 0, 0, false, Decimal::kMaxScale);
        return ParseResult::Ok;
    }
    try {
        result = DecimalBuilder::Make(c, scale, negative, sticky);
    } catch (const OverflowException&) {
        return ParseResult::Overflow;
    }
    return ParseResult::Ok;
}

}  // namespace

Decimal Decimal::FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale) {
    if (scale < 0 || scale > kMaxScale) throw ArgumentException("Decimal scale must be between 0 and 28.");
    return DecimalBuilder::Raw(Big::Of(lo, mid, hi), scale, negative);
}

Decimal Decimal::FromDouble(double value) {
    // The bound is 2^96, one more than the largest coefficient. NaN would pass the comparison, so
    // isfinite has to catch it.
    if (!std::isfinite(value) || std::fabs(value) >= 79228162514264337593543950336.0) {
        throw OverflowException("Value was either too large or too small for a Decimal.");
    }
    if (value == 0) return Decimal();
    // Fifteen significant digits: d.dddddddddddddde±x.
    char buffer[40];
    // Fifteen digits hide the binary error of a double: 0.1 gives 1.00000000000000e-01. The text
    // takes far fewer than 40 characters, so the error code can be ignored.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    (void)ec;
    std::uint64_t digits = 0;
    char* p = buffer;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, which is therefore skipped by hand.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // The digits are read as an integer with 14 of them after the point. For 0.1 the exponent is
    // -1 and the scale 15.
    int scale = 14 - exponent;
    // Removes padding zeros but stops at scale 0, where they belong to the integer: 0.1 ends as 1
    // at scale 1, 100.0 as 100 at scale 0.
    while (digits % 10 == 0 && scale > 0) {
        digits /= 10;
        --scale;
    }
    Big c = Big::Of64(digits);
    // Values from 10^15 up have no decimals left. For 1e20 the scale is -6, so the digits are
    // multiplied by 10^6.
    if (scale < 0) {
        c.MulPow10(-scale);
        scale = 0;
    }
    return DecimalBuilder::Make(c, scale, value < 0);
}

Decimal Decimal::Parse(std::string_view text) {
    Decimal result;
    switch (ParseDecimal(text, result)) {
        case ParseResult::Ok:
            return result;
        case ParseResult::Overflow:
            throw OverflowException("Value was either too large or too small for a Decimal.");
        case ParseResult::BadFormat:
            break;
    }
    throw FormatException("The text is not a decimal number: " + std::string(text));
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    Decimal parsed;
    // Overflow and malformed text both end as an empty result; only Parse tells them apart.
    if (ParseDecimal(text, parsed) != ParseResult::Ok) return std::nullopt;
    return parsed;
}

Decimal Decimal::MaxValue() {
    return FromParts(0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU, false, 0);
}
Decimal Decimal::MinValue() {
    return FromParts(0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU, true, 0);
}

double Decimal::ToDouble() const {
    // Going through the exact decimal text leaves a single rounding, done by from_chars, which
    // also ignores the locale. Dividing a converted coefficient by a power of ten could round more
    // than once.
    std::string text = ToString();
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

// Cuts the fraction off toward zero, so -2.9 becomes -2, unlike ToInt32Rounded.
std::int64_t Decimal::ToInt64() const {
    Big c = CoefficientOf(*this);
    Reduce(c, scale_, MidpointRounding::ToEven, false, true);
    std::uint64_t magnitude = (static_cast<std::uint64_t>(c.w[1]) << 32) | c.w[0];
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    // A magnitude of 2^63 exists only on the negative side.
    if (c.w[2] != 0 || magnitude > kLimit || (magnitude == kLimit && !negative_)) {
        throw OverflowException("Value was either too large or too small for an Int64.");
    }
    // Negating while still unsigned is defined even for 2^63, which a signed negation could not
    // represent.
    return negative_ ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// Rounds halves to even before the range check: 2.5 becomes 2 and 3.5 becomes 4.
std::int32_t Decimal::ToInt32Rounded() const {
    Decimal rounded = Round(*this, 0, MidpointRounding::ToEven);
    constexpr std::uint32_t kLimit = 0x80000000U;
    if (rounded.hi_ != 0 || rounded.mid_ != 0 || rounded.lo_ > kLimit ||
        (rounded.lo_ == kLimit && !rounded.negative_)) {
        throw OverflowException("Value was either too large or too small for an Int32.");
    }
    // Widening to 64 bits first allows the magnitude 2^31 to be negated.
    return rounded.negative_ ? static_cast<std::int32_t>(0 - static_cast<std::int64_t>(rounded.lo_))
                             : static_cast<std::int32_t>(rounded.lo_);
}

std::string Decimal::ToString() const {
    Big c = CoefficientOf(*this);
    char digits[40];
    int count = 0;
    // Collects digits lowest first, and at least one, so that zero prints as "0". Padding then
    // goes on until a digit stands before the point: 5 at scale 2 becomes 0.05.
    do {
        digits[count++] = static_cast<char>('0' + c.DivSmall(10));
    } while (!c.IsZero());
    while (count <= scale_) digits[count++] = '0';
    std::string out;
    out.reserve(static_cast<std::size_t>(count) + 2);
    if (IsNegative()) out += '-';
    for (int i = count - 1; i >= 0; --i) {
        out += digits[i];
        // Exactly i digits are still to come, so the point goes where i equals the scale. The i >
        // 0 test avoids a trailing point for integers.
        if (i == scale_ && i > 0) out += '.';
    }
    return out;
}

Decimal Decimal::Round(const Decimal& value, int decimals, MidpointRounding mode) {
    if (decimals < 0 || decimals > kMaxScale)
        throw ArgumentException("Decimal rounding needs 0 to 28 decimals.");
    // Values with fewer decimals come back unchanged and are not padded with zeros.
    if (value.scale_ <= decimals) return value;
    Big c = CoefficientOf(value);
    Reduce(c, value.scale_ - decimals, mode, false);
    // Dropping at least one digit shrinks the coefficient, so even rounding up cannot pass 96 bits
    // and Raw is enough.
    return DecimalBuilder::Raw(c, decimals, value.negative_ && !c.IsZero());
}

Decimal Decimal::Truncate(const Decimal& value) {
    Big c = CoefficientOf(value);
    Reduce(c, value.scale_, MidpointRounding::ToEven, false, true);
    return DecimalBuilder::Raw(c, 0, value.negative_ && !c.IsZero());
}

Decimal Decimal::Floor(const Decimal& value) {
    Decimal cut = Truncate(value);
    // Truncation already rounds positive values down; only a negative value with a fraction needs
    // one more step: -2.5 is cut to -2 and becomes -3.
    if (value.IsNegative() && cut != value) return cut - Decimal(1);
    return cut;
}

Decimal Decimal::Ceiling(const Decimal& value) {
    Decimal cut = Truncate(value);
    // The mirror of Floor: 2.1 is cut to 2 and becomes 3, while -2.9 is already right at -2.
    if (!value.IsNegative() && cut != value) return cut + Decimal(1);
    return cut;
}

Decimal Decimal::Abs(const Decimal& value) {
    Decimal result = value;
    result.negative_ = false;
    return result;
}

Decimal Decimal::operator-() const {
    Decimal result = *this;
    // Zero stays unsigned when negated.
    result.negative_ = !negative_ && !IsZero();
    return result;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return AddSigned(a, a.IsNegative(), b, b.IsNegative());
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return AddSigned(a, a.IsNegative(), b, !b.IsNegative());
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    Big product = Big::Mul(CoefficientOf(a), CoefficientOf(b));
    // The scales add up, to 56 at most: 1.5 * 0.25 is 15 * 25 = 375 at scale 3. Make rounds away
    // whatever exceeds 28 decimals.
    return DecimalBuilder::Make(product, a.Scale() + b.Scale(), a.IsNegative() != b.IsNegative());
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw DivideByZeroException("Attempted to divide by zero.");
    if (a.IsZero()) return Decimal();
    Big numerator = CoefficientOf(a);
    Big divisor = CoefficientOf(b);
    int scale = a.Scale() - b.Scale();
    // A negative scale cannot be stored, so it is moved into the numerator: 1 / 0.25 starts as 1 /
    // 25 at scale -2 and becomes 100 / 25 = 4.
    if (scale < 0) {
        numerator.MulPow10(-scale);
        scale = 0;
    }
    Big rem;
    Big quotient = Big::DivMod(numerator, divisor, rem);
    // Further digits one at a time until the quotient has a digit more than fits.
    while (!rem.IsZero() && scale <= Decimal::kMaxScale && quotient.Fits96()) {
        // rem is below divisor, so ten times it yields one digit of 0 to 9. For 1 / 4 the digits 2
        // and 5 follow and the remainder ends at zero; 1 / 3 goes on to scale 29, one digit more
        // than Make keeps.
        rem.MulAdd(10, 0);
        std::uint32_t digit = 0;
        while (Big::Compare(rem, divisor) >= 0) {
            rem.Sub(divisor);
            ++digit;
        }
        quotient.MulAdd(10, digit);
        ++scale;
    }
    // A remainder left over means the true quotient is slightly larger, so a final digit of 5 is
    // not a tie.
    return DecimalBuilder::Make(quotient, scale, a.IsNegative() != b.IsNegative(), !rem.IsZero());
}

Decimal operator%(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw DivideByZeroException("Attempted to divide by zero.");
    Big ca;
    Big cb;
    int scale = Align(a, b, ca, cb);
    Big rem;
    Big::DivMod(ca, cb, rem);
    // At a common scale the integer remainder is the decimal one: 5.5 % 2 is 55 % 20 = 15 at scale
    // 1, or 1.5. The sign follows a, so -7 % 3 gives -1.
    return DecimalBuilder::Make(rem, scale, a.IsNegative());
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    bool aNegative = a.IsNegative();
    bool bNegative = b.IsNegative();
    if (aNegative != bNegative) return aNegative ? -1 : 1;
    Big ca;
    Big cb;
    // Aligning makes 1.0 and 1.00 equal, since both become 100.
    Align(a, b, ca, cb);
    int magnitude = Big::Compare(ca, cb);
    // Among negative values the larger magnitude is the smaller number.
    return aNegative ? -magnitude : magnitude;
}

}  // namespace kavrin
