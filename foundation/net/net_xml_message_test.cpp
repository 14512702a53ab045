/*
 * Exercises the XML form of a message from both ends: what is written, what is read, which error a
 * bad document raises and what that error leaves in the message. Most tests build a message or a
 * document text in place or take one from the test data folder, pass it through ToBytes,
 * FromBytes, FromText or FromFile, and compare header values, table counts and cells. A new
 * message already holds two tables, fields at index 0 and list at index 1, and many expected
 * counts rest on that. Larger tests cross a table of cases with a table of ways to read, making a
 * new message for each pair so that no result leaks into the next.
 */
#include "foundation/net/net_xml_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/common/errors.h"
#include "foundation/common/utf8.h"
#include "foundation/net/net_test_support.h"
#include "foundation/net/net_text_message.h"
#include "platform/base/temp_folder.h"

namespace kavrin::net {
namespace {

using namespace kavrin::net::testing;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The message that testdata/full.xml describes.
NetXmlMessage FullMessage() {
    // Starts from the two tables a new message holds and adds a third at the end, so the order of
    // these calls fixes the table positions in the golden document.
    NetXmlMessage message;
    message.SetHeaderCode("A1B2");
    message.SetHeaderNumber(-42);
    message.SetHeaderMark("MK");
    message.GetTable(0).SetName("fields");
    message.SetField("command", "QueryFee");
    // The characters that XML reserves stand in a value on purpose: they must be escaped in the
    // document and come back unchanged.
    message.SetField("note", "a < b && c > d");
    message.GetTable(1).SetName("list");
    message.AddListColumn("id");
    message.AddListColumn("名称");
    // Adds a column without a name. It is written with an empty name attribute, which ReadTable
    // takes as an unnamed column; a missing attribute would be an error there.
    message.AddListColumns(1);
    // Rows count from 1 and columns from 0, and a column can be given by index or by name. Row 1
    // never gets a value in column 2, so its third cell is written empty and read back as "".
    message.SetListValue(1, 0, "1");
    message.SetListValue(1, "名称", "东城营业厅");
    message.SetListValue(2, "id", "2");
    message.SetListValue(2, 1, "x=y|z \"q\" 'a'");
    message.SetListValue(2, 2, "tab\there");
    // A table with neither name nor columns: the name attribute is left out of the document, and
    // the reader must still count the table.
    message.AddTable();
    return message;
}

// A message whose hooks copy one property in and out, counting the calls.
class HookedMessage : public NetXmlMessage {
public:
    std::string property;
    int reads = 0;
    int writes = 0;
    // Makes ReadFields throw, to show that a hook that fails does not count as run.
    bool failRead = false;

protected:
    // Writes into the field table, so the value reaches the document only if the hook runs before
    // the document is built.
    void WriteFields() override {
        ++writes;
        SetField("prop", property);
    }
    void ReadFields() override {
        // Counted before the throw, so a failed attempt is included in the number: one failure and
        // one success give 2.
        ++reads;
        if (failRead) throw std::runtime_error("hook failed");
        property = TryGetField("prop", "");
    }
};

// A read that must raise the XML error, and no other, naming its cause.
void ExpectXmlError(const std::function<void()>& read, const std::string& cause) {
    // The handler for the XML error must stand first, since the one for std::exception would take
    // it as well. Any other exception is reported with its text instead of ending the test, so
    // loops over many documents go on.
    try {
        read();
        ADD_FAILURE() << "no error";
    } catch (const XmlException& error) {
        EXPECT_THAT(error.what(), HasSubstr(cause));
    } catch (const std::exception& error) {
        ADD_FAILURE() << "not the XML error: " << error.what();
    }
}

// With no code, no mark and the number 0, BuildDocument writes no header element, so the golden
// file holds the declaration, the root and the two tables of a new message. The byte-order mark is
// part of the comparison.
TEST(NetXmlMessageTest, EmptyMessageWritesTheGoldenDocument) {
    NetXmlMessage message;
    EXPECT_EQ(AsString(message.ToBytes()), ReadFile(TestData("empty.xml")));
    EXPECT_THAT(message.ToString(), StartsWith("\xEF\xBB\xBF<?xml"));
}

TEST(NetXmlMessageTest, FullMessageWritesTheGoldenDocument) {
    NetXmlMessage message = FullMessage();
    // Compares bytes, so indentation, attribute order and escaping are all fixed by the golden
    // file; a change to any of them in BuildDocument shows here even if the result reads back the
    // same.
    EXPECT_EQ(AsString(message.ToBytes()), ReadFile(TestData("full.xml")));
}

TEST(NetXmlMessageTest, ReadsTheGoldenDocument) {
    NetXmlMessage message;
    message.FromFile(TestData("full.xml"));
    EXPECT_EQ(message.HeaderCode(), "A1B2");
    EXPECT_EQ(message.HeaderNumber(), -42);
    EXPECT_EQ(message.HeaderMark(), "MK");
    // Three and not five: FillFrom removes the two tables of a new message before it adds the
    // document's.
    ASSERT_EQ(message.TableCount(), 3);
    EXPECT_EQ(message.GetTable(0).Name(), "fields");
    EXPECT_EQ(message.GetField("note"), "a < b && c > d");
    EXPECT_EQ(message.GetTable(1).Name(), "list");
    EXPECT_EQ(ColumnNames(message.GetListTable()), (Names{"id", "名称", ""}));
    EXPECT_EQ(Cells(message.GetListTable()),
              (Rows{{"1", "东城营业厅", ""}, {"2", "x=y|z \"q\" 'a'", "tab\there"}}));
    EXPECT_EQ(message.GetTable(2).Name(), "");
    EXPECT_EQ(message.GetTable(2).ColumnCount(), 0);
    // What the form does not carry comes back as a plain text column.
    EXPECT_EQ(message.GetListTable().GetColumnType(0), NetColumnType::Character);
}

// The header values set first show what a document without those elements leaves alone, while the
// number it does hold replaces the 0 of a new message.
TEST(NetXmlMessageTest, ReaderIsTolerantOutsideTheTables) {
    NetXmlMessage message;
    message.SetHeaderCode("KEEP");
    message.SetHeaderMark("OLD");
    message.FromFile(TestData("tolerant.xml"));
    EXPECT_EQ(message.HeaderCode(), "KEEP");  // absent from the document
    EXPECT_EQ(message.HeaderMark(), "OLD");
    EXPECT_EQ(message.HeaderNumber(), 7);
    ASSERT_EQ(message.TableCount(), 2);
    const NetTable& first = message.GetTable(0);
    EXPECT_EQ(first.Name(), "first");
    EXPECT_EQ(ColumnNames(first), (Names{"a", "", "b"}));
    EXPECT_EQ(Cells(first),
              (Rows{{"plain", "<kept> & raw", ""}, {"mixed inner text", "line one\r\nline two", ""}}));
    EXPECT_EQ(ColumnNames(message.GetTable(1)), (Names{"only"}));
    EXPECT_EQ(message.GetTable(1).RowCount(), 0);
}

// A file is parsed where it was read into; bytes handed in are not the reader's to change. Both
// must read alike.
TEST(NetXmlMessageTest, ReadsOtherEncodingsFromTheByteOrderMark) {
    // FromBytes and FromFile take different paths (ParseXmlBytes and ParseOwnXmlBytes). For UTF-16
    // both must first decode into a new UTF-8 text, which is then parsed in place.
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "bytes");
        NetXmlMessage message;
        if (fromFile) {
            message.FromFile(TestData("utf16le.xml"));
        } else {
            message.FromBytes(ReadBytes(TestData("utf16le.xml")));
        }
        EXPECT_EQ(message.HeaderCode(), "U16");
        ASSERT_EQ(message.TableCount(), 1);
        EXPECT_EQ(message.GetTable(0).GetColumnName(0), "城市");
        EXPECT_EQ(message.GetTable(0).GetValue(1, 0), "北京");
    }
}

