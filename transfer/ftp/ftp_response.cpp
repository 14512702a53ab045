/*
 * Parses single reply lines and keeps the lines of one exchange in arrival order. The constructor
 * reads the code from the first three bytes but finds the separator and the text by counting UTF-8
 * characters, so a line without a code can still have a text. The collection hands out references
 * by index, while GetLast returns a copy that outlives Clear.
 */
#include "transfer/ftp/ftp_response.h"

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"

namespace kavrin::net::ftp {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset of the character after the first `count` characters (UTF-8 code points).
std::size_t SkipCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && IsContinuationByte(text[i])) ++i;
    }
    return i;
}

using ascii::IsSpace;
using ascii::Trim;

}  // namespace

FtpResponse::FtpResponse(std::string_view rawText) : rawText_(rawText) {
    if (rawText.size() >= 3 && ascii::IsDigit(rawText[0]) && ascii::IsDigit(rawText[1]) &&
        ascii::IsDigit(rawText[2])) {
        // The number is not checked against the enumerators, so 999 is kept as it is.
        code_ = static_cast<FtpResponseCode>((rawText[0] - '0') * 100 + (rawText[1] - '0') * 10 +
                                             (rawText[2] - '0'));
    }
    // Offsets stop at the line's size, so "22" has neither separator nor text.
    const std::size_t fourth = SkipCharacters(rawText, 3);
    isContinuation_ = fourth < rawText.size() && rawText[fourth] == '-';
    const std::size_t fifth = SkipCharacters(rawText, 4);
    if (fifth < rawText.size()) text_ = std::string(Trim(rawText.substr(fifth)));
}

const FtpResponse& FtpResponseCollection::operator[](std::size_t index) const {
    if (index >= items_.size()) {
        throw IndexOutOfRangeException("FtpResponseCollection index " + std::to_string(index) +
                                       " out of range (" + std::to_string(items_.size()) + " items)");
    }
    return items_[index];
}

std::string FtpResponseCollection::GetRawText() const {
    std::string text;
    for (const FtpResponse& response : items_) {
        text += response.RawText();
        text += "\r\n";
    }
    return text;
}

FtpResponse FtpResponseCollection::GetLast() const {
    return items_.empty() ? FtpResponse() : items_.back();
}

}  // namespace kavrin::net::ftp
