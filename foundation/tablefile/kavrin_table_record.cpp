#include "foundation/tablefile/kavrin_table_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/utf8.h"
#include "foundation/tablefile/kavrin_data_util.h"
#include "foundation/tablefile/texts.h"

namespace kavrin::data {

namespace {

// 10^0 … 10^15, each exact in a double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Space, or one of \t \n \v \f \r (9 … 13).
bool IsWhiteSpace(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view TrimTrailingSpaces(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}

// An optional '-' and one to nine digits: always inside the 32-bit range, so it can be read
// directly; everything else goes through the general conversion.
bool IsShortIntegerText(std::string_view text) {
    std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    std::size_t digits = text.size() - start;
    return digits > 0 && digits <= 9 && ascii::AllDigits(text.substr(start));
}

std::int32_t TextToInt(std::string_view trimmed) {
    // A short integer text (IsShortIntegerText) is read in the same pass that recognises it.
    const bool negative = !trimmed.empty() && trimmed.front() == '-';
    const std::size_t digits = trimmed.size() - (negative ? 1 : 0);
    if (digits > 0 && digits <= 9) {
        std::int32_t value = 0;
        bool plain = true;
        for (std::size_t i = negative ? 1 : 0; i < trimmed.size() && plain; ++i) {
            const auto digit = static_cast<unsigned>(trimmed[i] - '0');
            plain = digit <= 9;
            value = value * 10 + static_cast<std::int32_t>(digit);
        }
        if (plain) return negative ? -value : value;
    }
    return KavrinConvert::IntTextOr(trimmed, 0);
}

// Plain decimal texts ("-12.50") are read directly; any other form (exponent, groups) goes
// through the general conversion, which gives the same value for the plain ones.
double TextToDouble(std::string_view trimmed) {
    bool plain = !trimmed.empty();
    bool point = false;
    std::size_t digits = 0;
    std::size_t decimals = 0;
    std::uint64_t mantissa = 0;
    for (std::size_t i = 0; i < trimmed.size() && plain; ++i) {
        char c = trimmed[i];
        if (ascii::IsDigit(c)) {
            ++digits;
            if (point) ++decimals;
            if (digits <= 15) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        } else if (c == '.' && !point) {
            point = true;
        } else if (!(c == '-' && i == 0)) {
            plain = false;
        }
    }
    // Up to 15 digits, with digits on both sides of a point: the digits and the power of ten
    // are both exact doubles, so their quotient is the correctly rounded value, the one
    // from_chars gives.
    const bool negative = !trimmed.empty() && trimmed.front() == '-';
    const std::size_t integerDigits = digits - decimals;
    if (plain && digits <= 15 && integerDigits > 0 && (!point || decimals > 0)) {
        const double value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        return negative ? -value : value;
    }
    if (plain && digits > 0) {
        double value = 0;
        auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
        if (result.ec == std::errc() && result.ptr == trimmed.data() + trimmed.size()) return value;
    }
    return KavrinConvert::ToDouble(DynamicValue(trimmed));
}

void AppendFitted(std::string_view text, const KavrinFieldDescriptor& descriptor, Bytes& out) {
    KavrinDataRegistry::Instance().Encoding().EncodeFixedTo(
        text, static_cast<std::size_t>(descriptor.Length()), ' ', out);
}

std::string NumberText(double value, int decimals) {
    if (!std::isfinite(value)) throw std::runtime_error(texts::kNumericField);
    int needed = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(needed), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    return text;
}

}  // namespace

void KavrinFieldValue::SetText(std::string_view value) {
    text_.assign(value);
    kind_ = KavrinFieldType::Text;
}

void KavrinFieldValue::SetInt(std::int32_t value) {
    intValue_ = value;
    kind_ = KavrinFieldType::Integer;
}

void KavrinFieldValue::SetNumber(double value) {
    numberValue_ = value;
    kind_ = KavrinFieldType::Number;
}

void KavrinFieldValue::SetLogical(bool value) {
    logicalValue_ = value;
    kind_ = KavrinFieldType::Logical;
}

void KavrinFieldValue::SetDate(const DateTime& value) {
    dateValue_ = value;
    kind_ = KavrinFieldType::Date;
}

void KavrinFieldValue::SetChar(char16_t value) {
    charValue_ = value;
    kind_ = KavrinFieldType::Character;
}

void KavrinFieldValue::Reset() {
    text_.clear();  // keeps the capacity for the next record
    kind_ = KavrinFieldType::Unset;
    intValue_ = 0;
    numberValue_ = 0.0;
    logicalValue_ = false;
    dateValue_ = DateTime();
    charValue_ = 0;
}

std::string KavrinFieldValue::GetText() const {
    if (kind_ != KavrinFieldType::Text) return {};
    return std::string(TrimTrailingSpaces(text_));
}

std::int32_t KavrinFieldValue::GetInt() const {
    if (kind_ != KavrinFieldType::Text) return 0;
    return TextToInt(Trim(text_));
}

double KavrinFieldValue::GetNumber() const {
    if (kind_ != KavrinFieldType::Text) return 0.0;
    return TextToDouble(Trim(text_));
}

bool KavrinFieldValue::GetLogical() const {
    // Trailing spaces are ignored so that a logical field declared wider than one byte, which
    // the writer pads with spaces, reads back as written; a leading space still reads false.
    if (kind_ != KavrinFieldType::Text) return false;
    std::string_view text = TrimTrailingSpaces(text_);
    return text.size() == 1 && text[0] == kTrueMarker;
}

DateTime KavrinFieldValue::GetDate() const {
    std::string_view text = kind_ == KavrinFieldType::Text ? TrimTrailingSpaces(text_) : kDefaultDateText;
    if (text.size() != 8 || !ascii::AllDigits(text))
        throw FormatException(std::string(texts::kBadDate) + std::string(text));
    // An impossible date (month 13, 30 February) raises the date's own ArgumentException.
    return DateTime(ascii::DigitsValue(text, 0, 4), ascii::DigitsValue(text, 4, 2),
                    ascii::DigitsValue(text, 6, 2));
}

char16_t KavrinFieldValue::GetChar() const {
    if (kind_ != KavrinFieldType::Text || text_.empty()) return u' ';
    char32_t first = utf8::DecodeAt(text_, 0);
    // Outside the 16-bit range the first UTF-16 unit stands for the character.
    if (first > 0xFFFF) return static_cast<char16_t>(0xD800 + ((first - 0x10000) >> 10));
    return static_cast<char16_t>(first);
}

void KavrinFieldValue::Encode(const KavrinFieldDescriptor& descriptor, Bytes& out) const {
    const auto length = static_cast<std::size_t>(descriptor.Length());
    switch (descriptor.Type()) {
        case 'C':
            switch (kind_) {
                case KavrinFieldType::Character:
                    // The character in the library's encoding, not just its low byte, so that a
                    // character beyond ASCII is not written as an unrelated byte.
                    AppendFitted(utf8::Encode(static_cast<char32_t>(charValue_)), descriptor, out);
                    return;
                case KavrinFieldType::Text:
                    AppendFitted(text_, descriptor, out);
                    return;
                case KavrinFieldType::Unset:
                    out.resize(out.size() + length, ' ');
                    return;
                default:
                    throw std::runtime_error(texts::kCharacterField);
            }
        case 'N': {
            const int decimals = descriptor.Decimals();
            double number = 0.0;
            switch (kind_) {
                case KavrinFieldType::Integer:
                    number = intValue_;
                    break;
                case KavrinFieldType::Number:
                    number = numberValue_;
                    break;
                case KavrinFieldType::Unset:
                    break;
                case KavrinFieldType::Text: {
                    std::string_view trimmed = Trim(text_);
                    // A text that is no integer ("12.5", eleven digits) keeps its value through
                    // the floating conversion instead of becoming 0 in a field without decimals.
                    if (decimals == 0 && IsShortIntegerText(trimmed)) {
                        number = TextToInt(trimmed);
                    } else {
                        number = TextToDouble(trimmed);
                    }
                    break;
                }
                default:
                    throw std::runtime_error(texts::kNumericField);
            }
            std::string text = NumberText(number, decimals);
            if (text.size() > length) throw std::runtime_error(texts::kNumberTooLong);
            out.resize(out.size() + (length - text.size()), ' ');
            KavrinDataRegistry::Instance().Encoding().EncodeTo(text, out);
            return;
        }
        case 'D':
            switch (kind_) {
                case KavrinFieldType::Date: {
                    char text[16];
                    std::snprintf(text, sizeof text, "%04d%02d%02d", dateValue_.Year(), dateValue_.Month(),
                                  dateValue_.Day());
                    AppendFitted(text, descriptor, out);
                    return;
                }
                case KavrinFieldType::Text:
                    AppendFitted(text_, descriptor, out);
                    return;
                case KavrinFieldType::Unset:
                    out.resize(out.size() + length, ' ');
                    return;
                default:
                    throw std::runtime_error(texts::kDateField);
            }
        case 'L': {
            bool isTrue = false;
            switch (kind_) {
                case KavrinFieldType::Logical:
                    isTrue = logicalValue_;
                    break;
                case KavrinFieldType::Text:
                    isTrue = !text_.empty() && text_[0] == kTrueMarker;
                    break;
                case KavrinFieldType::Unset:
                    break;
                default:
                    throw std::runtime_error(texts::kLogicalField);
            }
            // The marker, then spaces up to the declared length, so that a logical field wider
            // than one byte keeps the following fields in place.
            if (length == 0) return;
            out.push_back(isTrue ? static_cast<std::uint8_t>(kTrueMarker) : static_cast<std::uint8_t>(' '));
            out.resize(out.size() + length - 1, ' ');
            return;
        }
        default:
            throw std::runtime_error(texts::kUnsupportedType);
    }
}

KavrinTableRecord::KavrinTableRecord(int fieldCount) : fieldCount_(fieldCount < 0 ? 0 : fieldCount) {
    values_.resize(static_cast<std::size_t>(fieldCount_));
}

void KavrinTableRecord::Clear() {
    for (KavrinFieldValue& value : values_) value.Reset();
}

void KavrinTableRecord::ThrowOutOfRange(int position) const {
    throw IndexOutOfRangeException("Column position " + std::to_string(position) + " is outside 0 to " +
                                   std::to_string(fieldCount_ - 1));
}

Bytes KavrinTableRecord::ToBytes(const KavrinColumnIndex& columns) const {
    Bytes out;
    out.push_back(deleted_ ? 0x2A : 0x20);
    const int count = std::min(fieldCount_, columns.Count());
    for (int i = 0; i < count; ++i) values_[static_cast<std::size_t>(i)].Encode(columns.GetByIndex(i), out);
    return out;
}

void KavrinTableRecord::Parse(std::span<const std::uint8_t> bytes, const KavrinColumnIndex& columns) {
    const KavrinTextEncoding& encoding = KavrinDataRegistry::Instance().Encoding();
    if (bytes.empty()) KavrinDataUtil::Need(bytes, 0, 1);  // raises
    deleted_ = bytes[0] == 0x2A;
    int position = 1;
    const int count = std::min(fieldCount_, columns.Count());
    for (int i = 0; i < count; ++i) {
        const int length = columns.GetByIndex(i).Length();
        // The position never passes the end; Need is only asked to raise the error.
        if (length < 0 ||
            static_cast<std::size_t>(length) > bytes.size() - static_cast<std::size_t>(position))
            KavrinDataUtil::Need(bytes, position, length);
        KavrinFieldValue& value = values_[static_cast<std::size_t>(i)];
        value.MutableText().clear();
        encoding.DecodeTo(bytes.subspan(static_cast<std::size_t>(position), static_cast<std::size_t>(length)),
                          value.MutableText());
        value.MarkText();
        position += length;
    }
}

}  // namespace kavrin::data
