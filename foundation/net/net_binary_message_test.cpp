/*
 * Checks the frame format from both sides: frames written by hand are compared with what ToBytes
 * gives or are loaded, and frames built by ToBytes are damaged at known offsets to see which check
 * of the reader answers. RichMessage supplies values unlike the defaults, SmallFrame a layout
 * short enough to address byte by byte. FormatFailure and MessageFailure turn an expected
 * exception into its text, so a table of cases can compare messages. Many offsets are fixed
 * numbers and move with the frame layout.
 */
#include "foundation/net/net_binary_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "foundation/common/errors.h"
#include "foundation/net/net_binary_codec.h"
#include "foundation/net/net_binary_texts.h"
#include "foundation/net/net_test_support.h"
#include "platform/base/temp_folder.h"

namespace kavrin::net {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

Bytes Spaces(int n) {
    return Bytes(static_cast<std::size_t>(n), ' ');
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Gives the message of the NetFormatException, or an empty text when nothing was thrown, which
// then fails the comparison with the expected words. An unrelated exception passes through and
// fails the test.
template <class Action>
std::string FormatFailure(Action action) {
    try {
        action();
    } catch (const NetFormatException& error) {
        return error.what();
    }
    return {};
}

// The same for NetMessageException, which writing raises for what a frame cannot hold.
template <class Action>
std::string MessageFailure(Action action) {
    try {
        action();
    } catch (const NetMessageException& error) {
        return error.what();
    }
    return {};
}

// An empty table block as written by hand: marker, body length 31, ordinal, 16-space name,
// no columns, no rows.
Bytes EmptyTableBlock(std::uint8_t ordinal) {
    // The 31 is ordinal 1, name 16, column count 2 and the last 12 zero bytes: columns length, row
    // count and rows length, four each.
    return Join({{0xBE, 0, 0, 0, 31, ordinal}, Spaces(16), {0, 0}, Bytes(12, 0)});
}

// Pins the bytes of an untouched message: two empty tables, mark KV, class '4'. The size is 15 up
// to the end of the code, 32 for the section head, 36 for each table and 1 for the end byte, 120
// in all; the length field holds 114, or 0x72.
TEST(NetBinaryMessageTest, ANewMessageIsTheHandWrittenFrame) {
    NetBinaryMessage message;
    const Bytes expected = Join({
        {0xF7, 0x00, 0x00, 0x00, 0x72, 'L', 'R'},
        Spaces(8),
        {0xB0, 'K', 'V', 0, 0, 0, 0, 2},
        Spaces(4),
        {0x00},
        Spaces(11),
        {'4'},
        Spaces(7),
        EmptyTableBlock(1),
        EmptyTableBlock(2),
        {0xFD},
    });
    const Bytes frame = message.ToBytes();
    EXPECT_EQ(frame.size(), 120u);
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(message.GetTable(1).Ordinal(), 2);
}

// Walks the edges of the length prefix. 254 is the last length one byte can carry, since FF
// announces the long form; 70000 is 0x00011170. The four F7 bytes of the empty text would be
// negative as a length, so they cannot be mistaken for one.
TEST(NetBinaryCodecTest, TextLengthPrefixes) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0xFF, 0xF7, 0xF7, 0xF7, 0xF7}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0x00, 0x00, 0x00, 0xFF}},
        {70000, {0xFF, 0x00, 0x01, 0x11, 0x70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const Bytes bytes = NetBinaryCodec::TextToBytes(text);
        ASSERT_EQ(bytes.size(), c.prefix.size() + (c.length == 0 ? 0 : c.length));
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        int position = 0;
        EXPECT_EQ(NetBinaryCodec::ReadText(bytes, position), text);
        EXPECT_EQ(position, static_cast<int>(bytes.size()));
    }
    // A zero length byte also reads as the empty text; a cut text is refused.
    int position = 0;
    EXPECT_EQ(NetBinaryCodec::ReadText(Bytes{0x00, 'a'}, position), "");
    EXPECT_EQ(position, 1);
    position = 0;
    // The length byte is consumed first, so the failure reports position 1 and the 3 bytes asked
    // for, with only 2 left.
    EXPECT_THAT(FormatFailure([&] {
                    NetBinaryCodec::ReadText(Bytes{0x03, 'a', 'b'}, position);
                }),
                HasSubstr("位置：1，需要字节数：3"));
    position = 0;
    EXPECT_THAT(FormatFailure([&] {
                    NetBinaryCodec::ReadText(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, position);
                }),
                HasSubstr("需要字节数：-2"));
}

