#pragma once

// Shared helpers of the protocol tests: the hand-written golden texts and decoding a reply the
// way the request sender does (a generic reply first, then the factory).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_message.h"
#include "testsupport/test_files.h"

namespace kavrin::pova::pelcor::testing {

inline std::filesystem::path TestData(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "protocol/testdata" / name;
}

using testsupport::ReadBytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

// A golden reply text: the reply's name, without folder and extension.
inline std::string Golden(const std::string& name) {
    return ReadFile(TestData("replies/" + name + ".txt"));
}

using testsupport::AsString;
using testsupport::BytesOf;

// The sender's two steps: the generic decoding, then the typed response of its name.
inline std::unique_ptr<PelcorResponse> DecodeReply(const std::vector<std::uint8_t>& body) {
    PelcorResponse generic;
    generic.FromBytes(body);
    return PelcorCodec::CreateResponse(generic, body);
}

// A golden reply decoded through the factory and checked to be of the expected class.
template <class Response>
std::unique_ptr<Response> DecodeGolden(const std::string& name) {
    std::unique_ptr<PelcorResponse> response = DecodeReply(ReadBytes(TestData(name)));
    auto* typed = dynamic_cast<Response*>(response.get());
    EXPECT_NE(typed, nullptr) << name;
    if (typed == nullptr) return nullptr;
    response.release();
    return std::unique_ptr<Response>(typed);
}

// A reply text decoded into a fresh object of the class, without the factory.
template <class Response>
Response DecodeText(std::string_view text) {
    Response response;
    response.FromText(text);
    return response;
}

}  // namespace kavrin::pova::pelcor::testing
