#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/ftp/ftp_command.h"

namespace kavrin::net::ftp {

// One reply line of the control connection, split into code, text and continuation flag.
class FtpResponse {
public:
    // No reply yet: code 0 and empty texts.
    FtpResponse() = default;
    // Parses a reply line (without its line end). Never fails: a line without a three-digit
    // code gets code 0.
    explicit FtpResponse(std::string_view rawText);

    // The line as received.
    const std::string& RawText() const { return rawText_; }
    // Everything after the code and its separator, trimmed.
    const std::string& Text() const { return text_; }
    FtpResponseCode Code() const { return code_; }
    // True for a non-final line of a multi-line reply ("230-Welcome").
    bool IsContinuation() const { return isContinuation_; }

    bool operator==(const FtpResponse&) const = default;

private:
    std::string rawText_;
    std::string text_;
    FtpResponseCode code_ = FtpResponseCode::None;
    bool isContinuation_ = false;
};

// The reply lines of the exchange in progress, in arrival order.
class FtpResponseCollection {
public:
    using const_iterator = std::vector<FtpResponse>::const_iterator;

    void Add(FtpResponse response) { items_.push_back(std::move(response)); }
    std::size_t Count() const { return items_.size(); }
    // Throws kavrin::IndexOutOfRangeException outside 0 .. Count() - 1.
    const FtpResponse& operator[](std::size_t index) const;
    void Clear() { items_.clear(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // Every line's raw text followed by CR LF.
    std::string GetRawText() const;
    // The last line, or a reply with code 0 when there is none.
    FtpResponse GetLast() const;

private:
    std::vector<FtpResponse> items_;
};

}  // namespace kavrin::net::ftp