// A text of characters below U+10000 in UTF-8 (`width` 1), UTF-16 (2) or UTF-32 (4).
std::vector<std::uint8_t> Encoded(std::u32string_view text, int width, bool bigEndian) {
    std::string bytes;
    for (char32_t c : text) {
        if (width == 1) {
            utf8::Append(bytes, c);
            continue;
        }
        for (int i = 0; i < width; ++i) {
            // Byte i holds the bits from this shift on. For U+FEFF in two bytes, little endian
            // shifts by 0 and then 8, giving FF FE; big endian shifts by 8 and then 0, giving FE
            // FF. No surrogate pairs are formed, so with width 2 a character from U+10000 on would
            // lose its upper bits.
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            bytes += static_cast<char>((c >> shift) & 0xFF);
        }
    }
    return BytesOf(bytes);
}

// A byte-order mark opens the document; a second one is text before the root in every encoding
// that has a mark.
TEST(NetXmlMessageTest, ASecondByteOrderMarkIsRefusedInEveryEncoding) {
    // Holds ASCII characters alone, so the same text can be put into each of the encodings by
    // Encoded.
    const std::u32string body =
        U"<message><tables><table><columns><column name='a'/></columns>"
        U"<rows><row><cell>v</cell></row></rows></table></tables></message>";
    const struct {
        const char* what;
        std::u32string document;
    } documents[] = {
        {"no declaration", body},
        {"a declaration", U"<?xml version='1.0'?>" + body},
    };
    const struct {
        const char* name;
        int width;
        bool bigEndian;
    } encodings[] = {
        {"UTF-8", 1, false},    {"UTF-16LE", 2, false}, {"UTF-16BE", 2, true},
        {"UTF-32LE", 4, false}, {"UTF-32BE", 4, true},
    };
    for (const auto& d : documents)
        for (const auto& e : encodings) {
            SCOPED_TRACE(std::string(d.what) + ", " + e.name);
            NetXmlMessage message;
            // One mark is accepted with and without a declaration after it. This read also shows
            // that the document itself is good, so the failure below can come only from the second
            // mark.
            message.FromBytes(Encoded(U"\uFEFF" + d.document, e.width, e.bigEndian));
            ASSERT_EQ(message.TableCount(), 1);
            EXPECT_EQ(Cells(message.GetTable(0)), (Rows{{"v"}}));
            ExpectXmlError(
                [&] { message.FromBytes(Encoded(U"\uFEFF\uFEFF" + d.document, e.width, e.bigEndian)); },
                "XML 文档的根元素之外有文本");
        }
}

TEST(NetXmlMessageTest, RoundTripKeepsWhatTheFormCarries) {
    NetXmlMessage message;
    // The largest 32-bit value, to show that the number survives its way through decimal text and
    // back.
    message.SetHeaderNumber(2147483647);
    // Used as a column name, so it travels as an attribute value, while the values below travel as
    // element text. The two are escaped by different rules and are therefore tested apart.
    const std::string oddName = "name with \"quotes\" & <brackets>\tand\nbreaks\r";
    message.SetField(oddName, "v");
    // BuildDocument writes a column's position and name and nothing of its type, width or
    // decimals. The column therefore comes back as Character with 0 and 0, as checked further
    // down.
    message.AddListColumn("amount", NetColumnType::Numeric, 10, 2);
    message.AddListColumn("text");
    // Each value has its own risk: "" writes no text node, "]]>" would be refused by the reader if
    // written raw, and "&amp; literal" must not be turned into a plain ampersand. Blanks around a
    // text and single carriage returns have to come back as they were.
    const std::vector<std::string> values = {
        "",
        "a < b > c & d",
        "  padded  ",
        "line\r\nbreak\rcr",
        "tab\t",
        "中文，全角！",
        "\xF0\x9F\x98\x80",
        "]]>",
        "&amp; literal",
        "'single' \"double\"",
    };
    // Value i goes into row i + 1 of column 1, "text". Column 0 stays empty, so the first row,
    // whose text is "" too, has no content at all and must still be counted as a row.
    for (std::size_t i = 0; i < values.size(); ++i)
        message.SetListValue(static_cast<int>(i) + 1, 1, values[i]);
    message.AddTable("third").SetFieldValue("k", "v");

    NetXmlMessage copy;
    copy.FromBytes(message.ToBytes());
    EXPECT_EQ(copy.HeaderNumber(), 2147483647);
    ASSERT_EQ(copy.TableCount(), 3);
    EXPECT_EQ(copy.GetField(oddName), "v");
    EXPECT_EQ(ColumnNames(copy.GetListTable()), (Names{"amount", "text"}));
    EXPECT_EQ(copy.GetListTable().GetColumnType(0), NetColumnType::Character);
    EXPECT_EQ(copy.GetListTable().GetColumnWidth(0), 0);
    EXPECT_EQ(copy.GetListTable().GetColumnDecimals(0), 0);
    ASSERT_EQ(copy.GetListRowCount(), static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(copy.GetListValue(static_cast<int>(i) + 1, "text"), values[i]) << i;
    }
    EXPECT_EQ(copy.GetTable("third").GetFieldValue("k"), "v");

    // The text from ToString begins with U+FEFF, so this also shows that FromText accepts a mark
    // at the start of text that is already decoded.
    NetXmlMessage fromText;
    fromText.FromText(message.ToString());
    EXPECT_EQ(Cells(fromText.GetListTable()), Cells(copy.GetListTable()));
}

// The writer puts the blanks into the document, but the reader drops a text of nothing but white
// space. A value made of blanks alone therefore cannot be stored in this form; blanks around other
// text are kept, and so are blanks in a CDATA section.
TEST(NetXmlMessageTest, WhiteSpaceOnlyValuesReadBackEmpty) {
    NetXmlMessage message;
    message.SetField("blank", " \t ");
    message.SetField("lines", "\r\n");
    NetXmlMessage copy;
    copy.FromBytes(message.ToBytes());
    EXPECT_EQ(copy.GetField("blank"), "");
    EXPECT_EQ(copy.GetField("lines"), "");
}

