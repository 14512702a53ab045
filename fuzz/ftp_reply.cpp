// Feeds arbitrary bytes to the reply side of the control connection: decoding in either
// encoding, cutting into lines, reading each line as a reply and collecting them. Nothing may
// fail; decoded text must be well-formed (encoding it again gives the same bytes); every
// reply must agree with its line. The first line also becomes command arguments: a request
// is refused exactly when an argument could carry a second command, and otherwise its bytes
// hold one line end, at the end. Each line is also read as a PASV reply: it gives an address of
// four bytes and a port of 16 bits, or fails with one of the parser's three kinds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common/errors.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/ftp/ftp_request.h"
#include "transfer/ftp/ftp_response.h"
#include "transfer/ftp/ftp_response_queue.h"
#include "transfer/ftp/line_split.h"
#include "transfer/ftp/passive_reply.h"
#include "transfer/ftp/text_encoding.h"

using namespace kavrin::net::ftp;

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void CheckReply(std::string_view line, const FtpResponse& reply) {
    if (reply.RawText() != line) std::abort();
    const int code = static_cast<int>(reply.Code());
    const bool digits = line.size() >= 3 && line[0] >= '0' && line[0] <= '9' && line[1] >= '0' &&
                        line[1] <= '9' && line[2] >= '0' && line[2] <= '9';
    const int expected = digits ? (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0') : 0;
    if (code != expected) std::abort();
    const std::string& text = reply.Text();
    if (!text.empty() && (IsSpace(text.front()) || IsSpace(text.back()))) std::abort();
    if (line.find(text) == std::string_view::npos) std::abort();
    if (reply.IsContinuation() && line.find('-') == std::string_view::npos) std::abort();
}

void CheckPassive(std::string_view line) {
    try {
        const PassiveAddress address = ParsePassiveReply(line);
        if (address.port < 0 || address.port > 65535) std::abort();
        int numbers = 0;
        std::size_t start = 0;
        for (std::size_t dot = 0; dot != std::string::npos; start = dot + 1, ++numbers) {
            dot = address.host.find('.', start);
            const std::string number =
                address.host.substr(start, dot == std::string::npos ? dot : dot - start);
            if (number.empty() || number.size() > 3 || std::stoi(number) > 255) std::abort();
        }
        if (numbers != 4) std::abort();
    } catch (const FtpDataConnectionException&) {
        // A refused reply is a fine outcome; only a crash or a wrong address is a finding.
    } catch (const kavrin::ArgumentOutOfRangeException&) {
        // Likewise.
    } catch (const kavrin::FormatException&) {
        // Likewise.
    }
}

void CheckRequest(const std::string& argument) {
    const bool dangerous = argument.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    try {
        const FtpRequest request(TextEncoding::Utf8(), FtpCommand::Cwd, {argument, "x"});
        if (dangerous) std::abort();
        const std::vector<std::uint8_t> bytes = request.GetBytes();
        if (bytes.size() < 2 || bytes[bytes.size() - 2] != '\r' || bytes.back() != '\n') std::abort();
        for (std::size_t i = 0; i + 2 < bytes.size(); ++i) {
            if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == 0) std::abort();
        }
    } catch (const FtpException&) {
        if (!dangerous) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const TextEncoding encoding : {TextEncoding::Utf8(), TextEncoding::Ascii()}) {
        const std::string text = encoding.GetString(data, size);
        const std::vector<std::uint8_t> again = encoding.GetBytes(text);
        if (std::string_view(reinterpret_cast<const char*>(again.data()), again.size()) != text) std::abort();

        FtpResponseQueue queue;
        std::vector<std::string_view> lines;
        ForEachLine(text, [&](std::string_view line) {
            lines.push_back(line);
            queue.Enqueue(FtpResponse(line));
        });
        FtpResponseCollection collection;
        std::string raw;
        for (const std::string_view line : lines) {
            if (queue.Count() == 0) std::abort();
            const FtpResponse reply = queue.Dequeue();
            CheckReply(line, reply);
            CheckPassive(line);
            collection.Add(reply);
            raw.append(line).append("\r\n");
        }
        if (queue.Count() != 0 || collection.Count() != lines.size() || collection.GetRawText() != raw)
            std::abort();
        if (!lines.empty() && collection.GetLast().RawText() != lines.back()) std::abort();
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckRequest(std::string(
        bytes.substr(0, bytes.find('\n') == std::string_view::npos ? bytes.size() : bytes.find('\n') + 1)));
    return 0;
}