// Writing keeps the low bits: 0x12345 loses its leading 1, and 300 minus 256 leaves 44. Reading
// does not extend the sign: FF FE is 65534 and 80 is 128.
TEST(NetBinaryCodecTest, IntegersAreBigEndianAndShortFieldsReadUnsigned) {
    EXPECT_EQ(NetBinaryCodec::Int32ToBytes(-2), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(NetBinaryCodec::Int16ToBytes(0x12345), (Bytes{0x23, 0x45}));
    EXPECT_EQ(NetBinaryCodec::ByteToBytes(300), (Bytes{44}));
    const Bytes bytes{0xFF, 0xFE, 0x80};
    int position = 0;
    EXPECT_EQ(NetBinaryCodec::ReadInt16(bytes, position), 0xFFFE);
    EXPECT_EQ(NetBinaryCodec::ReadInt8(bytes, position), 0x80);
}

// Gives the header values other contents than a new message has, so one that is lost or read from
// the wrong offset shows up. The first table holds the fields, the second the list, and a third
// goes beyond the two a message starts with.
NetBinaryMessage RichMessage() {
    NetBinaryMessage message;
    message.SetHeaderCode("营业");  // six bytes of an eight-byte field
    message.SetExchangeKind(NetExchangeKind::I);
    message.SetHeaderMark("Q");
    message.SetHeaderNumber(-123456);
    message.SetHeaderTag("T1");
    message.SetHeaderByte(300);
    message.SetHeaderClass(static_cast<NetHeaderClass>('7'));
    message.SetExtraNumber(99);
    message.SetField("user", "13800000000");
    message.SetField("名称", "东城营业厅");
    NetTable& list = message.GetListTable();
    list.SetName("halls");
    list.AddColumn("code", NetColumnType::Character, 20);
    list.AddColumn("fee", NetColumnType::Numeric, 10, 2);
    list.AddColumn("note");
    list.AddColumn("gone", NetColumnType::Numeric, 0, 3);  // no width: its decimals are not kept
    list.SetValue(1, 0, "A1");
    list.SetValue(1, 1, "12.50");
    // Beyond 254 bytes, so this cell takes the long length prefix.
    list.SetValue(1, 2, std::string(300, 'n'));
    list.SetValue(2, 0, "B2");  // the rest of row 2 unset
    message.AddTable("third");
    return message;
}

TEST(NetBinaryMessageTest, EveryHeaderValueAndColumnAttributeRoundTrips) {
    NetBinaryMessage written = RichMessage();
    const Bytes frame = written.ToBytes();

    NetBinaryMessage read;
    // Three values that a frame with tables does not carry are set beforehand, to show that
    // loading leaves them alone.
    read.SetText("kept");
    read.SetIgnoreCase(true);
    read.SetExtraNumber(7);
    read.LoadFromBytes(frame);
    EXPECT_EQ(read.HeaderCode(), "营业");
    EXPECT_EQ(read.BodyKind(), NetBodyKind::Tables);
    EXPECT_EQ(read.ExchangeKind(), NetExchangeKind::I);
    EXPECT_EQ(read.HeaderMark(), "Q");
    EXPECT_EQ(read.HeaderNumber(), -123456);
    EXPECT_EQ(read.HeaderTag(), "T1");
    EXPECT_EQ(read.HeaderByte(), 44);  // one byte on the wire
    EXPECT_EQ(read.HeaderClass(), static_cast<NetHeaderClass>('7'));
    EXPECT_EQ(read.ExtraNumber(), 7);  // never written
    EXPECT_EQ(read.Text(), "kept");
    EXPECT_TRUE(read.IgnoreCase());

    ASSERT_EQ(read.TableCount(), 3);
    EXPECT_EQ(read.GetField("名称"), "东城营业厅");
    EXPECT_EQ(read.GetField("user"), "13800000000");
    const NetTable& list = read.GetListTable();
    EXPECT_EQ(list.Name(), "halls");
    EXPECT_EQ(list.Ordinal(), 2);
    EXPECT_EQ(list.GetColumnWidth(0), 20);
    EXPECT_EQ(list.GetColumnType(1), NetColumnType::Numeric);
    EXPECT_EQ(list.GetColumnWidth(1), 10);
    EXPECT_EQ(list.GetColumnDecimals(1), 2);
    // Width 0 is written as flag 0 with nothing after it, so the 3 decimals given in RichMessage
    // come back as 0.
    EXPECT_EQ(list.GetColumnWidth(3), 0);
    EXPECT_EQ(list.GetColumnDecimals(3), 0);
    EXPECT_EQ(testing::Cells(list), testing::Cells(written.GetListTable()));
    EXPECT_EQ(read.GetTable(2).Name(), "third");
}

// Fixed-width fields are measured in bytes: a text that does not fit is refused, never cut.
TEST(NetBinaryMessageTest, WritingRefusesWhatDoesNotFitItsField) {
    struct Case {
        const char* what;
        void (*change)(NetBinaryMessage&);
        std::string_view message;
    };
    // Each case goes past one limit. These Chinese characters take three bytes in UTF-8, so three
    // of them make 9 for the 8-byte code and one makes 3 for the 2-byte mark; 256 tables and 65536
    // columns are one more than their counters hold.
    const Case cases[] = {
        {"code of 9 bytes", [](NetBinaryMessage& m) { m.SetHeaderCode("营业厅"); },
         binary_texts::kCodeTooLong},
        {"mark of 3 bytes", [](NetBinaryMessage& m) { m.SetHeaderMark("东"); }, binary_texts::kMarkTooLong},
        {"tag of 5 bytes", [](NetBinaryMessage& m) { m.SetHeaderTag("ABCDE"); }, binary_texts::kTagTooLong},
        {"name of 18 bytes", [](NetBinaryMessage& m) { m.GetTable(0).SetName("东城区营业大厅"); },
         binary_texts::kTableNameTooLong},
        {"256 tables",
         [](NetBinaryMessage& m) {
             while (m.TableCount() < 256) m.AddTable();
         },
         binary_texts::kTooManyTables},
        {"65536 columns", [](NetBinaryMessage& m) { m.GetTable(0).AddColumns(65536); },
         binary_texts::kTooManyColumns},
        {"numeric width",
         [](NetBinaryMessage& m) { m.GetTable(0).AddColumn("n", NetColumnType::Numeric, 70000); },
         binary_texts::kNumericExtent},
        {"numeric decimals",
         [](NetBinaryMessage& m) { m.GetTable(0).AddColumn("n", NetColumnType::Numeric, 8, 65536); },
         binary_texts::kNumericExtent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetBinaryMessage message;
        c.change(message);
        // The change itself runs outside the helper: setting the value is accepted, and only
        // writing refuses it.
        EXPECT_THAT(MessageFailure([&] { message.ToBytes(); }), HasSubstr(std::string(c.message)));
    }
    // 255 tables and the widest numeric column still fit.
    NetBinaryMessage widest;
    while (widest.TableCount() < 255) widest.AddTable();
    widest.GetTable(0).AddColumn("n", NetColumnType::Numeric, 65535, 65535);
    NetBinaryMessage read;
    read.LoadFromBytes(widest.ToBytes());
    EXPECT_EQ(read.TableCount(), 255);
    EXPECT_EQ(read.GetTable(0).GetColumnDecimals(0), 65535);
}

TEST(NetBinaryMessageTest, FirstTableOnlyIgnoresTheBytesAfterIt) {
    NetBinaryMessage written = RichMessage();
    Bytes frame = written.ToBytes();
    // Spoil the second table's marker: only a full read looks at it.
    const std::size_t second = 47 + 5 + static_cast<std::size_t>(frame[51] | frame[50] << 8);
    // Confirms the offset worked out above: 47 is the first table's marker, 5 covers that marker
    // and its length field, and the rest is the body length from its two low bytes at 50 and 51.
    // Without this check a wrong offset would spoil some other byte.
    ASSERT_EQ(frame[second], 0xBE);
    frame[second] = 0x00;

    NetBinaryMessage first;
    first.LoadFromBytes(frame, true);
    ASSERT_EQ(first.TableCount(), 1);
    EXPECT_EQ(first.GetField("user"), "13800000000");

    NetBinaryMessage all;
    EXPECT_EQ(FormatFailure([&] { all.LoadFromBytes(frame); }), binary_texts::kTableMarker);
    // The second table is added before its marker is looked at, so it counts although nothing was
    // read into it; the third is not reached.
    EXPECT_EQ(all.TableCount(), 2);  // a failed read leaves what it read so far
}

// A text frame has no section head: after 10 bytes for kind, exchange and code the payload runs to
// the end byte. Here it is 9 bytes, so the frame has 25.
TEST(NetBinaryMessageTest, ATextBodyCarriesItsPayloadAndNoTables) {
    NetBinaryMessage written;
    written.SetBodyKind(NetBodyKind::Text);
    written.SetExchangeKind(NetExchangeKind::A);
    written.SetText("回执 ok");
    const Bytes frame = written.ToBytes();
    EXPECT_EQ(frame.size(), 6u + 10 + std::string("回执 ok").size());

    NetBinaryMessage read;
    read.LoadFromBytes(frame);
    EXPECT_EQ(read.TableCount(), 0);
    EXPECT_EQ(read.BodyKind(), NetBodyKind::Text);
    ASSERT_TRUE(read.TextBytes().has_value());
    EXPECT_EQ(testing::AsString(*read.TextBytes()), "回执 ok");
    EXPECT_EQ(read.Text(), "回执 ok");
    EXPECT_EQ(read.ToBytes(), frame);  // the raw payload goes out as it came in
}

// One table "t" with a text column "A" of width 5 and one row holding "x": 104 bytes.
//   0 F7 | 1 length | 5 kind | 6 exchange | 7 code | 15 B0 ... | 47 BE | 48 B | 52 ordinal
//   53 name | 69 C | 71 CL | 75 R | 79 RL | 83 sequence | 85 name length | 86 'A' | 87 type
//   88 flag | 89 width | 93 row number | 97 V | 101 value length | 102 'x' | 103 FD
Bytes SmallFrame() {
    // A new message has two tables; dropping the second makes the block at 47 run up to the end
    // byte.
    NetBinaryMessage message;
    message.RemoveTable(1);
    message.GetTable(0).SetName("t");
    message.GetTable(0).AddColumn("A", NetColumnType::Character, 5);
    message.GetTable(0).SetValue(1, 0, "x");
    return message.ToBytes();
}

void PutInt32At(Bytes& bytes, std::size_t at, std::int32_t value) {
    const Bytes four = NetBinaryCodec::Int32ToBytes(value);
    std::copy(four.begin(), four.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Every format check of the reader, each on a frame that breaks exactly that rule.
TEST(NetBinaryMessageTest, ReadingRefusesEachMalformedFrame) {
    const Bytes good = SmallFrame();
    // The cases address bytes by number; if the layout moves, these two checks stop the test
    // before it damages the wrong places.
    ASSERT_EQ(good.size(), 104u);
    ASSERT_EQ(good[102], 'x');
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
        std::string message;
    };
    // A length of -6 would mean a frame of 0 bytes. 84 plus 5 is 89 in a section of 88. With a
    // columns length of 11 the parts make 52 in a block of 51. No rows leaves all 10 bytes of the
    // rows block unread. The name length 40 stands at offset 2 of the columns block, so the read
    // past it starts at 3.
    const Case cases[] = {
        {"start byte", [](Bytes& b) { b[0] = 0; }, std::string(binary_texts::kFrameStart)},
        {"length field", [](Bytes& b) { PutInt32At(b, 1, 99); }, std::string(binary_texts::kFrameLength)},
        {"negative length", [](Bytes& b) { PutInt32At(b, 1, -6); }, std::string(binary_texts::kFrameLength)},
        {"end byte", [](Bytes& b) { b[103] = 0; }, std::string(binary_texts::kFrameEnd)},
        {"body kind", [](Bytes& b) { b[5] = 'X'; }, std::string(binary_texts::kBodyKind)},
        {"exchange kind", [](Bytes& b) { b[6] = 'X'; }, std::string(binary_texts::kExchangeKind)},
        {"section marker", [](Bytes& b) { b[15] = 0; }, std::string(binary_texts::kSectionMarker)},
        {"table marker", [](Bytes& b) { b[47] = 0; }, std::string(binary_texts::kTableMarker)},
        {"block longer than the section", [](Bytes& b) { PutInt32At(b, 48, 84); },
         std::string(binary_texts::kTableBlockLength) + "84"},
        {"negative block length", [](Bytes& b) { PutInt32At(b, 48, -1); },
         std::string(binary_texts::kTableBlockLength) + "-1"},
        {"block lengths disagree", [](Bytes& b) { PutInt32At(b, 71, 11); },
         std::string(binary_texts::kTableBodyLength1) + "11" + std::string(binary_texts::kTableBodyLength2) +
             "10"},
        {"column sequence", [](Bytes& b) { b[84] = 2; }, std::string(binary_texts::kColumnSequence)},
        {"column type", [](Bytes& b) { b[87] = 'D'; }, std::string(binary_texts::kColumnType)},
        {"extent flag", [](Bytes& b) { b[88] = 2; }, std::string(binary_texts::kExtentFlag)},
        {"row number", [](Bytes& b) { PutInt32At(b, 93, 2); }, std::string(binary_texts::kRowNumber)},
        {"row value length", [](Bytes& b) { PutInt32At(b, 97, 3); }, std::string(binary_texts::kRowLength)},
        {"rows block left over", [](Bytes& b) { PutInt32At(b, 75, 0); },
         std::string(binary_texts::kRowsBlock)},
        {"read past a block", [](Bytes& b) { b[85] = 40; }, "位置：3，需要字节数：40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes frame = good;
        c.spoil(frame);
        NetBinaryMessage message;
        EXPECT_THAT(FormatFailure([&] { message.LoadFromBytes(frame); }), HasSubstr(c.message));
    }
    NetBinaryMessage empty;
    // With no bytes at all the read of the start byte fails, before any look at the length or the
    // last byte.
    EXPECT_THAT(FormatFailure([&] { empty.LoadFromBytes(Bytes{}); }), HasSubstr("需要字节数：1"));
}

// ReadTable stores a row only through SetValue, called once per column, so without columns the
// entry is checked and leaves no trace.
TEST(NetBinaryMessageTest, ARowEntryWithoutColumnsCreatesNoRow) {
    // One table, no columns, one row entry (number 1, no values).
    const Bytes frame = Join({
        {0xF7, 0, 0, 0, 10 + 32 + 5 + 39, 'L', 'R'},
        Spaces(8),
        {0xB0, ' ', ' ', 0, 0, 0, 0, 1},
        Spaces(4),
        {0},
        Spaces(11),
        {'4'},
        Spaces(7),
        {0xBE, 0, 0, 0, 39, 1},
        Spaces(16),
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8},
        {0, 0, 0, 1, 0, 0, 0, 0},
        {0xFD},
    });
    // In the frame above the block is 39: the 31-byte head and 8 for a row number and a zero
    // length. The content is 10 for kind, exchange and code, 32 for the section head, 5 for marker
    // and length, and the 39.
    NetBinaryMessage message;
    message.LoadFromBytes(frame);
    ASSERT_EQ(message.TableCount(), 1);
    EXPECT_EQ(message.GetTable(0).RowCount(), 0);
    // The two spaces are padding and trim away, and the empty mark replaces the default KV.
    EXPECT_EQ(message.HeaderMark(), "");
}

// Plays a receiver whose chunks do not match frames. The first frame is cut after 3 and 60 bytes,
// and its last chunk brings 4 bytes of the second, so TakeFrame must wait, cut at the right byte
// and keep the rest.
TEST(NetByteBufferTest, CutsFramesOutOfArrivingChunks) {
    NetBinaryMessage first;
    first.SetHeaderCode("one");
    NetBinaryMessage second;
    second.SetBodyKind(NetBodyKind::Text);
    second.SetText("two");
    const Bytes a = first.ToBytes();
    const Bytes b = second.ToBytes();

    NetByteBuffer buffer;
    EXPECT_FALSE(buffer.TakeFrame().has_value());
    // Three bytes: not even the length yet.
    buffer.Add(Bytes(a.begin(), a.begin() + 3));
    EXPECT_FALSE(buffer.TakeFrame().has_value());
    buffer.Add(Bytes(a.begin() + 3, a.begin() + 60));
    EXPECT_FALSE(buffer.TakeFrame().has_value());
    EXPECT_EQ(buffer.Size(), 60u);
    // The rest of the first frame with the start of the second.
    Bytes rest(a.begin() + 60, a.end());
    rest.insert(rest.end(), b.begin(), b.begin() + 4);
    buffer.Add(rest);
    auto frame = buffer.TakeFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(*frame, a);
    EXPECT_EQ(buffer.Size(), 4u);
    // F7 and three of the four length bytes are there, so the length is not yet known.
    EXPECT_FALSE(buffer.TakeFrame().has_value());
    buffer.Add(Bytes(b.begin() + 4, b.end()));
    frame = buffer.TakeFrame();
    ASSERT_TRUE(frame.has_value());
    NetBinaryMessage read;
    read.LoadFromBytes(*frame);
    EXPECT_EQ(read.Text(), "two");
    EXPECT_EQ(buffer.Size(), 0u);
}

TEST(NetByteBufferTest, RefusesBadStartsLengthsAndEnds) {
    struct Case {
        const char* what;
        Bytes data;
        std::string_view message;
    };
    // 0x18FFB is 102395; with the 6 bytes around the content the frame would be 102401, one over
    // kMaxFrame. The lone 0x41 is refused at once, without waiting for a length.
    const Case cases[] = {
        {"start", {0x00, 0, 0, 0, 0, 0}, binary_texts::kBufferStart},
        {"start of a short chunk", {0x41}, binary_texts::kBufferStart},
        {"negative length", {0xF7, 0xFF, 0xFF, 0xFF, 0xFF}, binary_texts::kBufferFrameLength},
        {"too long", {0xF7, 0x00, 0x01, 0x8F, 0xFB}, binary_texts::kBufferFrameLength},  // 102,395 + 6
        {"end", {0xF7, 0, 0, 0, 1, 'x', 0x00, 0xF7}, binary_texts::kBufferEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetByteBuffer buffer;
        buffer.Add(c.data);
        EXPECT_EQ(FormatFailure([&] { buffer.TakeFrame(); }), c.message);
    }
    // The largest frame passes the length check; a frame with a bad end has left the buffer.
    NetByteBuffer largest;
    // One less, 102400 in all, is allowed. Only its first 5 bytes are here, so the answer is
    // nothing rather than an error.
    largest.Add(Bytes{0xF7, 0x00, 0x01, 0x8F, 0xFA});
    EXPECT_FALSE(largest.TakeFrame().has_value());
    NetByteBuffer bad;
    bad.Add(Bytes{0xF7, 0, 0, 0, 1, 'x', 0x00, 0xF7});
    EXPECT_ANY_THROW(bad.TakeFrame());
    // Seven of the eight bytes were the bad frame; the F7 behind it stays for the next call.
    EXPECT_EQ(bad.Size(), 1u);
}

// Each Append call adds a chunk of its own, so there are five, of 1, 2, 4, 2 and 2 bytes. Removing
// the first leaves 10 of the 11.
TEST(NetByteBufferTest, AssemblesPieces) {
    NetByteBuffer buffer;
    buffer.AppendByte(0x1FF);
    buffer.AppendInt16(0x0102);
    buffer.AppendInt32(-1);
    buffer.AppendFixedText("ab");
    buffer.AppendText("c");
    EXPECT_EQ(buffer.Count(), 5);
    EXPECT_EQ(buffer.ToArray(), (Bytes{0xFF, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 1, 'c'}));
    buffer.RemoveAt(0);
    EXPECT_EQ(buffer.Size(), 10u);
    buffer.Clear();
    EXPECT_EQ(buffer.Count(), 0);
}

// A stream that hands out at most three bytes per read.
class TrickleBuffer : public std::streambuf {
public:
    explicit TrickleBuffer(Bytes bytes) : bytes_(std::move(bytes)) {}

protected:
    // Called when the current piece is used up; loads up to three more bytes and points the get
    // area at them. The check for the end comes first, so at least one byte is left and chunk_[0]
    // exists.
    int_type underflow() override {
        if (at_ >= bytes_.size()) return traits_type::eof();
        const std::size_t n = std::min<std::size_t>(3, bytes_.size() - at_);
        chunk_.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                      bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        // Without to_int_type a byte FF in a signed char would look like the end of the stream;
        // frames hold such bytes in empty texts.
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    Bytes bytes_;
    std::vector<char> chunk_;
    std::size_t at_ = 0;
};

TEST(NetBinaryMessageTest, StreamsAndFilesCarryTheFrame) {
    NetBinaryMessage written = RichMessage();
    std::ostringstream out;
    written.WriteToStream(out);
    const std::string text = out.str();
    const Bytes frame(text.begin(), text.end());
    EXPECT_EQ(frame, written.ToBytes());

    TrickleBuffer trickle(frame);
    std::istream in(&trickle);
    NetBinaryMessage fromStream;
    // The frame arrives three bytes at a time, and loading must go on to the end of the stream.
    fromStream.LoadFromStream(in);
    EXPECT_EQ(fromStream.GetField("名称"), "东城营业厅");

    platform::TempFolder folder;
    const std::string path = (folder.Path() / "message.bin").string();
    written.SaveToFile(path);
    EXPECT_EQ(testing::ReadBytes(path), frame);
    NetBinaryMessage fromFile;
    fromFile.LoadFromFile(path);
    EXPECT_EQ(testing::Cells(fromFile.GetListTable()), testing::Cells(written.GetListTable()));
    // The file cannot be opened, so this fails before a byte is read or the message changed.
    EXPECT_THROW(fromFile.LoadFromFile(path + ".missing"), IOException);
}

// The dump shows what the message holds: 300 here, although a frame carries 44, and 55 as the code
// of the character '7'. A text body has no mark line.
TEST(NetBinaryMessageTest, DumpShowsTheHeaderAndEveryTable) {
    NetBinaryMessage message = RichMessage();
    const std::string dump = message.Dump();
    EXPECT_THAT(dump, HasSubstr("   mark: Q, number: -123456, table count: 3\r\n"));
    EXPECT_THAT(dump, HasSubstr("   tag: T1, byte: 300, h-class: 55\r\n"));
    EXPECT_THAT(dump, HasSubstr("halls"));
    NetBinaryMessage text;
    text.SetBodyKind(NetBodyKind::Text);
    text.SetText("p");
    EXPECT_THAT(text.Dump(), ::testing::Not(HasSubstr("mark:")));
}

}  // namespace
}  // namespace kavrin::net
