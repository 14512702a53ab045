/*
 * Compresses what is written and decompresses what is read, each on top of an inner stream. Write,
 * Flush and Finish of the compressor share Run and differ in the flush mode they pass; after
 * Finish, Write throws while Flush and Finish do nothing. The decompressor's Read fetches a new
 * block when zlib has used up the last one, and returns 0 once the end of the compressed data was
 * seen.
 */
#include "transfer/stream/deflate_stream.h"

#include <zlib.h>

#include "foundation/common/errors.h"
#include "transfer/stream/stream_errors.h"

namespace kavrin::net::stream {
namespace {

constexpr std::size_t kBlock = 16384;

int WindowBits(DeflateFormat format) {
    // A negative size tells zlib to leave out its header and checksum; the writing and the reading
    // side must agree on this.
    return format == DeflateFormat::Raw ? -MAX_WBITS : MAX_WBITS;
}

std::string ZlibText(const z_stream& zlib, int rc) {
    // zlib sets msg for some errors only, so the number stands in when there is no text.
    return zlib.msg != nullptr ? zlib.msg : "zlib error " + std::to_string(rc);
}

}  // namespace

DeflateStream::DeflateStream(std::shared_ptr<Stream> inner, DeflateFormat format, int level)
    : inner_(std::move(inner)), zlib_(std::make_unique<z_stream>()) {
    if (!inner_) throw kavrin::ArgumentNullException("inner: a deflate stream needs a stream to write to");
    if (deflateInit2(zlib_.get(), level, Z_DEFLATED, WindowBits(format), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw CompressionException("cannot start the compressor");
    }
}

DeflateStream::~DeflateStream() {
    // Frees zlib's state and writes nothing. Without a call to Finish before, the compressed data
    // has no end mark.
    deflateEnd(zlib_.get());
}

std::size_t DeflateStream::Read(std::span<std::uint8_t>) {
    throw kavrin::IOException("a compressing stream cannot be read");
}

void DeflateStream::Run(int flush, std::span<const std::uint8_t> data) {
    // zlib's field is not const, but deflate only reads the input.
    zlib_->next_in = const_cast<Bytef*>(data.data());
    zlib_->avail_in = static_cast<uInt>(data.size());
    std::uint8_t out[kBlock];
    for (;;) {
        zlib_->next_out = out;
        zlib_->avail_out = sizeof out;
        const int rc = deflate(zlib_.get(), flush);
        if (rc == Z_STREAM_ERROR) throw CompressionException(ZlibText(*zlib_, rc));
        const std::size_t produced = sizeof out - zlib_->avail_out;
        if (produced > 0) {
            inner_->Write(std::span<const std::uint8_t>(out, produced));
            compressedBytes_ += produced;
        }
        // The way out for Z_FINISH, which may need several rounds of the output block before zlib
        // reports the end.
        if (rc == Z_STREAM_END) return;
        // Done when zlib had room to spare: all input taken and the flush complete.
        if (zlib_->avail_out != 0 && zlib_->avail_in == 0 && flush != Z_FINISH) return;
    }
}

void DeflateStream::Write(std::span<const std::uint8_t> data) {
    if (finished_) throw kavrin::IOException("the compressed data is already finished");
    // zlib counts in 32 bits: hand over large writes in pieces.
    while (!data.empty()) {
        const std::size_t piece = std::min<std::size_t>(data.size(), 1u << 30);
        Run(Z_NO_FLUSH, data.first(piece));
        data = data.subspan(piece);
    }
}

void DeflateStream::Flush() {
    if (finished_) return;
    // Brings out what zlib holds back, ending on a byte boundary, so the reader can decode
    // everything written so far.
    Run(Z_SYNC_FLUSH, {});
    inner_->Flush();
}

void DeflateStream::Finish() {
    if (finished_) return;
    Run(Z_FINISH, {});
    // Set after Run, so if the inner stream throws during it, the data does not count as finished.
    finished_ = true;
    inner_->Flush();
}

InflateStream::InflateStream(std::shared_ptr<Stream> inner, DeflateFormat format)
    : inner_(std::move(inner)), zlib_(std::make_unique<z_stream>()), input_(kBlock) {
    if (!inner_) throw kavrin::ArgumentNullException("inner: an inflate stream needs a stream to read from");
    if (inflateInit2(zlib_.get(), WindowBits(format)) != Z_OK)
        throw CompressionException("cannot start the decompressor");
}

InflateStream::~InflateStream() {
    inflateEnd(zlib_.get());
}

void InflateStream::Write(std::span<const std::uint8_t>) {
    throw kavrin::IOException("a decompressing stream cannot be written");
}

std::size_t InflateStream::Read(std::span<std::uint8_t> buffer) {
    // An empty buffer must leave here, as zlib could produce nothing into it and the loop would
    // not end.
    if (finished_ || buffer.empty()) return 0;
    for (;;) {
        if (zlib_->avail_in == 0) {
            const std::size_t n = inner_->Read(input_);
            // An end of the inner stream before zlib saw the last block is a cut, not a normal
            // end, so it does not return 0.
            if (n == 0) throw CompressionException("the compressed data ended before its last block");
            zlib_->next_in = input_.data();
            zlib_->avail_in = static_cast<uInt>(n);
        }
        zlib_->next_out = buffer.data();
        zlib_->avail_out = static_cast<uInt>(std::min<std::size_t>(buffer.size(), 1u << 30));
        const uInt room = zlib_->avail_out;
        const int rc = inflate(zlib_.get(), Z_NO_FLUSH);
        const std::size_t produced = room - zlib_->avail_out;
        if (rc == Z_STREAM_END) {
            finished_ = true;
            return produced;
        }
        // Z_BUF_ERROR means that no progress was possible for now, not that the data is bad.
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw CompressionException("corrupt compressed data: " + ZlibText(*zlib_, rc));
        // With no output yet, as after a header alone, the loop goes on, because returning 0 would
        // look like the end.
        if (produced > 0) return produced;
    }
}

bool InflateStream::DataAvailable() {
    return !finished_ && (zlib_->avail_in > 0 || inner_->DataAvailable());
}

}  // namespace kavrin::net::stream