TEST(NetXmlMessageTest, HeaderElementsOnlyWhenSetAndOnlyReplacedWhenPresent) {
    NetXmlMessage plain;
    std::string text = plain.ToString();
    // The search text has no closing bracket, so an element with attributes would be found as
    // well.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("<code")));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("<number")));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("<mark")));

    NetXmlMessage reused;
    reused.SetHeaderCode("AA");
    reused.SetHeaderNumber(5);
    reused.SetHeaderMark("M");
    // The two calls bring the message from two tables to four, so a count of 2 after the read can
    // come only from replacement, not from adding to or overwriting some of them.
    reused.AddTable();
    reused.AddTable();
    reused.FromText(text);
    EXPECT_EQ(reused.HeaderCode(), "AA");
    EXPECT_EQ(reused.HeaderNumber(), 5);
    EXPECT_EQ(reused.HeaderMark(), "M");
    EXPECT_EQ(reused.TableCount(), 2);  // the document's tables replace all four

    // An element that is present replaces the value even when its text is no number: "12abc" turns
    // the 5 into 0 without an error. The empty tables element leaves no table at all, not even the
    // two a new message starts with.
    reused.FromText("<message><number>12abc</number><tables/></message>");
    EXPECT_EQ(reused.HeaderNumber(), 0);
    EXPECT_EQ(reused.TableCount(), 0);
}

// Documents of other writers in the encodings a declaration may name, and documents the XML
// library accepts although they are not well-formed: the message each reads as, or what the XML
// error names, by every way a document comes in. A refused document leaves the message as it was.
TEST(NetXmlMessageTest, EachDocumentReadsAsItsMessageOrRaisesItsError) {
    // Shared by the documents that hold the same two rows in different encodings, so that each is
    // held to the same decoded text. The second row has markup characters in it, which tests
    // entities along with the encoding.
    const Rows halls = {{"H1", "东城营业厅"}, {"H2", "南湖 <旗舰> & 店"}};
    // Positions in the errors about bytes count bytes of the document as it came, not characters:
    // 718 in UTF-16 and 1436 in UTF-32 are both 359 code units from the start (718 / 2 and 1436 /
    // 4).
    const struct {
        const char* file;
        const char* error;  // a part of the error's text; null: the document reads as below
        std::string command = {};
        Rows list = {};
    } cases[] = {
        {"other_writer/et_utf8.xml", nullptr, "HallList", halls},
        {"other_writer/et_utf16be.xml", nullptr, "HallList", halls},
        {"other_writer/minidom_utf16.xml", nullptr, "HallList", {halls[0], halls[1], {"H3", " &nbsp; <b/>"}}},
        {"other_writer/minidom_utf32.xml", nullptr, "HallList", {halls[0], halls[1], {"H3", " &nbsp; <b/>"}}},
        {"other_writer/et_gb2312.xml", nullptr, "HallList", halls},
        {"other_writer/et_gbk.xml", nullptr, "HallList", {halls[0], {"H3", "鋆城营业厅"}}},
        {"other_writer/et_gb18030.xml", nullptr, "HallList", {halls[0], {"H4", "\U00020000城营业厅"}}},
        {"other_writer/et_big5.xml", nullptr, "HallList", {{"H1", "東城營業廳"}, {"H2", "东城营业厅"}}},
        {"other_writer/et_latin1.xml", nullptr, "Café", halls},
        {"other_writer/et_iso8859_5.xml", nullptr, "Привет", halls},
        {"other_writer/et_cp1252.xml", nullptr, "€ 5", halls},
        {"other_writer/py_utf7.xml", nullptr, "HallList", {halls[0], {"H4", "\U00020000城营业厅"}}},
        {"quoted_text.xml", nullptr, "HallList", {{"H1", "他说 \"好\" a=\"b\""}, {"H2", "A & B"}}},

        {"bad/second_root.xml", "XML 文档的顶层有第二个元素：message"},
        {"bad/second_root_other_name.xml", "XML 文档的顶层有第二个元素：status"},
        {"bad/text_after_root.xml", "XML 文档的根元素之外有文本"},
        {"bad/duplicate_attribute.xml", "XML 元素的属性重复：position，元素 table"},
        {"bad/duplicate_attribute_row.xml", "XML 元素的属性重复：position，元素 row"},
        {"bad/duplicate_attribute_cell.xml", "XML 元素的属性重复：lang，元素 cell"},
        {"bad/undeclared_entity.xml", "XML 文档引用了未声明的实体：&nbsp;"},
        {"bad/undeclared_entity_attribute.xml", "XML 文档引用了未声明的实体：&hall;"},
        {"bad/undeclared_entity_after_value.xml", "XML 文档引用了未声明的实体：&nbsp;"},
        {"bad/bare_ampersand.xml", "XML 文档中的 & 没有构成实体引用，位置 "},
        {"bad/surrogate_reference.xml", "不允许的控制字符或非字符，字符代码：55296"},
        {"bad/control_char.xml", "不允许的控制字符或非字符，字符代码：7"},
        {"bad/internal_dtd.xml", "XML 文档含有文档类型声明（DTD），不予读取"},
        {"bad/external_dtd.xml", "XML 文档含有文档类型声明（DTD），不予读取"},
        {"bad/utf16_lone_surrogate.xml", "XML 文档的字节不符合编码 UTF-16LE，位置 718"},
        {"bad/utf16_reversed_surrogates.xml", "XML 文档的字节不符合编码 UTF-16LE，位置 718"},
        {"bad/utf32_surrogate.xml", "XML 文档的字节不符合编码 UTF-32LE，位置 1436"},
        // Half a surrogate pair that a converter hands on alone: at the first byte of its sequence.
        {"bad/utf7_lone_surrogate.xml", "XML 文档的字节不符合编码 UTF-7，位置 127"},
        {"bad/cesu8_lone_surrogate.xml", "XML 文档的字节不符合编码 CESU-8，位置 127"},
        {"bad/imap_lone_surrogate.xml", "XML 文档的字节不符合编码 IMAP-mailbox-name，位置 138"},
        {"bad/scsu_lone_surrogate.xml", "XML 文档的字节不符合编码 SCSU，位置 125"},
        {"bad/gb2312_invalid_bytes.xml", "XML 文档的字节不符合编码 gb2312，位置 397"},
        {"bad/bad_utf8.xml", "XML 文档的字节不符合编码 UTF-8，位置 "},
        {"bad/unknown_encoding.xml", "XML 文档声明了无法识别的编码：x-halvex-unknown"},
        {"bad/encoding_with_options.xml", "XML 文档声明了无法识别的编码：gb2312,swaplfnl"},
        {"bad/bom_conflict.xml", "XML 文档开头的字节表明编码为 UTF-8，与声明的编码不符：gb2312"},
        {"bad/utf16_declares_utf8.xml", "XML 文档开头的字节表明编码为 UTF-16LE，与声明的编码不符：UTF-8"},
        {"bad/declares_utf16.xml", "XML 文档开头的字节不是声明的编码：UTF-16"},
    };
    // Each way makes its own message, as a message that has been read keeps its tables and its
    // hook flag. The file way parses bytes in place and the bytes way may not, so a difference
    // between the two shows up as one failing pair.
    const struct {
        const char* name;
        bool fromFile;
        std::function<std::unique_ptr<NetXmlMessage>()> make;
    } ways[] = {
        {"bytes", false, [] { return std::make_unique<NetXmlMessage>(); }},
        {"file", true, [] { return std::make_unique<NetXmlMessage>(); }},
        {"a reply's bytes", false, [] { return std::make_unique<NetTextMessage>(); }},  // the protocol's
    };
    for (const auto& c : cases)
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.file) + " from " + way.name);
            const std::string path = TestData(c.file).string();
            std::unique_ptr<NetXmlMessage> message = way.make();
            // Gives the message something to lose: a refused document must leave this field, and a
            // document that is read must remove it.
            message->SetField("kept", "yes");
            auto read = [&] {
                if (way.fromFile) {
                    message->FromFile(path);
                } else {
                    message->FromBytes(ReadBytes(path));
                }
            };
            if (c.error == nullptr) {
                // An unexpected error is recorded and the loop goes on, so one bad document does
                // not hide the results of those after it.
                try {
                    read();
                } catch (const std::exception& error) {
                    ADD_FAILURE() << error.what();
                    continue;
                }
                EXPECT_EQ(message->TryGetField("command", ""), c.command);
                EXPECT_EQ(message->TableCount(), 2);
                // The expectation above does not stop the test, and GetTable(1) needs a second
                // table, so the rest of this case is skipped when there is none.
                if (message->TableCount() < 2) continue;
                EXPECT_EQ(message->GetTable(1).Name(), "halls");
                EXPECT_EQ(Cells(message->GetTable(1)), c.list);
                continue;
            }
            ExpectXmlError(read, c.error);
            // All the errors of these cases come before FillFrom, the first step that changes the
            // message. The two tables of a new message and the field set above must still be
            // there.
            EXPECT_EQ(message->TableCount(), 2);
            EXPECT_EQ(message->TryGetField("kept", ""), "yes");
        }
}

