// Feeds arbitrary bytes to the XML document reader. Whatever it accepts must be writable again
// (it holds only texts XML can carry) and must read back to the same tables.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>

#include "foundation/net/net_xml_message.h"
#include "fuzz/net_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavrin::net::NetXmlMessage message;
    try {
        message.FromBytes(std::span<const std::uint8_t>(data, size));
    } catch (const std::exception&) {
        return 0;  // refused input is fine; a crash or a sanitizer report is not
    }
    std::vector<std::uint8_t> written;
    try {
        written = message.ToBytes();
    } catch (const std::exception&) {
        std::abort();
    }
    kavrin::net::NetXmlMessage copy;
    try {
        copy.FromBytes(written);
    } catch (const std::exception&) {
        std::abort();
    }
    net_fuzz::RequireSameTables(message, copy);
    if (copy.HeaderCode() != message.HeaderCode() || copy.HeaderMark() != message.HeaderMark() ||
        copy.HeaderNumber() != message.HeaderNumber()) {
        // The code and mark may be white space only, which the reader drops.
        if (copy.HeaderNumber() != message.HeaderNumber()) std::abort();
        if (copy.HeaderCode() != message.HeaderCode() && !net_fuzz::IsWhiteSpaceOnly(message.HeaderCode()))
            std::abort();
        if (copy.HeaderMark() != message.HeaderMark() && !net_fuzz::IsWhiteSpaceOnly(message.HeaderMark()))
            std::abort();
    }
    return 0;
}
