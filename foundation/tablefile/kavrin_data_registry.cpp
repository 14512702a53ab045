/*
 * Converts text between UTF-8, which the callers use throughout, and a named encoding. UTF-8
 * itself is recognised by its name and handled without ICU; converter_ is then null, so utf8_ has
 * to be tested before converter_ is used. The methods ending in To append to the caller's buffer
 * and leave what it already holds, which lets a record be put together in one buffer; Encode and
 * Decode wrap them with a fresh one.
 */
#include "foundation/tablefile/kavrin_data_registry.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstring>

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"
#include "foundation/common/utf8.h"
#include "foundation/tablefile/texts.h"

namespace kavrin::data {

namespace {

template <typename Word>
Word Load(const std::uint8_t* p) {
    // Copying with memcpy allows a read from any address, aligned or not.
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Eight bytes at a time, the last eight overlapping what came before: field values are short
// and mostly ASCII.
bool IsAscii(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    const std::size_t size = bytes.size();
    // Gathers the bits of all bytes by OR. With 11 bytes the loads cover 0 to 7 and then 3 to 10;
    // with 5 they cover 0 to 3 and 1 to 4. Reading a byte twice does no harm to an OR.
    std::uint64_t seen = 0;
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 <= size; i += 8) seen |= Load<std::uint64_t>(p + i);
        seen |= Load<std::uint64_t>(p + size - 8);
    } else if (size >= 4) {
        seen = Load<std::uint32_t>(p) | Load<std::uint32_t>(p + size - 4);
    } else {
        for (std::size_t i = 0; i < size; ++i) seen |= p[i];
    }
    // The mask picks the top bit of each byte, set just for values from 0x80 on. Empty input
    // leaves `seen` at zero and counts as ASCII.
    return (seen & 0x8080808080808080ULL) == 0;
}

// Hyphens, underscores and letter case are ignored: "utf-8", "UTF_8" and "Utf8" all match, while
// "UTF-16" folds to "UTF16" and does not.
bool NamesUtf8(std::string_view name) {
    std::string folded;
    for (char c : name) {
        if (c != '-' && c != '_') folded += c;
    }
    return ascii::EqualsIgnoreCase(folded, "UTF8");
}

}  // namespace

// One ICU converter per encoding object. Converters keep state between calls, so each call
// resets it; the library is used from one thread at a time.
struct KavrinTextEncoding::Converter {
    UConverter* handle = nullptr;
    explicit Converter(const std::string& name) {
        UErrorCode status = U_ZERO_ERROR;
        handle = ucnv_open(name.c_str(), &status);
        if (U_FAILURE(status) || handle == nullptr) {
            // A constructor that throws never gets its destructor run, so a handle must be closed
            // here.
            if (handle != nullptr) ucnv_close(handle);
            throw ArgumentException(std::string(texts::kUnknownEncoding) + name);
        }
    }
    ~Converter() { ucnv_close(handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Works in two passes: the first has no buffer and only measures, so a buffer overflow status
    // is the expected outcome there; the second writes into the space added to `out`. On failure
    // `out` keeps its former length and nothing is raised.
    void FromUnicode(const icu::UnicodeString& text, Bytes& out) const {
        ucnv_resetFromUnicode(handle);
        UErrorCode status = U_ZERO_ERROR;
        int32_t needed = ucnv_fromUChars(handle, nullptr, 0, text.getBuffer(), text.length(), &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return;
        std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(needed));
        status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(handle);
        ucnv_fromUChars(handle, reinterpret_cast<char*>(out.data() + start), needed, text.getBuffer(),
                        text.length(), &status);
        // The space is exactly `needed` bytes, with no room for a closing zero; ICU reports that
        // as a warning, which must not discard the result.
        if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) out.resize(start);
    }

    // Appends on success; on failure `out` stays as it was and the caller is not told.
    void ToUnicode(std::span<const std::uint8_t> bytes, std::string& out) const {
        ucnv_resetToUnicode(handle);
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString text(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<int32_t>(bytes.size()), handle, status);
        if (U_FAILURE(status)) return;
        text.toUTF8String(out);
    }
};

KavrinTextEncoding::KavrinTextEncoding() : name_("UTF-8") {}

KavrinTextEncoding::KavrinTextEncoding(std::string name) : name_(std::move(name)), utf8_(NamesUtf8(name_)) {
    // Opened at once, so an unknown encoding name fails here and not at the first conversion.
    if (!utf8_) converter_ = std::make_unique<Converter>(name_);
}

KavrinTextEncoding::~KavrinTextEncoding() = default;

KavrinTextEncoding::KavrinTextEncoding(const KavrinTextEncoding& other)
    : name_(other.name_), utf8_(other.utf8_) {
    // A converter has state and a single owner, so a copy opens its own by name.
    if (!utf8_) converter_ = std::make_unique<Converter>(name_);
}

KavrinTextEncoding& KavrinTextEncoding::operator=(const KavrinTextEncoding& other) {
    if (this != &other) {
        // Opened before any member changes: if it throws, this object still has its old name and
        // converter.
        std::unique_ptr<Converter> converter;
        if (!other.utf8_) converter = std::make_unique<Converter>(other.name_);
        name_ = other.name_;
        utf8_ = other.utf8_;
        converter_ = std::move(converter);
    }
    return *this;
}

void KavrinTextEncoding::EncodeTo(std::string_view text, Bytes& out) const {
    if (utf8_) {
        out.insert(out.end(), text.begin(), text.end());
        return;
    }
    converter_->FromUnicode(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), out);
}

