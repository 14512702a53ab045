/*
 * Turns a message into one binary frame and back. On writing, ToBytes takes the start byte, a
 * length placeholder and the content from BuildFrameHead, which has AppendTable add the tables,
 * then fills in the length and adds the end byte; the stream and file writers send that result. On
 * reading, the stream and file loaders gather bytes for LoadFromBytes, which checks the frame,
 * reads the header and hands the tables section with a running position to ReadTable. Lengths
 * stand ahead of what they measure, so writers reserve four bytes and patch them afterwards.
 */
#include "foundation/net/net_binary_message.h"

#include <fstream>
#include <istream>
#include <ostream>

#include "foundation/common/atomic_file.h"
#include "foundation/common/errors.h"
#include "foundation/net/net_binary_texts.h"
#include "foundation/net/net_util.h"
#include "foundation/net/texts.h"

namespace kavrin::net {

namespace {

using Bytes = std::vector<std::uint8_t>;
using detail::WithDetail;

constexpr std::uint8_t kSectionMarker = 0xB0;
constexpr std::uint8_t kTableMarker = 0xBE;
constexpr int kCodeBytes = 8;
constexpr int kMarkBytes = 2;
constexpr int kTagBytes = 4;
constexpr int kNameBytes = 16;
// Ordinal 1, name 16, column count 2, columns length 4, row count 4 and rows length 4: 31 bytes
// stand before the first column.
constexpr int kTableBodyHead = 31;

// Keeps the low eight bits, so 300 goes out as 44 and -1 as FF.
void PutByte(Bytes& out, std::int32_t value) {
    out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value)));
}

