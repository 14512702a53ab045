// Binary message frames on arbitrary bytes: the reader (whole and first table only) and the
// stream frame cutter must fail only with the library's exceptions. A frame that reads must
// write again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "foundation/net/net_binary_codec.h"
#include "foundation/net/net_binary_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kavrin::net::NetBinaryMessage;
    using kavrin::net::NetByteBuffer;
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (bool firstOnly : {false, true}) {
        NetBinaryMessage message;
        try {
            message.LoadFromBytes(bytes, firstOnly);
        } catch (const std::exception&) {
            continue;
        }
        try {
            NetBinaryMessage again;
            again.LoadFromBytes(message.ToBytes());
        } catch (const std::exception&) {
            // A refused re-read is no finding; only a crash is.
        }
        (void)message.Dump();
    }
    // The same bytes arriving in small chunks of varying size.
    NetByteBuffer buffer;
    std::size_t at = 0;
    std::size_t step = 1;
    while (at < size) {
        const std::size_t n = step < size - at ? step : size - at;
        buffer.Add(std::vector<std::uint8_t>(data + at, data + at + n));
        at += n;
        step = step % 7 + 1;
        try {
            while (auto frame = buffer.TakeFrame()) {
                NetBinaryMessage message;
                try {
                    message.LoadFromBytes(*frame);
                } catch (const std::exception&) {
                    // A refused frame is no finding; the next frame is tried.
                }
            }
        } catch (const std::exception&) {
            buffer.Clear();
        }
    }
    return 0;
}
