// Feeds arbitrary bytes to the message reader that chooses between the compact text form and
// the XML document. A body read as compact text must write back (as compact text, or as XML
// when a field value holds a character the compact form reserves) and read back to the same
// tables; an XML body only has to be handled without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>

#include "foundation/net/net_text_message.h"
#include "fuzz/net_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    bool isXml = false;
    for (std::uint8_t b : bytes) isXml = isXml || b == '<';

    kavrin::net::NetTextMessage message;
    try {
        message.FromBytes(bytes);
    } catch (const std::exception&) {
        return 0;
    }
    if (isXml) {
        try {
            (void)message.ToBytes();
        } catch (const std::exception&) {
            // A message that cannot be written back is no finding; only a crash is.
        }
        return 0;
    }
    const bool textForm = message.CanUseTextForm();
    std::vector<std::uint8_t> written;
    try {
        written = message.ToBytes();
    } catch (const kavrin::net::NetMessageException&) {
        if (textForm) std::abort();
        return 0;  // a control character the XML form cannot carry
    }
    kavrin::net::NetTextMessage copy;
    try {
        copy.FromBytes(written);
    } catch (const std::exception&) {
        std::abort();
    }
    net_fuzz::RequireSameTables(message, copy);
    return 0;
}
