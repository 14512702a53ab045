#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::data {

using Bytes = std::vector<std::uint8_t>;

// A text encoding for table-file names and values. Texts in the program are UTF-8; the file
// holds them in this encoding. UTF-8 is handled directly, any other encoding through ICU's
// converters (by an ICU converter name such as "GB18030").
class KavrinTextEncoding {
public:
    // UTF-8.
    KavrinTextEncoding();
    // Fails with ArgumentException when ICU has no converter of that name.
    explicit KavrinTextEncoding(std::string name);
    ~KavrinTextEncoding();
    KavrinTextEncoding(const KavrinTextEncoding& other);
    KavrinTextEncoding& operator=(const KavrinTextEncoding& other);

    const std::string& Name() const { return name_; }
    bool IsUtf8() const { return utf8_; }

    // The text's bytes in this encoding; appended to `out`.
    void EncodeTo(std::string_view text, Bytes& out) const;
    Bytes Encode(std::string_view text) const;
    // The bytes' text as UTF-8; ill-formed input becomes U+FFFD, never a failure.
    void DecodeTo(std::span<const std::uint8_t> bytes, std::string& out) const;
    std::string Decode(std::span<const std::uint8_t> bytes) const;
    // The encoded text cut to at most `width` bytes on a character boundary, then filled with
    // `pad` up to exactly `width` bytes; appended to `out`. A field never ends inside a character.
    void EncodeFixedTo(std::string_view text, std::size_t width, std::uint8_t pad, Bytes& out) const;

private:
    struct Converter;
    std::string name_;
    bool utf8_ = true;
    std::unique_ptr<Converter> converter_;
};

// The library's one text encoding, used for every name and value read from or written to a
// table file. UTF-8 until changed.
class KavrinDataRegistry {
public:
    static KavrinDataRegistry& Instance();

    const KavrinTextEncoding& Encoding() const { return encoding_; }
    void SetEncoding(KavrinTextEncoding encoding) { encoding_ = std::move(encoding); }

private:
    KavrinDataRegistry() = default;
    KavrinTextEncoding encoding_;
};

}  // namespace kavrin::data