// The parts of a document around the table's one cell, for the cases below.
struct DocumentParts {
    // The defaults give a well-formed document with one table "t", one column "a" and one cell
    // "v". A case replaces just the part it is about, so what the reader then does can be traced
    // to that part.
    std::string prolog = {};  // before the root
    std::string inRoot = {};  // first in the root
    // The leading blank belongs to the value, since Text sets it directly after the element's
    // name.
    std::string tableAttributes = " name='t'";
    std::string row = "<row><cell>v</cell></row>";

    // Leaves all parts unescaped, so a case can place any markup it likes. "<message>" takes
    // offsets 0 to 8, so with an empty prolog inRoot begins at offset 9, which the positions
    // expected in the errors depend on.
    std::string Text() const {
        return prolog + "<message>" + inRoot + "<tables><table" + tableAttributes +
               "><columns><column name='a'/></columns><rows>" + row + "</rows></table></tables></message>";
    }
};

// Markup that XML does not allow but the XML library lets through, each in a document that is
// otherwise well-formed: by bytes, as text and as a reply, it raises the XML error naming the
// cause and leaves the message as it was.
TEST(NetXmlMessageTest, RefusesWhatXmlDoesNotAllow) {
    // It is 38 characters long, so a second one directly after it begins at offset 38, the
    // position the error must name.
    const std::string declaration = "<?xml version='1.0' encoding='UTF-8'?>";
    // Positions count from 0. In "<!-- a -- b -->", placed at offset 9, the opening takes 9 to 12,
    // then come a blank, the "a" and a blank, so the inner "--" is at 16. In "<!-- a --->" the
    // first of the three closing hyphens is at 16 too.
    const struct {
        const char* what;
        DocumentParts parts;
        const char* error;
    } cases[] = {
        {"']]>' in text", {.row = "<row><cell>a]]>b</cell></row>"}, "XML 文档的文本中含有 ]]>，位置 "},
        {"'--' in a comment", {.inRoot = "<!-- a -- b -->"}, "XML 文档的注释中含有 --，位置 16"},
        {"a comment ending in '--->'", {.inRoot = "<!-- a --->"}, "XML 文档的注释中含有 --，位置 16"},
        {"'<' in a table's name", {.tableAttributes = " name=\"a<b\""}, "XML 文档的属性值中含有 <"},
        {"'<' in a row's attribute",
         {.row = "<row position='1<2'><cell>v</cell></row>"},
         "XML 文档的属性值中含有 <"},
        {"'×' in an element's name", {.inRoot = "<a×b/>"}, "XML 文档的名称中有不允许的字符，字符代码：215"},
        {"a name starting with '·'", {.inRoot = "<·a/>"}, "XML 文档的名称中有不允许的字符，字符代码：183"},
        {"U+3000 in a name", {.inRoot = "<a　/>"}, "XML 文档的名称中有不允许的字符，字符代码：12288"},
        {"'×' in a cell's name", {.row = "<row><c×>v</c×></row>"}, "字符代码：215"},
        {"'×' in an attribute's name", {.tableAttributes = " a×b='1'"}, "字符代码：215"},
        {"'×' in a row attribute's name", {.row = "<row a×b='1'><cell>v</cell></row>"}, "字符代码：215"},
        {"a cell's attribute twice, beside a comment",
         {.inRoot = "<!-- c -->", .row = "<row><cell a='1' b='2' a='3'>v</cell></row>"},
         "XML 元素的属性重复：a，元素 cell"},
        {"'×' in a processing instruction's target", {.inRoot = "<?a×b x?>"}, "字符代码：215"},
        {"'=' after a processing instruction's target", {.inRoot = "<?pi=x?>"}, "字符代码：61"},
        {"a second declaration",
         {.prolog = declaration + declaration},
         "XML 声明只能位于文档的最开头，位置 38"},
        {"a declaration after a comment",
         {.prolog = "<!-- c -->" + declaration},
         "XML 声明只能位于文档的最开头"},
        {"a declaration after white space",
         {.prolog = "\n" + declaration},
         "XML 声明只能位于文档的最开头，位置 1"},
        {"'<?XML'", {.prolog = "<?XML version='1.0'?>"}, "XML 声明格式错误：<?XML version='1.0'?>"},
        {"no version", {.prolog = "<?xml encoding='UTF-8'?>"}, "XML 声明格式错误：<?xml encoding='UTF-8'?>"},
        {"version 2.0", {.prolog = "<?xml version='2.0'?>"}, "XML 声明格式错误"},
        {"version 1.", {.prolog = "<?xml version='1.'?>"}, "XML 声明格式错误"},
        {"standalone 'maybe'", {.prolog = "<?xml version='1.0' standalone='maybe'?>"}, "XML 声明格式错误"},
        {"an unknown pseudo-attribute", {.prolog = "<?xml version='1.0' lang='zh'?>"}, "XML 声明格式错误"},
        {"encoding before version", {.prolog = "<?xml encoding='UTF-8' version='1.0'?>"}, "XML 声明格式错误"},
        {"version twice", {.prolog = "<?xml version='1.0' version='1.0'?>"}, "XML 声明格式错误"},
    };
    // FromText skips the decoding step that FromBytes begins with, so the text way shows that
    // these checks belong to the common part, ParseUtf8, and not to the decoding.
    const struct {
        const char* name;
        bool asText;
        std::function<std::unique_ptr<NetXmlMessage>()> make;
    } ways[] = {
        {"bytes", false, [] { return std::make_unique<NetXmlMessage>(); }},
        {"text", true, [] { return std::make_unique<NetXmlMessage>(); }},
        {"a reply's bytes", false, [] { return std::make_unique<NetTextMessage>(); }},
    };
    for (const auto& c : cases)
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.what) + " from " + way.name);
            std::unique_ptr<NetXmlMessage> message = way.make();
            message->SetField("kept", "yes");
            ExpectXmlError(
                [&] {
                    if (way.asText) {
                        message->FromText(c.parts.Text());
                    } else {
                        message->FromBytes(BytesOf(c.parts.Text()));
                    }
                },
                c.error);
            // The XML library lets this markup through, so the refusal has to come from the
            // reader's own checks, and those must be done before FillFrom clears the tables.
            EXPECT_EQ(message->TableCount(), 2);
            EXPECT_EQ(message->TryGetField("kept", ""), "yes");
        }
}

