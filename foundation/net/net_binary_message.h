#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/net/net_binary_codec.h"
#include "foundation/net/net_message.h"

namespace kavrin::net {

// A message written as, and read from, a self-delimiting binary frame: F7, the content length
// in 4 bytes, the content, FD. It carries every header value, the column types, widths and
// decimals, or instead of tables one text payload.
//
// Fixed-width header fields (code 8, mark 2, tag 4, table name 16) are measured in bytes of
// UTF-8; a text longer than its field, more than 255 tables, more than 65535 columns, or a
// numeric width or decimal count outside 2 bytes is refused when writing (NetMessageException)
// rather than cut. Reading raises NetFormatException for bytes that are not a valid frame, and
// NetMessageException from the model (a duplicate column, decimals on a text column); a read
// that fails leaves the message partly filled. Files and streams raise IOException.
class NetBinaryMessage : public NetMessage {
public:
    using Bytes = std::vector<std::uint8_t>;

    NetBinaryMessage();

    const std::string& HeaderMark() const { return headerMark_; }
    void SetHeaderMark(std::string mark) { headerMark_ = std::move(mark); }
    // Held with the message, never written to a frame.
    std::int32_t ExtraNumber() const { return extraNumber_; }
    void SetExtraNumber(std::int32_t number) { extraNumber_ = number; }

    // The frame. Sets every table's ordinal to its 1-based position.
    Bytes ToBytes();
    void WriteToStream(std::ostream& stream);
    // Written to a temporary file beside `path`, then renamed into place.
    void SaveToFile(const std::string& path);

    // Replaces the tables and header values with the frame's; with `firstTableOnly` only the
    // first table is read and the bytes after it are ignored.
    void LoadFromBytes(std::span<const std::uint8_t> bytes, bool firstTableOnly = false);
    // Reads the stream to its end (however many reads that takes), then loads the bytes.
    void LoadFromStream(std::istream& stream);
    void LoadFromFile(const std::string& path);

    // Debugging text.
    std::string Dump() const;

    // A table block: BE, the body length, the body (ordinal, name, counts, columns, rows).
    static void AppendTable(Bytes& out, const NetTable& table);
    // Empties `table`, then fills it from the block at `position` of `section`, the tables
    // section the block lies in.
    static void ReadTable(NetTable& table, std::span<const std::uint8_t> section, int& position);

private:
    // The start byte, a length placeholder and the content; ToBytes completes the frame.
    Bytes BuildFrameHead();

    std::string headerMark_;
    std::int32_t extraNumber_ = 0;
};

}  // namespace kavrin::net