void PutInt16(Bytes& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutInt32(Bytes& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Overwrites the 4-byte placeholder at `at` with `value`.
void PatchInt32(Bytes& out, std::size_t at, std::size_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out[at] = static_cast<std::uint8_t>(v >> 24);
    out[at + 1] = static_cast<std::uint8_t>(v >> 16);
    out[at + 2] = static_cast<std::uint8_t>(v >> 8);
    out[at + 3] = static_cast<std::uint8_t>(v);
}

// A header text in a field of `width` bytes, padded with spaces; a longer text is refused
// rather than cut, so that no character is split and the fields after it stay in place.
void PutFixed(Bytes& out, std::string_view text, std::size_t width, std::string_view tooLong) {
    // Checked before anything is appended. Widths count bytes: a six-byte code gets two spaces, a
    // nine-byte one is refused.
    if (text.size() > width) throw NetMessageException(WithDetail(tooLong, text));
    out.insert(out.end(), text.begin(), text.end());
    out.resize(out.size() + (width - text.size()), ' ');
}

// Lists ASCII characters outright, so the answer does not depend on the locale, and bytes of
// multi-byte UTF-8 characters, all 0x80 or above, do not match.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Takes off the padding PutFixed added; white space that ended the text itself goes with it.
std::string TrimEndWhiteSpace(std::string text) {
    while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
    return text;
}

std::string TrimEndNulAndSpace(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

void Fail(std::string_view text) {
    throw NetFormatException(std::string(text));
}

}  // namespace

NetBinaryMessage::NetBinaryMessage() : headerMark_(binary_labels::kDefaultMark) {}

// The lengths are known only once columns and rows are written. Their places are kept as offsets,
// not pointers, because `out` may reallocate as it grows. An exception midway leaves a partial
// block in `out`.
void NetBinaryMessage::AppendTable(Bytes& out, const NetTable& table) {
    const int columns = table.ColumnCount();
    if (columns > 0xFFFF)
        throw NetMessageException(WithDetail(binary_texts::kTooManyColumns, std::to_string(columns)));
    const int rows = table.RowCount();

    out.push_back(kTableMarker);
    const std::size_t bodyLengthAt = out.size();
    PutInt32(out, 0);
    const std::size_t bodyStart = out.size();
    PutByte(out, table.Ordinal());
    PutFixed(out, table.Name(), kNameBytes, binary_texts::kTableNameTooLong);
    PutInt16(out, columns);
    const std::size_t columnsLengthAt = out.size();
    PutInt32(out, 0);
    PutInt32(out, rows);
    const std::size_t rowsLengthAt = out.size();
    PutInt32(out, 0);

    const std::size_t columnsStart = out.size();
    for (int c = 0; c < columns; ++c) {
        PutInt16(out, c + 1);
        NetBinaryCodec::AppendText(out, table.GetColumnName(c));
        const NetColumnType type = table.GetColumnType(c);
        const std::int32_t width = table.GetColumnWidth(c);
        PutByte(out, static_cast<std::int32_t>(type));
        PutByte(out, width != 0 ? 1 : 0);
        // No width means no extent at all: a numeric column's decimals are dropped too, and flag 0
        // tells the reader that nothing follows.
        if (width == 0) continue;
        if (type == NetColumnType::Numeric) {
            const std::int32_t decimals = table.GetColumnDecimals(c);
            if (width < 0 || width > 0xFFFF || decimals < 0 || decimals > 0xFFFF) {
                throw NetMessageException(WithDetail(binary_texts::kNumericExtent, table.GetColumnName(c)));
            }
            PutInt16(out, width);
            PutInt16(out, decimals);
        } else {
            PutInt32(out, width);
        }
    }
    PatchInt32(out, columnsLengthAt, out.size() - columnsStart);

    const std::size_t rowsStart = out.size();
    for (int r = 1; r <= rows; ++r) {
        PutInt32(out, r);
        const std::size_t valuesLengthAt = out.size();
        PutInt32(out, 0);
        const std::size_t valuesStart = out.size();
        for (int c = 0; c < columns; ++c) NetBinaryCodec::AppendText(out, table.GetValue(r, c));
        PatchInt32(out, valuesLengthAt, out.size() - valuesStart);
    }
    PatchInt32(out, rowsLengthAt, out.size() - rowsStart);
    PatchInt32(out, bodyLengthAt, out.size() - bodyStart);
}

NetBinaryMessage::Bytes NetBinaryMessage::BuildFrameHead() {
    Bytes out;
    out.push_back(kFrameStart);
    PutInt32(out, 0);  // the content length, once known
    PutByte(out, static_cast<std::int32_t>(BodyKind()));
    PutByte(out, static_cast<std::int32_t>(ExchangeKind()));
    PutFixed(out, HeaderCode(), kCodeBytes, binary_texts::kCodeTooLong);

    if (BodyKind() == NetBodyKind::Text) {
        // Raw bytes win over the text, so a payload that was loaded goes out unchanged even where
        // it is not well-formed UTF-8.
        if (TextBytes().has_value()) {
            out.insert(out.end(), TextBytes()->begin(), TextBytes()->end());
        } else {
            const std::string text = Text();
            out.insert(out.end(), text.begin(), text.end());
        }
        return out;
    }

    // The count is one byte on the wire, where 256 would read back as 0.
    const int tables = TableCount();
    if (tables > 0xFF)
        throw NetMessageException(WithDetail(binary_texts::kTooManyTables, std::to_string(tables)));
    out.push_back(kSectionMarker);
    PutFixed(out, headerMark_, kMarkBytes, binary_texts::kMarkTooLong);
    PutInt32(out, HeaderNumber());
    PutByte(out, tables);
    PutFixed(out, HeaderTag(), kTagBytes, binary_texts::kTagTooLong);
    PutByte(out, HeaderByte());
    // Filler of 11 bytes here and 7 below; the reader steps over both without looking at them.
    out.resize(out.size() + 11, ' ');
    PutByte(out, static_cast<std::int32_t>(HeaderClass()));
    out.resize(out.size() + 7, ' ');
    for (int i = 0; i < tables; ++i) {
        // The ordinal follows the position, so it is set on each write, before AppendTable copies
        // it.
        GetTable(i).SetOrdinal(i + 1);
        AppendTable(out, GetTable(i));
    }
    return out;
}

NetBinaryMessage::Bytes NetBinaryMessage::ToBytes() {
    Bytes frame = BuildFrameHead();
    // The length covers what lies between itself and the end byte, hence the patch before the end
    // byte is added: a 120-byte frame carries 114.
    PatchInt32(frame, 1, frame.size() - 5);
    frame.push_back(kFrameEnd);
    return frame;
}

void NetBinaryMessage::WriteToStream(std::ostream& stream) {
    // Built in full first, so a message that is refused leaves the stream untouched.
    const Bytes frame = ToBytes();
    stream.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    if (!stream) throw IOException(std::string(binary_texts::kStreamWrite));
}

void NetBinaryMessage::SaveToFile(const std::string& path) {
    const Bytes frame = ToBytes();
    AtomicWriteFile(path, frame.data(), frame.size());
}

// Works on narrowing spans, from the section to the block to its columns and rows, so a wrong
// length inside one part cannot draw bytes from the next. `position` moves past the block before
// its content is read. A failure leaves `table` empty or partly filled.
void NetBinaryMessage::ReadTable(NetTable& table, std::span<const std::uint8_t> section, int& position) {
    table.Clear();
    if (NetBinaryCodec::ReadByte(section, position) != kTableMarker) Fail(binary_texts::kTableMarker);
    const std::int32_t blockLength = NetBinaryCodec::ReadInt32(section, position);
    // Measures against the whole section, in 64 bits because a length near the int limit plus 5
    // would overflow. Need then measures what is left at `position`: in an 88-byte section with 51
    // bytes left, 83 passes here and is refused there.
    if (blockLength < 0 ||
        static_cast<std::int64_t>(section.size()) < static_cast<std::int64_t>(blockLength) + 5) {
        throw NetFormatException(WithDetail(binary_texts::kTableBlockLength, std::to_string(blockLength)));
    }
    NetBinaryCodec::Need(section, position, blockLength);
    const std::span<const std::uint8_t> body =
        section.subspan(static_cast<std::size_t>(position), static_cast<std::size_t>(blockLength));
    position += blockLength;

    int at = 0;
    const std::int32_t ordinal = NetBinaryCodec::ReadInt8(body, at);
    std::string name = TrimEndWhiteSpace(NetBinaryCodec::ReadFixedText(body, at, kNameBytes));
    const std::int32_t columns = NetBinaryCodec::ReadInt16(body, at);
    const std::int32_t columnsLength = NetBinaryCodec::ReadInt32(body, at);
    const std::int32_t rows = NetBinaryCodec::ReadInt32(body, at);
    const std::int32_t rowsLength = NetBinaryCodec::ReadInt32(body, at);
    // The three parts must fill the block exactly, which also keeps both subspans below inside
    // `body`: 31, columns 10 and rows 10 need a block of 51. The sum is 64-bit because two large
    // lengths would overflow an int.
    if (columnsLength < 0 || rowsLength < 0 ||
        kTableBodyHead + static_cast<std::int64_t>(columnsLength) + rowsLength != blockLength) {
        std::string message(binary_texts::kTableBodyLength1);
        message += std::to_string(columnsLength);
        message += binary_texts::kTableBodyLength2;
        message += std::to_string(rowsLength);
        throw NetFormatException(message);
    }
    table.SetOrdinal(ordinal);
    table.SetName(std::move(name));

    const auto columnBlock = body.subspan(kTableBodyHead, static_cast<std::size_t>(columnsLength));
    at = 0;
    for (int c = 0; c < columns; ++c) {
        if (NetBinaryCodec::ReadInt16(columnBlock, at) != c + 1) Fail(binary_texts::kColumnSequence);
        std::string columnName = NetBinaryCodec::ReadText(columnBlock, at);
        const std::uint8_t type = NetBinaryCodec::ReadByte(columnBlock, at);
        if (type != 'C' && type != 'N') Fail(binary_texts::kColumnType);
        const std::uint8_t flag = NetBinaryCodec::ReadByte(columnBlock, at);
        if (flag > 1) Fail(binary_texts::kExtentFlag);
        std::int32_t width = 0;
        std::int32_t decimals = 0;
        if (flag == 1) {
            if (type == 'C') {
                width = NetBinaryCodec::ReadInt32(columnBlock, at);
            } else {
                width = NetBinaryCodec::ReadInt16(columnBlock, at);
                decimals = NetBinaryCodec::ReadInt16(columnBlock, at);
            }
        }
        table.AddColumn(columnName, static_cast<NetColumnType>(type), width, decimals);
    }

    const auto rowBlock = body.subspan(kTableBodyHead + static_cast<std::size_t>(columnsLength),
                                       static_cast<std::size_t>(rowsLength));
    at = 0;
    for (std::int32_t r = 1; r <= rows; ++r) {
        if (NetBinaryCodec::ReadInt32(rowBlock, at) != r) Fail(binary_texts::kRowNumber);
        const std::int32_t valuesLength = NetBinaryCodec::ReadInt32(rowBlock, at);
        const int valuesStart = at;
        for (int c = 0; c < columns; ++c) table.SetValue(r, c, NetBinaryCodec::ReadText(rowBlock, at));
        if (at - valuesStart != valuesLength) Fail(binary_texts::kRowLength);
    }
    // Catches a row count smaller than the block holds, such as 0 rows with 10 bytes of them.
    if (at != rowsLength) Fail(binary_texts::kRowsBlock);
}

void NetBinaryMessage::LoadFromBytes(std::span<const std::uint8_t> bytes, bool firstTableOnly) {
    // Tables go before the first check, so even a frame refused on its start byte leaves the
    // message without them.
    ClearTables();
    while (TableCount() > 0) RemoveTable(TableCount() - 1);

    int at = 0;
    if (NetBinaryCodec::ReadByte(bytes, at) != kFrameStart) Fail(binary_texts::kFrameStart);
    const std::int32_t length = NetBinaryCodec::ReadInt32(bytes, at);
    // Start byte, length field and end byte make the 6. In 64 bits a negative or huge length
    // simply compares unequal.
    if (static_cast<std::int64_t>(length) + 6 != static_cast<std::int64_t>(bytes.size()))
        Fail(binary_texts::kFrameLength);
    if (bytes.back() != kFrameEnd) Fail(binary_texts::kFrameEnd);

    const std::uint8_t kind = NetBinaryCodec::ReadByte(bytes, at);
    if (kind != 'S' && kind != 'L') Fail(binary_texts::kBodyKind);
    SetBodyKind(static_cast<NetBodyKind>(kind));
    const std::uint8_t exchange = NetBinaryCodec::ReadByte(bytes, at);
    if (exchange != 'R' && exchange != 'A' && exchange != 'I' && exchange != 'C')
        Fail(binary_texts::kExchangeKind);
    SetExchangeKind(static_cast<NetExchangeKind>(exchange));
    SetHeaderCode(TrimEndNulAndSpace(NetBinaryCodec::ReadFixedText(bytes, at, kCodeBytes)));

    // Fifteen bytes precede the body and one follows. In a 15-byte frame the code read takes in
    // the end byte and this becomes -1, which Need refuses before it can turn into a huge subspan
    // length.
    const int bodyLength = static_cast<int>(bytes.size()) - 16;
    NetBinaryCodec::Need(bytes, at, bodyLength);
    const auto body = bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(bodyLength));
    if (kind == 'S') {
        SetTextBytes(Bytes(body.begin(), body.end()));
        return;
    }

    // From here positions count from the section marker, not from the start of the frame.
    at = 0;
    if (NetBinaryCodec::ReadByte(body, at) != kSectionMarker) Fail(binary_texts::kSectionMarker);
    headerMark_ = TrimEndWhiteSpace(NetBinaryCodec::ReadFixedText(body, at, kMarkBytes));
    SetHeaderNumber(NetBinaryCodec::ReadInt32(body, at));
    const std::int32_t tables = NetBinaryCodec::ReadInt8(body, at);
    SetHeaderTag(TrimEndWhiteSpace(NetBinaryCodec::ReadFixedText(body, at, kTagBytes)));
    SetHeaderByte(NetBinaryCodec::ReadInt8(body, at));
    NetBinaryCodec::ReadBytes(body, at, 11);
    SetHeaderClass(static_cast<NetHeaderClass>(NetBinaryCodec::ReadInt8(body, at)));
    NetBinaryCodec::ReadBytes(body, at, 7);

    // The first table only, of a frame that has any.
    const std::int32_t wanted = firstTableOnly ? std::min<std::int32_t>(tables, 1) : tables;
    for (std::int32_t i = 0; i < wanted; ++i) {
        // Added before it is read: a block that fails leaves its table in the message, counted.
        NetTable& table = AddTable();
        ReadTable(table, body, at);
    }
}

void NetBinaryMessage::LoadFromStream(std::istream& stream) {
    Bytes bytes;
    char buffer[64 * 1024];
    // A read that falls short sets the fail bit and ends the loop; its bytes are still appended,
    // by gcount.
    while (stream) {
        stream.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + stream.gcount());
    }
    // Only bad() means an error here, because reaching the end sets the fail bit as well.
    if (stream.bad()) throw IOException(std::string(binary_texts::kStreamRead));
    LoadFromBytes(bytes);
}

void NetBinaryMessage::LoadFromFile(const std::string& path) {
    // Binary mode keeps platforms that translate line ends from changing frame bytes.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw IOException(WithDetail(binary_texts::kFileOpen, path));
    LoadFromStream(stream);
}

std::string NetBinaryMessage::Dump() const {
    bool textBody = false;
    std::string text = DumpHead(textBody);
    if (textBody) return text;
    text += DumpMarkLine(headerMark_);
    text += binary_labels::kTag;
    text += HeaderTag();
    text += binary_labels::kHeaderByte;
    // The held number, not its wire form: 300 shows as 300 though a frame carries 44.
    text += std::to_string(HeaderByte());
    text += binary_labels::kHeaderClass;
    text += std::to_string(static_cast<std::int32_t>(HeaderClass()));
    text += labels::kLineBreak;
    for (int i = 0; i < TableCount(); ++i) text += GetTable(i).Dump();
    return text;
}

}  // namespace kavrin::net