// What XML does allow, near each of the cases above, still reads.
TEST(NetXmlMessageTest, ReadsWhatXmlAllowsBesideWhatItDoesNot) {
    // The expected name and cell default to those of DocumentParts. A case that changes just the
    // cell still has to spell out "t", because the members are initialised in order.
    const struct {
        const char* what;
        DocumentParts parts;
        const char* tableName = "t";
        const char* cell = "v";
    } cases[] = {
        {"']]' and '>' in text",
         {.row = "<row><cell>a]]b &gt; c > d ]]&gt;</cell></row>"},
         "t",
         "a]]b > c > d ]]>"},
        {"a CDATA section with ']]' and '>'",
         {.row = "<row><cell><![CDATA[a]]b>c]]></cell></row>"},
         "t",
         "a]]b>c"},
        {"single hyphens in comments", {.inRoot = "<!-- a - b --><!---->"}},
        {"a processing instruction", {.inRoot = "<?xml-stylesheet href='s.css'?>"}},
        {"'>' and ']]>' in a value", {.tableAttributes = " name='a>b]]>'"}, "a>b]]>"},
        {"an apostrophe in a quoted value", {.tableAttributes = " name=\"it's\""}, "it's"},
        {"quotes in an apostrophe value", {.tableAttributes = " name='say \"hi\"'"}, "say \"hi\""},
        {"names beyond ASCII that XML allows", {.inRoot = "<名称 属性='值'/><a·b/><_x:y-z.1/><Ωμ/>"}},
        {"a cell named beyond ASCII", {.row = "<row 位置='1'><格>东城</格></row>"}, "t", "东城"},
        {"attributes after another, beside a comment",
         {.inRoot = "<!-- c -->", .row = "<row a='1' b='2'><cell c='3' d=\"4\">v</cell></row>"}},
        {"quotes in text", {.row = "<row><cell>他说 \"好 'a=\"b</cell></row>"}, "t", "他说 \"好 'a=\"b"},
        {"a declaration with all it may hold",
         {.prolog = "<?xml version = \"1.1\" encoding='UTF-8' standalone='no' ?>"}},
        {"a byte-order mark before the declaration", {.prolog = "\xEF\xBB\xBF<?xml version='1.0'?>"}},
        {"a processing instruction after the declaration",
         {.prolog = "<?xml version='1.0'?><?xml-stylesheet href='s.css'?>"}},
    };
    for (const auto& c : cases)
        for (bool asText : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (asText ? " as text" : " from bytes"));
            NetXmlMessage message;
            try {
                if (asText) {
                    message.FromText(c.parts.Text());
                } else {
                    message.FromBytes(BytesOf(c.parts.Text()));
                }
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                // Leaves this case after an unexpected error, since the message then still has the
                // two tables it began with and the checks below would only add noise.
                continue;
            }
            ASSERT_EQ(message.TableCount(), 1);
            EXPECT_EQ(message.GetTable(0).Name(), c.tableName);
            EXPECT_EQ(Cells(message.GetTable(0)), (Rows{{c.cell}}));
        }
}

