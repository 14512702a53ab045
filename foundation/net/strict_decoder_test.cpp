#include "foundation/net/strict_decoder.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/common/utf8.h"
#include "foundation/net/net_test_support.h"

namespace kavrin::net::detail {
namespace {

using kavrin::net::testing::BytesOf;
using kavrin::net::testing::ReadBytes;
using namespace std::string_literals;

// The decode as it was first written, to hold the decode to: ICU's converter on the whole text to
// UTF-16 at once, then the units to UTF-8; a surrogate alone found in the units, at the offset
// that conversion gives its unit.
StrictDecoder::Result WholeBufferToUtf8(const char* encoding, std::span<const std::uint8_t> bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(encoding, &status), &ucnv_close);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) ADD_FAILURE() << encoding;
    const char* const begin = reinterpret_cast<const char*>(bytes.data());
    const char* source = begin;
    std::vector<UChar> units(bytes.size() * 2 + 16);
    std::vector<std::int32_t> offsets(units.size(), 0);
    UChar* target = units.data();
    status = U_ZERO_ERROR;
    ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &source, begin + bytes.size(),
                   offsets.data(), true, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) ADD_FAILURE() << encoding << " gives more than two units a byte";
    StrictDecoder::Result result;
    if (U_FAILURE(status)) {
        char invalid[32];
        std::int8_t invalidLength = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter.get(), invalid, &invalidLength, &ignored);
        if (U_FAILURE(ignored)) invalidLength = 0;
        result.invalidAt = static_cast<std::size_t>(source - begin) - static_cast<std::size_t>(invalidLength);
        return result;
    }
    const auto used = static_cast<std::size_t>(target - units.data());
    for (std::size_t i = 0; i < used; ++i) {
        char32_t c = units[i];
        if (U16_IS_LEAD(c) && i + 1 < used && U16_IS_TRAIL(units[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, units[i + 1]);
            ++i;
        } else if (U16_IS_SURROGATE(c)) {
            result.invalidAt = offsets[i] < 0 ? 0 : static_cast<std::size_t>(offsets[i]);
            result.text.clear();
            return result;
        }
        utf8::Append(result.text, c);
    }
    return result;
}

void ExpectAsTheWholeBuffer(const char* encoding, std::span<const std::uint8_t> bytes) {
    std::optional<StrictDecoder> decoder = StrictDecoder::Open(encoding);
    ASSERT_TRUE(decoder) << encoding;
    const StrictDecoder::Result expected = WholeBufferToUtf8(encoding, bytes);
    const StrictDecoder::Result decoded = decoder->ToUtf8(bytes);
    EXPECT_EQ(decoded.invalidAt, expected.invalidAt) << encoding;
    EXPECT_TRUE(decoded.text == expected.text)
        << encoding << ": " << decoded.text.size() << " bytes, not " << expected.text.size();
}

// What the XML fuzzers start from: documents and replies in many encodings, good and bad.
std::vector<std::vector<std::uint8_t>> XmlFuzzSeeds() {
    const std::filesystem::path root(HALVEX_SOURCE_DIR);
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const char* fuzzer : {"net_xml", "net_text", "xml_marks", "protocol_reply"}) {
        std::ifstream list(root / "fuzz" / (std::string(fuzzer) + ".seeds"));
        for (std::string folder; std::getline(list, folder);) {
            if (folder.empty() || folder.starts_with('#')) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
                if (entry.is_regular_file()) seeds.push_back(ReadBytes(entry.path()));
        }
    }
    return seeds;
}

// Every seed in every encoding ICU has: each read as the whole buffer reads it, or refused at the
// same byte.
TEST(StrictDecoderTest, TheFuzzSeedsDecodeAsTheWholeBufferInEveryEncoding) {
    const std::vector<std::vector<std::uint8_t>> seeds = XmlFuzzSeeds();
    ASSERT_GT(seeds.size(), 50u);
    for (std::int32_t i = 0; i < ucnv_countAvailable(); ++i) {
        const char* encoding = ucnv_getAvailableName(i);
        for (const auto& seed : seeds) ExpectAsTheWholeBuffer(encoding, seed);
    }
}

// What a character of several units, a surrogate alone or bytes refused make at the edge of the
// window the decode reads through, and around its second edge: each piece after every count of
// one-unit characters from four before the edge to four after it, at the end of the text and
// before more. Bytes refused after a surrogate alone are the refusal.
TEST(StrictDecoderTest, WhatStraddlesTheWindowDecodesAsTheWholeBuffer) {
    const std::string pair16 = "\x3D\xD8\x00\xDE"s;  // U+1F600 in UTF-16LE
    const struct {
        const char* encoding;
        std::string unit;  // a character of one unit
        std::vector<std::string> pieces;
    } cases[] = {
        {"UTF-16LE", "x\0"s, {pair16, pair16.substr(0, 2), pair16.substr(2), "\x3D"}},
        {"GB18030", "x", {"\x95\x32\x82\x36", "\xD6\xD0", "\xFF", "\x95\x32"}},
        {"UTF-7", "x", {"+2D3eAA-", "+2AA-", "+3gA-", "+2D3YPQ-", "+2AA-\x80"}},
        {"CESU-8",
         "x",
         {"\xED\xA0\xBD\xED\xB8\x80", "\xED\xA0\x80", "\xED\xB8\x80", "\xF0\x9F\x98\x80",
          "\xED\xB8\x80\xFF"}},
        {"SCSU", "x", {"\x0E\xD8\x3D\x0E\xDE\x00"s, "\x0E\xD8\x00"s}},
        {"windows-1252", "x", {"\x80", "\x81"}},
    };
    for (const auto& c : cases) {
        for (const std::string& piece : c.pieces) {
            for (std::size_t edge : {StrictDecoder::kWindowUnits, 2 * StrictDecoder::kWindowUnits}) {
                for (std::size_t units = edge - 4; units <= edge + 4; ++units) {
                    std::string text;
                    for (std::size_t u = 0; u < units; ++u) text += c.unit;
                    text += piece;
                    SCOPED_TRACE(std::to_string(units) + " units before");
                    ExpectAsTheWholeBuffer(c.encoding, BytesOf(text));
                    for (int u = 0; u < 8; ++u) text += c.unit;
                    ExpectAsTheWholeBuffer(c.encoding, BytesOf(text));
                }
            }
        }
    }
}

// Replies of 16 MiB of characters of three UTF-8 bytes each, read whole, and refused at their
// last bytes.
TEST(StrictDecoderTest, SixteenMebibytesDecodeAsTheWholeBuffer) {
    constexpr std::size_t kBytes = 16 * 1024 * 1024;
    const struct {
        const char* encoding;
        std::string character;
        std::string refused;
    } cases[] = {
        {"windows-1252", "\x80", "\x81"},
        {"UTF-16LE", "\x2D\x4E", "\x00\xDC"s},
        {"GB18030", "\xD6\xD0", "\xFF\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        std::string text;
        text.reserve(kBytes);
        while (text.size() < kBytes) text += c.character;
        ExpectAsTheWholeBuffer(c.encoding, BytesOf(text));
        text.replace(text.size() - c.character.size(), c.character.size(), c.refused);
        ExpectAsTheWholeBuffer(c.encoding, BytesOf(text));
    }
}

}  // namespace
}  // namespace kavrin::net::detail