Bytes KavrinTextEncoding::Encode(std::string_view text) const {
    Bytes out;
    EncodeTo(text, out);
    return out;
}

void KavrinTextEncoding::DecodeTo(std::span<const std::uint8_t> bytes, std::string& out) const {
    // Bytes all below 0x80 are appended as they stand whatever the encoding, which spares the ICU
    // call. This relies on the encoding agreeing with ASCII in that range.
    const bool ascii = IsAscii(bytes);
    if (utf8_ || ascii) {
        std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!ascii && !utf8::IsValid(view)) {
            out += utf8::Sanitize(view);
        } else {
            out.append(view);
        }
        return;
    }
    converter_->ToUnicode(bytes, out);
}

std::string KavrinTextEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    std::string out;
    DecodeTo(bytes, out);
    return out;
}

// Adds exactly `width` bytes to `out`: "ab" with width 5 and pad 0x20 becomes 61 62 20 20 20.
void KavrinTextEncoding::EncodeFixedTo(std::string_view text, std::size_t width, std::uint8_t pad,
                                       Bytes& out) const {
    std::size_t start = out.size();
    if (utf8_) {
        std::string_view kept = text.size() <= width ? text : utf8::TruncateBytes(text, width);
        out.insert(out.end(), kept.begin(), kept.end());
    } else {
        EncodeTo(text, out);
        if (out.size() - start > width) {
            // Too long: encode character by character and stop before the first that does not fit.
            out.resize(start);
            Bytes piece;
            std::size_t at = 0;
            while (at < text.size()) {
                std::size_t length = 0;
                utf8::DecodeAt(text, at, &length);
                piece.clear();
                EncodeTo(text.substr(at, length), piece);
                // With width 3 and two characters of two bytes each, the first fits and the second
                // would make 4, so the loop stops and one pad byte fills the field. No character
                // is ever split.
                if (out.size() - start + piece.size() > width) break;
                out.insert(out.end(), piece.begin(), piece.end());
                at += length;
            }
        }
    }
    out.resize(start + width, pad);
}

KavrinDataRegistry& KavrinDataRegistry::Instance() {
    // Built on the first call and shared by all callers after it.
    static KavrinDataRegistry registry;
    return registry;
}

}  // namespace kavrin::data