// The markup bound counts each item of markup once: each element, comment, CDATA section and
// processing instruction (and the declaration), but no '<' inside a CDATA section, a comment or a
// processing instruction. A processing instruction is no node of the XML library, but the text
// after it is one. An item counts from its start, though cut short. A document type is refused
// for what it is, however many '<' it holds. The bound refuses before the parse: after it, text
// past the root or a tag cut short would be refused as XML instead. Past a fault, a name that no
// '=' follows counts as an attribute too (the library builds it): the text is then refused for its
// fault before the parse, which would refuse it for the cut tag.
TEST(NetXmlMessageTest, TheMarkupBoundCountsNodesNotLessThanSigns) {
    // The request sender's default bounds, which allow 41,937 items of markup.
    const NetReadBounds replyBounds{
        .fields = 1000, .listRows = 10000, .listColumns = 100, .tables = 10, .cells = 30000};
    // The bound follows from replyBounds through MarkupAllowance: 7 fixed items, 3 for each of 10
    // tables, 1,000 fields, 100 columns for each of 9 list tables, 10,000 rows and 30,000 cells.
    // That is 7 + 30 + 1,000 + 900 + 10,000 + 30,000 = 41,937.
    constexpr const char* kPast = "XML 文档的标记个数超过上限 41937";
    // 15 items besides the list's one cell and what the root holds first.
    const auto reply = [](const std::string& cell, const std::string& inRoot = "") {
        // The 15 are the declaration, the root and the tables element, then six elements for each
        // table: table, columns, column, rows, row and cell. So 41,922 items inside the list's
        // cell make 41,937 and pass, and 41,923 do not. A comment in the root takes one place from
        // them, which leaves 41,921.
        return "<?xml version='1.0'?><message>" + inRoot +
               "<tables><table><columns><column "
               "name='command'/></columns><rows><row><cell>Q</cell></row></rows>"
               "</table><table><columns><column name='a'/></columns><rows><row><cell>" +
               cell + "</cell></row></rows></table></tables></message>";
    };
    const auto times = [](std::size_t count, const std::string& piece) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += piece;
        return text;
    };
    // One more than the bound, so the document would be refused if a '<' inside a CDATA section
    // were counted.
    const std::string lessThans(41'938, '<');
    // 16 MiB of the least markup that has the XML library build a node: a text after each.
    const std::string instructions = times(2'796'153, "x<?a?>");
    // Attributes count from the second one on an element: 41,939 on one tag are 41,938 after
    // another, one past the bound. In the case with a fault, the first attribute, 41,937 more and
    // the bare name come to the same 41,938, but there the fault is named instead. The document
    // type case cuts 21 characters from the reply, the length of its declaration, which may not
    // follow other markup.
    const struct {
        const char* what;
        std::string document;
        const char* error;  // a part of the error's text; null: read, the list's cell below
        std::string cell = {};
    } cases[] = {
        {"a CDATA section of 41,938 '<'", reply("<![CDATA[" + lessThans + "]]>"), nullptr, lessThans},
        {"a comment of 50,000 '<'", reply("v", "<!--" + std::string(50'000, '<') + "-->"), nullptr, "v"},
        {"a processing instruction of 50,000 '<'", reply("v", "<?pi " + std::string(50'000, '<') + "?>"),
         nullptr, "v"},
        {"elements at the bound", reply(times(41'922, "<b/>")), nullptr, ""},
        {"one element more", reply(times(41'923, "<b/>")), kPast},
        {"elements and a comment at the bound", reply(times(41'921, "<b/>"), "<!-- c -->"), nullptr, ""},
        {"one element more beside the comment", reply(times(41'922, "<b/>"), "<!-- c -->"), kPast},
        {"comments at the bound", reply(times(41'922, "<!--<-->")), nullptr, ""},
        {"one comment more", reply(times(41'923, "<!--<-->")), kPast},
        {"CDATA sections at the bound", reply(times(41'922, "<![CDATA[<]]>")), nullptr,
         std::string(41'922, '<')},
        {"one CDATA section more", reply(times(41'923, "<![CDATA[<]]>")), kPast},
        {"texts between processing instructions at the bound", reply(times(41'922, "x<?a?>")), nullptr,
         std::string(41'922, 'x')},
        {"one processing instruction more", reply(times(41'923, "x<?a?>")), kPast},
        {"16 MiB of texts between processing instructions in a cell", reply(instructions), kPast},
        {"the same after the root", reply("v") + instructions, kPast},
        {"a start tag cut short after 41,939 attributes, beside a comment",
         reply("v", "<!-- c -->") + "<b" + times(41'939, " a=''"), kPast},
        {"a fault, then attributes to the bound and a name that no '=' follows",
         reply("v", "<!-- c -->") + "<b a='&0'" + times(41'937, " a=''") + " c",
         "XML 文档中的 & 没有构成实体引用"},
        {"a document type of 50,000 '<'",
         "<!DOCTYPE message [<!ENTITY e '" + std::string(50'000, '<') + "'>]>" + reply("v").substr(21),
         "XML 文档含有文档类型声明（DTD），不予读取"},
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<NetXmlMessage>()> make;
    } ways[] = {
        {"bytes", [] { return std::make_unique<NetXmlMessage>(); }},
        {"a reply's bytes", [] { return std::make_unique<NetTextMessage>(); }},
    };
    for (const auto& c : cases)
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.what) + " from " + way.name);
            std::unique_ptr<NetXmlMessage> message = way.make();
            // Has to come before the read, because ParseUtf8 compares the count with the bounds
            // before it parses.
            message->SetReadBounds(replyBounds);
            try {
                message->FromBytes(BytesOf(c.document));
                if (c.error != nullptr) {
                    ADD_FAILURE() << "read whole";
                    // Skips the checks below, which hold for documents that are meant to be read.
                    continue;
                }
                ASSERT_EQ(message->TableCount(), 2);
                EXPECT_EQ(Cells(message->GetTable(1)), (Rows{{c.cell}}));
            } catch (const std::exception& error) {
                if (c.error == nullptr) {
                    ADD_FAILURE() << error.what();
                    continue;
                }
                EXPECT_THAT(error.what(), HasSubstr(c.error));
                // A document type is the XML error; more markup than the bound, the bound's.
                const bool bound = dynamic_cast<const NetReadBoundException*>(&error) != nullptr;
                // Compares pointers, not texts: the cases past the bound hold kPast itself. A case
                // that spelled out the same text again need not compare equal, so new cases of
                // this kind must use kPast.
                EXPECT_EQ(bound, c.error == kPast);
                EXPECT_EQ(dynamic_cast<const XmlException*>(&error) != nullptr, c.error != kPast);
            }
        }
}

// Text is decoded already: what its declaration names is not read.
TEST(NetXmlMessageTest, TextIgnoresTheDeclaredEncoding) {
    // The text is UTF-8 although its declaration names gb2312; decoding it by that name would
    // garble the code. The second declaration names an encoding that FromBytes refuses as unknown,
    // yet FromText reads the document.
    NetXmlMessage message;
    message.FromText("<?xml version='1.0' encoding='gb2312'?><message><code>东城</code><tables/></message>");
    EXPECT_EQ(message.HeaderCode(), "东城");
    message.FromText("<?xml version='1.0' encoding='x-halvex-unknown'?><message><tables/></message>");
    EXPECT_EQ(message.TableCount(), 0);
}

// A table element holds its columns and rows and nothing else: a comment directly inside one is
// refused with the table's fixed text, whichever way the document comes, and the table it stands
// in stays, empty.
TEST(NetXmlMessageTest, ACommentDirectlyInsideATableIsRefused) {
    // Reading the bytes once and parsing them three ways makes sure that the ways differ only in
    // the entry point: FromBytes, FromText and FromFile.
    const std::string path = TestData("table_comments.xml").string();
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    const std::function<void(NetXmlMessage&)> reads[] = {
        [&](NetXmlMessage& message) { message.FromBytes(bytes); },
        [&](NetXmlMessage& message) { message.FromText(AsString(bytes)); },
        [&](NetXmlMessage& message) { message.FromFile(path); },
    };
    for (const auto& read : reads) {
        NetXmlMessage message;
        // The handlers for the model's error and the XML error stand before the one for
        // std::runtime_error, so neither of them can pass for the reader's own error.
        try {
            read(message);
            ADD_FAILURE() << "read whole";
        } catch (const NetMessageException& error) {
            ADD_FAILURE() << "the model's error: " << error.what();
        } catch (const XmlException& error) {
            ADD_FAILURE() << "the XML error: " << error.what();
        } catch (const std::runtime_error& error) {
            // The whole text must be equal, with no detail added after it.
            EXPECT_EQ(error.what(), texts::kXmlTableChild);
        }
        // ReadTable adds the table under its name before it looks at the children, so the table is
        // there when the comment is refused, but no column has been read into it.
        ASSERT_EQ(message.TableCount(), 1);
        EXPECT_EQ(message.GetTable(0).Name(), "fields");
        EXPECT_EQ(message.GetTable(0).ColumnCount(), 0);
    }
}

// Everywhere else a comment is skipped: in the columns, between rows, in a row (which is still
// read as one) and in a cell.
TEST(NetXmlMessageTest, CommentsInColumnsRowsAndCellsAreSkipped) {
    const std::string path = TestData("comments_in_columns_and_rows.xml").string();
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    // The three ways must agree on a comment as well: skipped by ReadTable in the columns, between
    // rows and between cells, and left out of a cell's text by InnerText.
    const std::function<void(NetXmlMessage&)> reads[] = {
        [&](NetXmlMessage& message) { message.FromBytes(bytes); },
        [&](NetXmlMessage& message) { message.FromText(AsString(bytes)); },
        [&](NetXmlMessage& message) { message.FromFile(path); },
    };
    for (const auto& read : reads) {
        NetXmlMessage message;
        read(message);
        ASSERT_EQ(message.TableCount(), 2);
        EXPECT_EQ(message.GetTable(0).ColumnCount(), 1);
        EXPECT_EQ(message.GetField("command"), "HallList");
        EXPECT_EQ(message.GetTable(1).Name(), "halls");
        EXPECT_EQ(message.GetTable(1).GetColumnName(1), "name");
        // A comment between rows does not use up a row number, and one beside a cell does not move
        // the next cell to another column; either would show here as a shifted or missing value.
        EXPECT_EQ(Cells(message.GetTable(1)), (Rows{{"H1", "东城营业厅"}, {"H2", "南湖营业厅"}}));
    }
}

// A processing instruction is read past wherever it stands, directly in a table too; a text that
// goes on after one is read whole.
TEST(NetXmlMessageTest, ProcessingInstructionsAreReadPastEverywhere) {
    // The instruction directly inside the table passes where a comment would be refused, because
    // the parser makes no node for it and ReadTable never sees it. It does split the cell's text
    // into three: "x" is kept as the cell's own value, "y" and "z" are text nodes below it, and
    // InnerText joins them.
    NetXmlMessage message;
    message.FromText(
        "<message><?a?><tables><table name='t'><?b?>"
        "<columns><?c?><column name='a'/></columns><?d?>"
        "<rows><?e?><row><?f?><cell>x<?g?>y<?h?>z</cell></row></rows>"
        "</table></tables></message><?i?>");
    ASSERT_EQ(message.TableCount(), 1);
    EXPECT_EQ(message.GetTable(0).Name(), "t");
    EXPECT_EQ(Cells(message.GetTable(0)), (Rows{{"xyz"}}));
}

// Text and markup mixed into the table structure, as another writer might produce it.
TEST(NetXmlMessageTest, TextInsideTheTableStructure) {
    // The table has two columns, so a row with one cell shows an empty second one in the expected
    // values.
    auto read = [](const std::string& rows) {
        NetXmlMessage message;
        message.FromText("<message><tables><table><columns><column name='a'/><column name='b'/></columns>" +
                         rows + "</table></tables></message>");
        return Cells(message.GetTable(0));
    };
    // Leading text is held as the row's own value, and ReadTable takes it as the row's first cell,
    // ahead of the cell elements.
    EXPECT_EQ(read("<rows><row>lead<cell>x</cell></row></rows>"), (Rows{{"lead", "x"}}));
    // The stray text is a node among the rows but has no cells, so it adds no row to the table.
    EXPECT_EQ(read("<rows><row><cell>1</cell></row>stray</rows>"), (Rows{{"1", ""}}));
    // The walk in InnerText goes "a", past the comment, "b", the CDATA text "<c>", then "d" and
    // "e" from the nested elements and "f" after them, which gives "ab<c>def".
    EXPECT_EQ(read("<rows><row><cell>a<!--c-->b<![CDATA[<c>]]><i>d<b>e</b></i>f</cell></row></rows>"),
              (Rows{{"ab<c>def", ""}}));
    // Unlike plain text, white space in a CDATA section is kept.
    EXPECT_EQ(read("<rows><row><cell/><cell><![CDATA[  ]]></cell></row></rows>"), (Rows{{"", "  "}}));
    // Two cells of mixed content in one row need a string each, since the row is appended only
    // when all its cells are read. The second row uses the first string again, and "e" shows that
    // nothing of "ab" is left in it.
    EXPECT_EQ(
        read(
            "<rows><row><cell>a<i/>b</cell><cell>c<i>d</i></cell></row><row><cell>e<i/></cell></row></rows>"),
        (Rows{{"ab", "cd"}, {"e", ""}}));
    // Leading text in the rows element counts as a row without cells, so the real row gets number
    // 2 while the table still has none. Row 2 is then not the next one to append, and setting a
    // value in it raises the model's error.
    EXPECT_THROW(read("<rows>stray<row><cell>1</cell></row></rows>"),
                 NetMessageException);  // a row before it

    NetXmlMessage message;
    EXPECT_THROW(message.FromText("<message><tables><table>text<columns/></table></tables></message>"),
                 std::runtime_error);
    // The table had been added before its leading text was found, so it stays, while the two
    // tables from before the read are gone.
    EXPECT_EQ(message.TableCount(), 1);
    EXPECT_THROW(
        message.FromText("<message><tables><table><columns>text</columns></table></tables></message>"),
        std::runtime_error);
}

// What each malformed document raises and what it leaves in a message that held one field.
TEST(NetXmlMessageTest, BadDocumentsRaiseTheirErrorAndLeaveTheMessageAsDocumented) {
    // Which part of the read refuses the document: the XML checks, the reader's own rules about
    // the message's structure, or the table model.
    enum Kind { Xml, Base, Model };
    // A count of 0 stands for a document whose root is wrong: the old tables are removed before
    // the root is looked at. Counts above 0 include the table in which the error came up, as it is
    // added before its content is read.
    const struct {
        const char* file;
        Kind kind;
        int tablesLeft;  // -1: untouched
    } cases[] = {
        {"bad/no_content.xml", Xml, -1},      {"bad/unclosed.xml", Xml, -1},
        {"bad/control_char.xml", Xml, -1},    {"bad/bad_utf8.xml", Xml, -1},
        {"bad/wrong_root.xml", Base, 0},      {"bad/table_child.xml", Base, 2},
        {"bad/column_no_name.xml", Base, 1},  {"bad/duplicate_column.xml", Model, 1},
        {"bad/too_many_cells.xml", Model, 1}, {"bad/row_gap.xml", Model, 1},
    };
    for (const auto& c : cases)
        for (bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (fromFile ? " from the file" : " from its bytes"));
            // The derived class is needed to count calls of the read hook.
            HookedMessage message;
            message.SetField("kept", "yes");
            auto read = [&] {
                if (fromFile) {
                    message.FromFile(TestData(c.file));
                } else {
                    message.FromBytes(ReadBytes(TestData(c.file)));
                }
            };
            switch (c.kind) {
                case Xml:
                    EXPECT_THROW(read(), XmlException);
                    break;
                case Model:
                    EXPECT_THROW(read(), NetMessageException);
                    break;
                case Base:
                    // EXPECT_THROW with std::runtime_error would also accept a class derived from
                    // it, so the handlers sort out the model's and the XML error by hand.
                    try {
                        read();
                        ADD_FAILURE() << "no error";
                    } catch (const NetMessageException&) {
                        ADD_FAILURE() << "model error instead of the reader's";
                    } catch (const XmlException&) {
                        ADD_FAILURE() << "XML error instead of the reader's";
                    } catch (const std::runtime_error&) {
                        // The reader's own error: what the test expects.
                    }
                    break;
            }
            if (c.tablesLeft < 0) {
                ASSERT_EQ(message.TableCount(), 2);
                EXPECT_EQ(message.GetField("kept"), "yes");
            } else {
                EXPECT_EQ(message.TableCount(), c.tablesLeft);
            }
            // The hook runs only after the parse and the fill have both returned, so a failed read
            // of either kind must leave it uncalled and still pending.
            EXPECT_EQ(message.reads, 0);
            EXPECT_FALSE(message.FieldsRead());
        }
}

TEST(NetXmlMessageTest, PartialReadKeepsTheTablesReadSoFar) {
    NetXmlMessage message;
    EXPECT_THROW(message.FromFile(TestData("bad/too_many_cells.xml")), NetMessageException);
    ASSERT_EQ(message.TableCount(), 1);
    EXPECT_EQ(message.GetTable(0).GetValue(1, 0), "1");

    // Reads into the message that the failed read left half filled. FillFrom clears it first, so
    // the count is 2 and not 3, and the second of these is the table whose child was refused.
    EXPECT_ANY_THROW(message.FromFile(TestData("bad/table_child.xml")));
    ASSERT_EQ(message.TableCount(), 2);
    EXPECT_EQ(message.GetTable(0).Name(), "t1");
    EXPECT_EQ(message.GetTable(1).Name(), "t2");
}

TEST(NetXmlMessageTest, ElementsUnknownToTheRootAreIgnoredButNotInsideATable) {
    NetXmlMessage message;
    // FillFrom looks at the direct children of the root and does not search below an element it
    // does not know, so the table inside "extra" is not found.
    message.FromText("<message><extra><tables><table/></tables></extra><tables/></message>");
    EXPECT_EQ(message.TableCount(), 0);
    EXPECT_THROW(message.FromText("<message><tables><table><columns/><x/></table></tables></message>"),
                 std::runtime_error);
}

// A value that XML 1.0 cannot carry would make a file that no other XML reader accepts, so the
// writer refuses it before anything is written.
TEST(NetXmlMessageTest, WriterRefusesTextsXmlCannotCarry) {
    // The spoiled values are spread over the places that BuildDocument fills: cells, column and
    // table names, the code and the mark. Some become element text and some attributes, so both
    // writing paths have to check. The value with a NUL gives its length, as it would otherwise
    // end at the NUL.
    const struct {
        const char* what;
        std::function<void(NetXmlMessage&)> spoil;
    } cases[] = {
        {"control character in a value", [](NetXmlMessage& m) { m.SetField("a", std::string("x\x01y")); }},
        {"NUL in a value", [](NetXmlMessage& m) { m.SetField("a", std::string("x\0y", 3)); }},
        {"escape in a column name", [](NetXmlMessage& m) { m.AddListColumn("\x1B[0m"); }},
        {"form feed in the code", [](NetXmlMessage& m) { m.SetHeaderCode("A\fB"); }},
        {"vertical tab in the mark", [](NetXmlMessage& m) { m.SetHeaderMark("\v"); }},
        {"U+FFFF in a table name", [](NetXmlMessage& m) { m.GetTable(1).SetName("\xEF\xBF\xBF"); }},
        {"ill-formed UTF-8", [](NetXmlMessage& m) { m.SetField("a", "\xC3"); }},
        {"encoded surrogate", [](NetXmlMessage& m) { m.SetField("a", "\xED\xA0\x80"); }},
    };
    platform::TempFolder folder;
    const std::string path = (folder.Path() / "saved.xml").string();
    // A good file has to be there first, so that a refused save can be seen to leave it alone.
    NetXmlMessage good;
    good.SetField("a", "good");
    good.SaveToFile(path);
    const std::string before = ReadFile(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetXmlMessage message;
        c.spoil(message);
        EXPECT_THROW(message.ToBytes(), NetMessageException);
        // The document is built in full before AtomicWriteFile is called, so a refused text raises
        // its error while the old file is still untouched.
        EXPECT_THROW(message.SaveToFile(path), NetMessageException);
        EXPECT_EQ(ReadFile(path), before);
    }
    // One entry in the folder means that no temporary file was left beside the saved one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(NetXmlMessageTest, FilesAreReplacedWholeAndErrorsAreFileErrors) {
    platform::TempFolder folder;
    const std::string path = (folder.Path() / "cache.xml").string();
    NetXmlMessage first = FullMessage();
    first.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), ReadFile(TestData("full.xml")));

    // Holds much less than the first message, so any rest of the longer file behind the new
    // document would make the read below fail.
    NetXmlMessage second;
    second.SetField("only", "one");
    second.SaveToFile(path);
    NetXmlMessage loaded;
    loaded.FromFile(path);
    EXPECT_EQ(loaded.GetField("only"), "one");
    EXPECT_EQ(loaded.GetTable(0).ColumnCount(), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    NetXmlMessage untouched;
    untouched.SetField("kept", "yes");
    // The file is read before anything is parsed, so a missing file or a folder in its place
    // raises the file error with the message still unchanged.
    EXPECT_THROW(untouched.FromFile((folder.Path() / "missing.xml").string()), IOException);
    EXPECT_THROW(untouched.FromFile(folder.Path().string()), IOException);
    EXPECT_EQ(untouched.GetField("kept"), "yes");
    // Saving does not create the folders missing from the path.
    EXPECT_THROW(untouched.SaveToFile((folder.Path() / "no/such/folder.xml").string()), IOException);
}

TEST(NetXmlMessageTest, HooksRunOncePerObject) {
    HookedMessage request;
    request.property = "first";
    std::vector<std::uint8_t> bytes = request.ToBytes();
    // The first encoding has fixed the fields, so a later change to a property does not reach the
    // document. A derived message has to be complete before it is first encoded.
    request.property = "changed later";
    EXPECT_EQ(AsString(request.ToBytes()), AsString(bytes));  // the hook does not run again
    // ToString goes through ToBytes and so shares the same flag; the count below stays at 1.
    request.ToString();
    EXPECT_EQ(request.writes, 1);
    EXPECT_TRUE(request.FieldsWritten());

    HookedMessage reply;
    reply.FromBytes(bytes);
    EXPECT_EQ(reply.property, "first");
    EXPECT_TRUE(reply.FieldsRead());
    NetXmlMessage other;
    other.SetField("prop", "second");
    reply.FromText(other.ToString());
    EXPECT_EQ(reply.GetField("prop"), "second");  // tables are read again
    EXPECT_EQ(reply.property, "first");           // but the properties are not
    EXPECT_EQ(reply.reads, 1);
    // Reading and writing have separate flags, and a message that is only read never runs its
    // write hook.
    EXPECT_EQ(reply.writes, 0);
}

TEST(NetXmlMessageTest, FailedReadHookStaysPending) {
    HookedMessage reply;
    reply.failRead = true;
    NetXmlMessage source;
    source.SetField("prop", "value");
    const auto bytes = source.ToBytes();
    // The document itself is good and the tables are filled; the error comes from the hook, before
    // RunReadHook sets its flag. That is why the next read runs the hook again.
    EXPECT_THROW(reply.FromBytes(bytes), std::runtime_error);
    EXPECT_FALSE(reply.FieldsRead());
    reply.failRead = false;
    reply.FromBytes(bytes);
    EXPECT_TRUE(reply.FieldsRead());
    EXPECT_EQ(reply.property, "value");
    EXPECT_EQ(reply.reads, 2);
}

// A new message has no table names, and its list table has no columns, so the second table is
// dumped as an empty name, an empty column line and the rule of 70 hyphens.
TEST(NetXmlMessageTest, Dump) {
    NetXmlMessage message;
    message.SetHeaderCode("AB");
    message.SetHeaderMark("MK");
    message.SetHeaderNumber(3);
    message.SetField("a", "1");
    EXPECT_EQ(message.Dump(),
              "NetMessage -- body kind: Tables xchg:R head code:AB\r\n"
              "   mark: MK, number: 3, table count: 2\r\n"
              "---- Table name:   pos: 0\r\na\r\n" +
                  std::string(70, '-') + "\r\n1\r\n" + "---- Table name:   pos: 0\r\n\r\n" +
                  std::string(70, '-') + "\r\n");
    // For a text body Dump returns right after the head, so the mark, the number and the tables,
    // though still in the message, do not appear.
    message.SetBodyKind(NetBodyKind::Text);
    message.SetText("hello");
    EXPECT_EQ(message.Dump(), "NetMessage -- body kind: Text xchg:R head code:AB\r\n  payload: hello\r\n");
}

}  // namespace
}  // namespace kavrin::net
