// Feeds arbitrary bytes to the reply decoding of the request sender: the generic reply, then the
// typed response of its name. Any input either decodes or raises an error; a typed response
// that decoded must describe itself, and whatever it encodes must decode again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_message.h"

using kavrin::pova::pelcor::PelcorCodec;
using kavrin::pova::pelcor::PelcorResponse;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::unique_ptr<PelcorResponse> response;
    try {
        PelcorResponse generic;
        generic.FromBytes(bytes);
        (void)generic.Describe();
        response = PelcorCodec::CreateResponse(generic, bytes);
    } catch (const std::exception&) {
        return 0;
    }
    (void)response->Describe();

    std::vector<std::uint8_t> written;
    try {
        written = response->ToBytes();
    } catch (const std::exception&) {
        return 0;  // a text the XML form cannot carry
    }
    std::unique_ptr<PelcorResponse> again = PelcorCodec::NewResponse(response->CommandName());
    if (again == nullptr) std::abort();
    try {
        again->FromBytes(written);
    } catch (const std::exception&) {
        std::abort();
    }
    return 0;
}
