// Arbitrary bytes through the code-point helpers, the text helpers and the path-name helpers:
// no crash or sanitizer report, and the invariants that callers build on hold for any input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/common/kavrin_file.h"
#include "foundation/common/kavrin_text.h"
#include "foundation/common/utf8.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrin;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first byte picks a cut position and a width; the rest is the text.
    const std::size_t pick = size > 0 ? data[0] : 0;
    const std::string_view text = size > 0 ? input.substr(1) : input;

    const std::size_t length = utf8::Length(text);
    const std::string clean = utf8::Sanitize(text);
    Check(utf8::IsValid(clean));
    Check(utf8::Length(clean) == length);
    Check(utf8::Decode(text).size() == length);
    Check(utf8::Encode(utf8::Decode(text)) == clean);

    const std::size_t cut = length == 0 ? 0 : pick % (length + 1);
    const std::size_t offset = utf8::ByteOffset(text, cut);
    Check(utf8::IndexOfByte(text, offset) == cut);
    Check(utf8::Left(text, cut) + utf8::Substring(text, cut) == std::string(text));
    Check(utf8::Length(utf8::Left(clean, cut)) == cut);
    const std::string_view head = utf8::TruncateBytes(clean, pick);
    Check(head.size() <= pick && utf8::IsValid(head));
    Check(utf8::Length(utf8::PadLeft(clean, pick % 40)) >= pick % 40);
    utf8::At(text, cut);

    // Separator and key taken from the text itself so that they do occur.
    const std::string_view separator = text.substr(0, pick % 4);
    if (!separator.empty()) {
        std::string joined;
        const auto pieces = KavrinText::SplitByText(text, separator);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            joined += (i == 0 ? "" : std::string(separator)) + pieces[i];
        Check(joined == text);
        Check(static_cast<std::size_t>(KavrinText::CountOccurrences(separator, text)) == pieces.size() - 1);
    }
    KavrinText::ValueOf(text, separator);
    KavrinText::IsInteger(text);
    KavrinText::FromHtml(KavrinText::ToHtml(text));
    Check(KavrinText::DisplayWidth(text) >= static_cast<int>(length));

    Check(KavrinFileUtil::DirectoryPartOf(text) + KavrinFileUtil::FileNamePartOf(text) == std::string(text));
    Check(KavrinFileUtil::RemoveExtension(text) + KavrinFileUtil::ExtensionOf(text) == std::string(text));
    KavrinFileUtil::IsSeparatorAt(text, static_cast<int>(pick) - 3);
    KavrinFileUtil::LastIndexOfAnyChar(separator, text);
    KavrinFileUtil::TrimTrailingSeparator(text);
    return 0;
}
