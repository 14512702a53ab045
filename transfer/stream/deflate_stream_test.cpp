/*
 * Decodes known bytes, damaged bytes and generated text through the deflate and inflate streams,
 * with memory streams standing at both ends. Most checks go through the Inflate helper, which
 * drains an InflateStream until Read returns 0 and then expects it to have seen the last block.
 * Compressed output is taken from the sink's Contents, so a sink can be inspected while its
 * DeflateStream is still in use.
 */
#include <gtest/gtest.h>

#include "transfer/stream/deflate_stream.h"
#include "transfer/stream/stream_errors.h"

using namespace kavrin::net::stream;

namespace {

// zlib's deflate of "hello": header 78 9C, raw data, Adler-32 trailer.
const Bytes kHelloZlib = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00, 0x06, 0x2c, 0x02, 0x15};
// Cuts the 2 header and 4 trailer bytes off the 13, which leaves 7 bytes of raw deflate data.
const Bytes kHelloRaw(kHelloZlib.begin() + 2, kHelloZlib.end() - 4);

std::string Inflate(Bytes compressed, DeflateFormat format, std::size_t readSize = 4096) {
    InflateStream inflate(std::make_shared<MemoryStream>(std::move(compressed)), format);
    std::string out;
    std::vector<std::uint8_t> block(readSize);
    while (const std::size_t n = inflate.Read(block)) out.append(reinterpret_cast<char*>(block.data()), n);
    EXPECT_TRUE(inflate.Finished());
    return out;
}

// The fixed seed gives the same text on every run, so a failure can be repeated. The state wraps
// at 32 bits, and its upper half picks the word because the low bits of such a generator repeat
// quickly.
std::string Sample(std::size_t size) {
    // Compressible but not trivially so: words from a small vocabulary in a shifting order.
    static const char* words[] = {"alpha ", "bravo ", "charlie ", "delta ", "echo ", "foxtrot\r\n"};
    std::string text;
    std::uint32_t state = 12345;
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % 6];
    }
    text.resize(size);
    return text;
}

}  // namespace

TEST(DeflateStreamTest, InflatesKnownDataInBothFormats) {
    EXPECT_EQ(Inflate(kHelloRaw, DeflateFormat::Raw), "hello");
    EXPECT_EQ(Inflate(kHelloZlib, DeflateFormat::Zlib), "hello");
    // The FTP MODE Z case: skip the two header bytes, read raw data, ignore the trailer after it.
    EXPECT_EQ(Inflate(Bytes(kHelloZlib.begin() + 2, kHelloZlib.end()), DeflateFormat::Raw), "hello");
}

TEST(DeflateStreamTest, BrokenDataIsACompressionError) {
    Bytes badTrailer = kHelloZlib;
    // Turns the last byte 0x15 into 0xea: the deflate data still decodes, and only the checksum
    // comparison can fail.
    badTrailer.back() ^= 0xff;
    // The block takes 3 header bits, five 8-bit literals and a 7-bit end code, 50 bits in all; the
    // 40 bits kept stop inside the last literal.
    Bytes truncated(kHelloRaw.begin(), kHelloRaw.end() - 2);
    // The low three bits of the first byte announce a last block of type 3, which deflate
    // reserves.
    const Bytes garbage = {0xff, 0xff, 0xff, 0xff};
    EXPECT_THROW(Inflate(badTrailer, DeflateFormat::Zlib), CompressionException);
    EXPECT_THROW(Inflate(truncated, DeflateFormat::Raw), CompressionException);
    EXPECT_THROW(Inflate(garbage, DeflateFormat::Raw), CompressionException);
    EXPECT_THROW(Inflate({}, DeflateFormat::Raw), CompressionException);
}

TEST(DeflateStreamTest, EmptyInputFinishesAsOneEmptyBlock) {
    auto sink = std::make_shared<MemoryStream>();
    DeflateStream deflate(sink);
    deflate.Finish();
    deflate.Finish();
    // Bits 1 (last block) and 01 (fixed codes) make 0x03, and the 7-bit end code is all zeros. The
    // second Finish must add nothing to these two bytes.
    EXPECT_EQ(sink->Contents(), (Bytes{0x03, 0x00}));
    EXPECT_EQ(Inflate(sink->Contents(), DeflateFormat::Raw), "");
    EXPECT_THROW(deflate.Write("late"), kavrin::IOException);
}

TEST(DeflateStreamTest, RoundTripsInEitherFormatWithAnyReadSize) {
    const std::string text = Sample(300000);
    for (const auto format : {DeflateFormat::Raw, DeflateFormat::Zlib}) {
        auto sink = std::make_shared<MemoryStream>();
        // Steps of 777 over 300000 bytes make 386 full writes and a last one of 78, since substr
        // stops at the end of the text.
        DeflateStream deflate(sink, format);
        // Writes of uneven sizes, as a transfer loop with a speed limit makes them.
        for (std::size_t at = 0; at < text.size(); at += 777)
            deflate.Write(std::string_view(text).substr(at, 777));
        deflate.Finish();
        EXPECT_EQ(deflate.CompressedBytes(), sink->Contents().size());
        EXPECT_LT(sink->Contents().size(), text.size() / 3);
        for (const std::size_t readSize : {1u, 100u, 8192u}) {
            SCOPED_TRACE(readSize);
            EXPECT_EQ(Inflate(sink->Contents(), format, readSize), text);
        }
    }
}

TEST(DeflateStreamTest, FlushMakesEverythingSoFarDecodable) {
    auto sink = std::make_shared<MemoryStream>();
    DeflateStream deflate(sink);
    deflate.Write("first part, ");
    deflate.Flush();
    // Reads a copy of the sink's bytes, so the sink can go on collecting the second part.
    InflateStream early(std::make_shared<MemoryStream>(sink->Contents()));
    std::uint8_t block[64];
    const std::size_t n = early.Read(block);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), n), "first part, ");
    EXPECT_FALSE(early.Finished());

    deflate.Write("second part");
    deflate.Finish();
    EXPECT_EQ(Inflate(sink->Contents(), DeflateFormat::Raw), "first part, second part");
}

TEST(DeflateStreamTest, EachDirectionRefusesTheOther) {
    auto memory = std::make_shared<MemoryStream>();
    DeflateStream deflate(memory);
    InflateStream inflate(memory);
    std::uint8_t byte;
    EXPECT_THROW(deflate.Read(std::span<std::uint8_t>(&byte, 1)), kavrin::IOException);
    EXPECT_THROW(inflate.Write("x"), kavrin::IOException);
    EXPECT_THROW(DeflateStream(nullptr), kavrin::ArgumentNullException);
}
