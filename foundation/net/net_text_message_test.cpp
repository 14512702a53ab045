/*
 * Checks how a message picks compact text or XML when it writes, and how each form is read back.
 * The write tests build a message with the field and list setters and look at the resulting text;
 * the read tests feed in files, strings or bytes and then inspect the tables. Many of them go on
 * to check the state after an error, because a refused read may keep the part it had already
 * stored. Rows are numbered from 1, while tables and columns count from 0. Read bounds and the
 * case flag have to be set before the read they affect.
 */
#include "foundation/net/net_text_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foundation/common/errors.h"
#include "foundation/net/net_test_support.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace kavrin::net {
namespace {

using namespace kavrin::net::testing;
using ::testing::StartsWith;

using testsupport::BytesOf;

// The message that testdata/fields_and_list.txt describes.
NetTextMessage FieldsAndList() {
    // A new message already has tables 0 and 1: the fields go to the first and the list to the
    // second, so no table is added here. Row 2 leaves its name unset; it must be written as an
    // empty cell that keeps its bar, giving the line |2|, or the row would have fewer bars than
    // the header.
    NetTextMessage message;
    message.SetField("command", "QueryFee");
    message.SetField("number", "13800000000");
    message.AddListColumn("id");
    message.AddListColumn("name");
    message.SetListValue(1, "id", "1");
    message.SetListValue(1, "name", "东城营业厅");
    message.SetListValue(2, "id", "2");  // name never set
    return message;
}

// Carries one property through the hooks: the write hook stores it as the field prop, and the read
// hook takes it back, or an empty string when the field is absent. The counters let a test tell a
// hook that ran twice from one that did not run.
class HookedTextMessage : public NetTextMessage {
public:
    std::string property;
    int reads = 0;
    int writes = 0;

protected:
    void WriteFields() override {
        ++writes;
        SetField("prop", property);
    }
    void ReadFields() override {
        ++reads;
        property = TryGetField("prop", "");
    }
};

// Both writers are held to the same golden file, so the text is identical whether it leaves as a
// string or as bytes. Asking CanUseTextForm first must not change what is written afterwards.
TEST(NetTextMessageTest, WritesTheGoldenText) {
    NetTextMessage message = FieldsAndList();
    EXPECT_TRUE(message.CanUseTextForm());
    const std::string golden = ReadFile(TestData("fields_and_list.txt"));
    EXPECT_EQ(message.ToString(), golden);
    EXPECT_EQ(AsString(message.ToBytes()), golden);  // UTF-8, no byte-order mark
}

// Without columns in table 1 the header line is left out too, so the text ends after the last
// field. Read back, the two lines become two columns that share one row of table 0.
TEST(NetTextMessageTest, FieldsWithoutListColumnsGiveOnlyFieldLines) {
    NetTextMessage message;
    message.SetField("a", "1");
    message.SetField("b", "x");
    EXPECT_EQ(message.ToString(), "a=1\nb=x\n");

    NetTextMessage copy;
    copy.FromText("a=1\nb=x\n");
    EXPECT_EQ(ColumnNames(copy.GetTable(0)), (Names{"a", "b"}));
    EXPECT_EQ(Cells(copy.GetTable(0)), (Rows{{"1", "x"}}));
    EXPECT_EQ(copy.GetListColumnCount(), 0);
    // A table 0 without columns gives no lines and needs no row. Once it has a column, a missing
    // row is an error, as TextFormNeedsTableZeroAndItsRow checks.
    EXPECT_EQ(NetTextMessage().ToString(), "");
}

// Reads the file that the writer test compares with, so the two tests together fix the round trip.
// The name that was never set comes back as an empty string; the text cannot tell it from one set
// to empty.
TEST(NetTextMessageTest, ReadsTheGoldenText) {
    NetTextMessage message;
    message.FromFile(TestData("fields_and_list.txt"));
    EXPECT_EQ(message.GetField("command"), "QueryFee");
    EXPECT_EQ(message.GetField("number"), "13800000000");
    EXPECT_EQ(ColumnNames(message.GetListTable()), (Names{"id", "name"}));
    EXPECT_EQ(Cells(message.GetListTable()), (Rows{{"1", "东城营业厅"}, {"2", ""}}));
}

TEST(NetTextMessageTest, ReaderSkipsWhatIsNotAFieldAndStopsAtTheFirstEmptyListLine) {
    NetTextMessage message;
    message.FromFile(TestData("tolerant.txt"));
    // n=a=b and the line without '=' set nothing; a repeated name keeps the last value; the CR
    // before LF stays in the value.
    EXPECT_EQ(ColumnNames(message.GetTable(0)), (Names{"a", "cr", ""}));
    // All fields share row 1, so a repeated name overwrites its cell and adds neither a column nor
    // a row. A line with nothing before the '=' is still a field, stored under the empty name.
    EXPECT_EQ(Cells(message.GetTable(0)), (Rows{{"second", "ends with cr\r", "empty name"}}));
    // A header ending in a bar adds an unnamed column; lines after the empty line are ignored.
    EXPECT_EQ(ColumnNames(message.GetListTable()), (Names{"h1", "h2", ""}));
    // Rows are as wide as the header, unnamed column included, which is why both end in an empty
    // third cell.
    EXPECT_EQ(Cells(message.GetListTable()), (Rows{{"1", "2", ""}, {"", "x", ""}}));
}

// Each case starts from a message that fits the compact form and makes one change, so the switch
// to XML can only come from that change.
TEST(NetTextMessageTest, ReservedCharactersAndExtraStructureChooseXml) {
    const struct {
        const char* what;
        std::function<void(NetTextMessage&)> change;
    } cases[] = {
        {"'=' in a field value", [](NetTextMessage& m) { m.SetField("f", "a=b"); }},
        {"LF in a field name", [](NetTextMessage& m) { m.SetField("f\n", "v"); }},
        {"'<' in a list value", [](NetTextMessage& m) { m.SetListValue(2, "name", "<b>"); }},
        {"'|' in a list column name", [](NetTextMessage& m) { m.AddListColumn("a|b"); }},
        {"a third table", [](NetTextMessage& m) { m.AddTable(); }},
        {"a second field row", [](NetTextMessage& m) { m.GetTable(0).SetValue(2, 0, "v"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetTextMessage message = FieldsAndList();
        c.change(message);
        EXPECT_FALSE(message.CanUseTextForm());
        const std::string text = message.ToString();
        EXPECT_THAT(text, StartsWith("<?xml"));  // no byte-order mark in the text
        EXPECT_THAT(AsString(message.ToBytes()), StartsWith("\xEF\xBB\xBF<?xml"));

        // The XML bytes carry a byte-order mark and the XML text does not, so both readers are
        // tried. Equal cells show that the character which ruled out the compact form survives the
        // round trip, and the table count covers the case with a third table.
        NetTextMessage copy;
        copy.FromBytes(message.ToBytes());
        EXPECT_EQ(copy.TableCount(), message.TableCount());
        EXPECT_EQ(Cells(copy.GetTable(0)), Cells(message.GetTable(0)));
        EXPECT_EQ(Cells(copy.GetListTable()), Cells(message.GetListTable()));
        NetTextMessage fromText;
        fromText.FromText(text);
        EXPECT_EQ(Cells(fromText.GetListTable()), Cells(message.GetListTable()));
    }
}

// Only LF ends a line, so the CR and the other characters here have no meaning in the compact form
// and pass through unchanged. The character 0x01 is not legal in XML 1.0, so staying in the
// compact form matters most for that one.
TEST(NetTextMessageTest, OtherCharactersStayInTheTextForm) {
    NetTextMessage message;
    message.SetField("f", "cr\r tab\t > & \" 中文 \x01");
    EXPECT_TRUE(message.CanUseTextForm());
    NetTextMessage copy;
    copy.FromBytes(message.ToBytes());
    EXPECT_EQ(copy.GetField("f"), message.GetField("f"));
    EXPECT_TRUE(NetTextMessage::IsTextSafe("anything else"));
    EXPECT_FALSE(NetTextMessage::IsTextSafe("|"));
}

TEST(NetTextMessageTest, AnyAngleBracketMeansXml) {
    NetTextMessage message;
    // Not XML at all, but holding '<' it goes to the XML reader, which refuses it.
    EXPECT_THROW(message.FromText("a=x<y\n"), XmlException);
    // Bytes must be routed by the same rule as text, so that the same content ends in the same
    // error.
    EXPECT_THROW(message.FromBytes(BytesOf("a=x<y\n")), XmlException);
    // There is no declaration and no byte-order mark; the '<' alone marks this as XML. The single
    // table of the document replaces the two that the message began with, so the count falls to 1.
    message.FromBytes(
        BytesOf("<message><tables><table><columns><column name='c'/></columns>"
                "<rows><row><cell>v</cell></row></rows></table></tables></message>"));
    EXPECT_EQ(message.TableCount(), 1);
    EXPECT_EQ(message.GetTable(0).GetValue(1, "c"), "v");
}

// A row whose bars do not match the header stops the read, but the header's two columns and the
// good rows ahead of it stay. The read hook must not run then, or a derived class would fill its
// properties from a message that was only partly read.
TEST(NetTextMessageTest, MalformedListLinesFailAfterKeepingWhatCameBefore) {
    const struct {
        const char* file;
        int rowsKept;
    } cases[] = {{"bad/list_short.txt", 0}, {"bad/list_long.txt", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        HookedTextMessage message;
        // Handlers are tried in order, so the narrower NetMessageException comes first; behind the
        // std::runtime_error handler it could pass unnoticed as the expected error.
        try {
            message.FromFile(TestData(c.file));
            ADD_FAILURE() << "no error";
        } catch (const NetMessageException&) {
            ADD_FAILURE() << "model error instead of the reader's";
        } catch (const std::runtime_error&) {
            // The reader's own error: what the test expects.
        }
        EXPECT_EQ(message.GetListColumnCount(), 2);
        EXPECT_EQ(message.GetListRowCount(), c.rowsKept);
        EXPECT_EQ(message.reads, 0);
    }
    // The header |a|b| has three bars and so three columns, the last one unnamed. The row |1|2|
    // matches it, while |1|2 has only two bars and is refused, although it has a value for each
    // named column.
    NetTextMessage trailingBar;
    trailingBar.FromText("|a|b|\n|1|2|\n");
    EXPECT_THROW(trailingBar.FromText("|a|b|\n|1|2\n"), std::runtime_error);
}

// The end of the input closes the last line, first for a list row and then for a field. The second
// text has no list, and the column x of the first read must be gone, so that a reused message does
// not mix two inputs.
TEST(NetTextMessageTest, LastLineWithoutLineFeedStillCounts) {
    NetTextMessage message;
    message.FromText("a=1\n|x\n|2");
    EXPECT_EQ(message.GetField("a"), "1");
    EXPECT_EQ(Cells(message.GetListTable()), (Rows{{"2"}}));
    message.FromText("b=2");
    EXPECT_EQ(message.GetField("b"), "2");
    EXPECT_EQ(message.GetListColumnCount(), 0);
}

TEST(NetTextMessageTest, TextReadKeepsThreeTablesAndTheHeader) {
    NetTextMessage message;
    message.SetHeaderCode("AB");
    message.SetHeaderNumber(4);
    message.SetHeaderMark("M");
    // Together with the two tables of a new message this makes five: t2, t3 and t4 stand at the
    // indexes 2, 3 and 4.
    for (int i = 0; i < 3; ++i) message.AddTable("t" + std::to_string(i + 2)).SetFieldValue("f", "v");
    message.FromText("k=v\n|c\n|1\n");
    // A compact read keeps at most the first three tables, though it fills only two. The third
    // keeps its name t2 but loses its columns, while t3 and t4 are dropped. The text has no header
    // values, so the earlier ones stay instead of being cleared.
    ASSERT_EQ(message.TableCount(), 3);
    EXPECT_EQ(Cells(message.GetTable(0)), (Rows{{"v"}}));
    EXPECT_EQ(Cells(message.GetListTable()), (Rows{{"1"}}));
    EXPECT_EQ(message.GetTable(2).Name(), "t2");
    EXPECT_EQ(message.GetTable(2).ColumnCount(), 0);
    EXPECT_EQ(message.HeaderCode(), "AB");
    EXPECT_EQ(message.HeaderNumber(), 4);
    EXPECT_EQ(message.HeaderMark(), "M");
}

TEST(NetTextMessageTest, TextFormNeedsTableZeroAndItsRow) {
    // Table 1 is removed first because removing table 0 would shift the indexes. With no table
    // left, even the question whether the compact form fits fails, since it has to look at table
    // 0.
    NetTextMessage none;
    none.RemoveTable(1);
    none.RemoveTable(0);
    EXPECT_THROW(none.ToString(), IndexOutOfRangeException);
    EXPECT_THROW(none.CanUseTextForm(), IndexOutOfRangeException);

    // A field column without a row has no value to write, so the write fails instead of putting
    // out an empty value.
    NetTextMessage noRow;
    noRow.GetTable(0).AddColumn("f");
    EXPECT_THROW(noRow.ToString(), NetMessageException);

    // Table 1 is optional for writing, where its absence just means no list part. Reading a list
    // line does need it: the reader does not add the table, so the first such line fails.
    NetTextMessage one;
    one.RemoveTable(1);
    one.SetField("f", "v");
    EXPECT_EQ(one.ToString(), "f=v\n");
    EXPECT_THROW(one.FromText("|c\n|1\n"), IndexOutOfRangeException);
}

// The encoding is checked before anything is stored. That is why the earlier field must survive
// and the read hook must not run, whereas a malformed list line is found midway and leaves what
// came before it.
TEST(NetTextMessageTest, BytesThatAreNotUtf8AreRefusedNotReplaced) {
    const struct {
        const char* what;
        // The cases break UTF-8 in different ways. 0xCC opens a two-byte sequence, but 0xD7 is no
        // continuation byte; 0xFF occurs nowhere in UTF-8; 0xE5 announces three bytes, but LF
        // follows after two; ED A0 80 would be U+D800, a surrogate, which UTF-8 excludes.
        std::string bytes;
    } cases[] = {
        // 套餐 in GBK, as a service that ignores the form's encoding sends it.
        {"GBK", "command=QueryPackageReply\nname=\xCC\xD7\xB2\xCD\n"},
        {"GBK in a list row", "command=x\n|name\n|\xCC\xD7\xB2\xCD\n"},
        {"a stray byte", "a=\xFFok\n"},
        {"a sequence cut short", "a=\xE5\xA5\n"},
        {"an encoded surrogate", "a=\xED\xA0\x80\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HookedTextMessage message;
        message.SetField("kept", "yes");
        try {
            message.FromBytes(BytesOf(c.bytes));
            ADD_FAILURE() << "read as " << message.ToString();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "文本格式的报文不是有效的 UTF-8 编码");
        }
        EXPECT_EQ(message.GetField("kept"), "yes") << "the message is untouched";
        EXPECT_EQ(message.reads, 0);
    }
    // The counterpart that must pass: the same two characters as in the GBK case, now as three
    // UTF-8 bytes each.
    NetTextMessage utf8;
    utf8.FromBytes(BytesOf("name=\xE5\xA5\x97\xE9\xA4\x90\n"));
    EXPECT_EQ(utf8.GetField("name"), "套餐");
}

// Both forms stop at the first list row past the bound: the rows read stay, none after them.
TEST(NetTextMessageTest, AReadStopsAtTheFirstListRowPastItsBound) {
    const std::string xmlHead =
        "<message><tables>"
        "<table><columns><column name='result'/></columns><rows><row><cell>0</cell></row></rows></table>";
    const std::string xmlRows = "<rows><row><cell>a</cell></row><row><cell>b</cell></row></rows>";
    const std::string xmlTable = "<table><columns><column name='c'/></columns>" + xmlRows + "</table>";
    const struct {
        const char* what;
        std::string bytes;
        // The bound covers the rows of all tables after table 0 together, not each table on its
        // own. With a bound of 3 and two lists of two rows, the fourth row is the one refused, so
        // table 1 still shows both of its rows.
        std::size_t bound;
        bool refused;
        int listRowsRead;  // in table 1
    } cases[] = {
        {"text, at the bound", "result=0\n|c\n|a\n|b\n|c\n", 3, false, 3},
        {"text, one past", "result=0\n|c\n|a\n|b\n|c\n|d\n", 3, true, 3},
        {"text, no list rows allowed", "result=0\n|c\n|a\n", 0, true, 0},
        {"text, bound unset", "result=0\n|c\n|a\n|b\n", static_cast<std::size_t>(-1), false, 2},
        {"XML, one table at the bound", xmlHead + xmlTable + "</tables></message>", 2, false, 2},
        {"XML, the rows of two tables together", xmlHead + xmlTable + xmlTable + "</tables></message>", 3,
         true, 2},
        {"XML, the field table not counted", xmlHead + "</tables></message>", 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetTextMessage message;
        message.SetReadBounds({.listRows = c.bound});
        try {
            message.FromBytes(BytesOf(c.bytes));
            EXPECT_FALSE(c.refused) << "no error";
        } catch (const NetReadBoundException& error) {
            EXPECT_TRUE(c.refused) << error.what();
            EXPECT_EQ(error.Bound(), c.bound);
            EXPECT_EQ(error.what(), "列表的行数超过上限 " + std::to_string(c.bound));
        }
        // The fields come before the list in both forms, so this one is stored even when a later
        // list row is refused.
        EXPECT_EQ(message.GetField("result"), "0");
        if (message.TableCount() > 1) {
            EXPECT_EQ(message.GetListRowCount(), c.listRowsRead);
        } else {
            EXPECT_EQ(c.listRowsRead, 0);
        }
    }
}

// Both forms stop at the first new field past the bound; a name read again is no new field,
// and the columns of a list are no fields.
TEST(NetTextMessageTest, AReadStopsAtTheFirstNewFieldPastItsBound) {
    const auto xml = [](const std::string& fieldColumns, const std::string& fieldCells,
                        const std::string& listTable = "") {
        return "<message><tables><table><columns>" + fieldColumns + "</columns><rows><row>" + fieldCells +
               "</row></rows></table>" + listTable + "</tables></message>";
    };
    const std::string listOfThree =
        "<table><columns><column name='x'/><column name='y'/><column name='z'/></columns>"
        "<rows><row><cell>1</cell><cell>2</cell><cell>3</cell></row></rows></table>";
    const struct {
        const char* what;
        std::string bytes;
        std::size_t bound;
        // With the flag, A=2 finds the column a and overwrites its value: one field, under the
        // spelling read first. Without it, A is a second field and goes past a bound of 1.
        bool ignoreCase;
        bool refused;
        // Shows how far the read got. In text each name arrives with its value, so the fields
        // before the refused one are complete. In XML the columns come before the rows, so a
        // refusal at the third column leaves two names and no values, written here as a= b=.
        std::string fieldsRead;  // name=value of each field of table 0, in column order
    } cases[] = {
        {"text, at the bound", "a=1\nb=2\nc=3\n", 3, false, false, "a=1 b=2 c=3"},
        {"text, one past", "a=1\nb=2\nc=3\nd=4\ne=5\n", 3, false, true, "a=1 b=2 c=3"},
        {"text, names read again", "a=1\nb=2\na=3\nb=4\na=5\n", 2, false, false, "a=5 b=4"},
        {"text, a new name after a repeated one", "a=1\na=2\nb=3\n", 1, false, true, "a=2"},
        {"text, the same name in another case", "a=1\nA=2\n", 1, true, false, "a=2"},
        {"text, another name without the flag", "a=1\nA=2\n", 1, false, true, "a=1"},
        {"text, no fields allowed", "a=1\n", 0, false, true, ""},
        {"text, lines that set no field", "a=1\nb\nc=d=e\n", 1, false, false, "a=1"},
        {"text, list columns not counted", "a=1\n|x|y|z\n|1|2|3\n", 1, false, false, "a=1"},
        {"text, bound unset", "a=1\nb=2\n", static_cast<std::size_t>(-1), false, false, "a=1 b=2"},
        {"XML, at the bound", xml("<column name='a'/><column name='b'/>", "<cell>1</cell><cell>2</cell>"), 2,
         false, false, "a=1 b=2"},
        {"XML, one past, before any value",
         xml("<column name='a'/><column name='b'/><column name='c'/>", "<cell>1</cell><cell>2</cell>"), 2,
         false, true, "a= b="},
        {"XML, unnamed columns count", xml("<column name=''/><column name=''/>", ""), 1, false, true, "="},
        {"XML, list columns not counted", xml("<column name='a'/>", "<cell>1</cell>", listOfThree), 1, false,
         false, "a=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetTextMessage message;
        message.SetIgnoreCase(c.ignoreCase);
        message.SetReadBounds({.fields = c.bound});
        try {
            message.FromBytes(BytesOf(c.bytes));
            EXPECT_FALSE(c.refused) << "no error";
        } catch (const NetReadBoundException& error) {
            EXPECT_TRUE(c.refused) << error.what();
            EXPECT_EQ(error.Bound(), c.bound);
            EXPECT_EQ(error.what(), "字段的个数超过上限 " + std::to_string(c.bound));
        }
        std::string fieldsRead;
        const NetTable& fields = message.GetTable(0);
        for (int column = 0; column < fields.ColumnCount(); ++column) {
            if (column > 0) fieldsRead += ' ';
            fieldsRead += fields.GetColumnName(column) + "=";
            // A read refused among the XML columns leaves table 0 without a row, so there is no
            // row 1 to ask for.
            if (fields.RowCount() > 0) fieldsRead += fields.GetValue(1, column);
        }
        EXPECT_EQ(fieldsRead, c.fieldsRead);
    }
}

// Each table's columns and rows, "columns x rows", for what a read stored.
std::string ShapeOf(const NetMessage& message) {
    std::string shape;
    for (int t = 0; t < message.TableCount(); ++t) {
        if (t > 0) shape += ' ';
        const NetTable& table = message.GetTable(t);
        shape += std::to_string(table.ColumnCount()) + "x" + std::to_string(table.RowCount());
    }
    return shape;
}

// The columns of each list, the tables and the cells (rows times columns, empty ones and the
// field table's included): both forms stop at the first item past a bound, before storing it.
TEST(NetTextMessageTest, AReadStopsAtTheFirstItemPastItsShapeBounds) {
    const auto xml = [](const std::string& tables) {
        return "<message><tables>" + tables + "</tables></message>";
    };
    const std::string twoFields =
        "<table><columns><column name='a'/><column name='b'/></columns>"
        "<rows><row><cell>1</cell><cell>2</cell></row></rows></table>";
    const std::string listOf = "<table><columns><column name='x'/><column name='y'/></columns><rows>";
    // A message at every bound below: 18 elements (with the declaration), no later attribute.
    const NetReadBounds small{.fields = 1, .listRows = 1, .listColumns = 1, .tables = 2, .cells = 2};
    // The 18 elements add up as follows: the declaration, message, code, number, mark and tables
    // make 6, and each of the two tables brings 6 more (table, columns, column, rows, row, cell).
    // Anything put into inRoot comes on top; a comment counts as well and makes 19.
    const auto full = [](const std::string& rootAttributes, const std::string& inRoot) {
        return "<?xml version='1.0'?><message" + rootAttributes +
               "><code>c</code><number>1</number><mark>m</mark>" + inRoot +
               "<tables>"
               "<table><columns><column name='a'/></columns><rows><row><cell>1</cell></row></rows></table>"
               "<table><columns><column name='x'/></columns><rows><row><cell>2</cell></row></rows></table>"
               "</tables></message>";
    };
    // The names a0, a1 and so on differ because XML does not allow the same attribute twice in one
    // element.
    const auto attributes = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=''";
        return text;
    };
    const struct {
        const char* what;
        std::string bytes;
        // With all five bounds set as in small, markup is limited too: 18 elements, and 18
        // attributes beyond the first of an element. So 19 attributes on the root pass and 20 do
        // not. The two are counted apart, since 18 of each are read together. Leaving out the
        // cells bound lifts this limit.
        NetReadBounds bounds;
        std::string refusal;  // the error's text; empty: read whole
        // Tells where the read stopped. With one field, rows of two cells and a bound of 4, the
        // first row brings the count to 3 and the second would make it 5, so that row is refused
        // whole and 2x1 remains. A column added after two rows needs a cell in each: 2 cells would
        // become 4, past the bound of 3, and the table stays 1x2.
        std::string shape;    // what the message holds after the read
    } cases[] = {
        {"text, list columns at the bound", "a=1\n|x|y|z\n|1|2|3\n", {.listColumns = 3}, "", "1x1 3x1"},
        {"text, a list column past",
         "a=1\n|x|y|z|w\n|1|2|3|4\n",
         {.listColumns = 3},
         "列表的列数超过上限 3",
         "1x1 3x0"},
        {"text, the unnamed column after the last bar",
         "|x|y|\n",
         {.listColumns = 2},
         "列表的列数超过上限 2",
         "0x0 2x0"},
        {"text, fields are no list columns", "a=1\nb=2\n|x\n", {.listColumns = 1}, "", "2x1 1x0"},
        {"text, cells at the bound", "a=1\n|x|y\n|1|2\n|3|4\n", {.cells = 5}, "", "1x1 2x2"},
        {"text, a row past the cells",
         "a=1\n|x|y\n|1|2\n|3|4\n",
         {.cells = 4},
         "单元格的个数超过上限 4",
         "1x1 2x1"},
        {"text, empty cells count", "|x|y|z\n|||\n|||\n", {.cells = 5}, "单元格的个数超过上限 5", "0x0 3x1"},
        {"text, fields are cells", "a=1\nb=2\nc=3\n", {.cells = 2}, "单元格的个数超过上限 2", "2x1 0x0"},
        {"text, a field read again adds no cell", "a=1\na=2\nb=3\n", {.cells = 2}, "", "2x1 0x0"},
        {"XML, tables at the bound",
         xml("<table/><table></table><table/>"),
         {.tables = 3},
         "",
         "0x0 0x0 0x0"},
        {"XML, a table past",
         xml("<table/><table/><!-- c --><table/><table/>"),
         {.tables = 3},
         "数据表的个数超过上限 3",
         "0x0 0x0 0x0"},
        {"XML, a list column past",
         xml("<table/>" + listOf + "</rows></table>"),
         {.listColumns = 1},
         "列表的列数超过上限 1",
         "0x0 1x0"},
        {"XML, each list on its own, the field table's columns not counted",
         xml(twoFields + listOf + "</rows></table>" + listOf + "</rows></table>"),
         {.listColumns = 2},
         "",
         "2x1 2x0 2x0"},
        {"XML, a second columns element adds to the first",
         xml("<table/><table><columns><column name='x'/></columns><columns><column "
             "name='y'/></columns></table>"),
         {.listColumns = 1},
         "列表的列数超过上限 1",
         "0x0 1x0"},
        {"XML, cells at the bound, empty ones included",
         xml(twoFields + listOf + "<row><cell>1</cell></row><row><cell/><cell/></row></rows></table>"),
         {.cells = 6},
         "",
         "2x1 2x2"},
        {"XML, a row past the cells",
         xml(twoFields + listOf + "<row><cell>1</cell></row><row><cell/><cell/></row></rows></table>"),
         {.cells = 5},
         "单元格的个数超过上限 5",
         "2x1 2x1"},
        {"XML, a column after rows takes a cell in each",
         xml("<table/><table><columns><column name='x'/></columns><rows><row><cell>1</cell></row>"
             "<row><cell>2</cell></row></rows><columns><column name='y'/></columns></table>"),
         {.cells = 3},
         "单元格的个数超过上限 3",
         "0x0 1x2"},
        {"XML, markup at every bound", full("", ""), small, "", "1x1 1x1"},
        {"XML, one more element than a message at every bound holds", full("", "<!-- c -->"), small,
         "XML 文档的标记个数超过上限 18", "0x0 0x0"},
        {"XML, attributes after another at the markup bound", full(attributes(19), ""), small, "", "1x1 1x1"},
        {"XML, one more", full(attributes(20), ""), small, "XML 文档的标记个数超过上限 18", "0x0 0x0"},
        {"XML, no markup bound while a bound is unset",
         full("", "<!-- c -->"),
         {.fields = 1, .listRows = 1, .listColumns = 1, .tables = 2},
         "",
         "1x1 1x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetTextMessage message;
        message.SetReadBounds(c.bounds);
        try {
            message.FromBytes(BytesOf(c.bytes));
            EXPECT_EQ(c.refusal, "") << "read whole";
        } catch (const NetReadBoundException& error) {
            EXPECT_EQ(error.what(), c.refusal);
        }
        EXPECT_EQ(ShapeOf(message), c.shape);
    }
}

TEST(NetTextMessageTest, FilesInBothForms) {
    platform::TempFolder folder;
    const std::string path = (folder.Path() / "request.txt").string();
    NetTextMessage text = FieldsAndList();
    text.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), ReadFile(TestData("fields_and_list.txt")));

    // The second save goes to the same path and must replace the compact text completely. The '='
    // in the value is what forces XML.
    NetTextMessage xml = FieldsAndList();
    xml.SetField("command", "a=b");
    xml.SaveToFile(path);
    EXPECT_THAT(ReadFile(path), StartsWith("\xEF\xBB\xBF<?xml"));
    NetTextMessage loaded;
    loaded.FromFile(path);
    EXPECT_EQ(loaded.GetField("command"), "a=b");
    // A single entry in the folder shows that neither save left its temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // A file that cannot be opened has to fail before the message is changed, so the field set
    // just before must still be there.
    loaded.SetField("kept", "yes");
    EXPECT_THROW(loaded.FromFile((folder.Path() / "missing").string()), IOException);
    EXPECT_EQ(loaded.GetField("kept"), "yes");
}

// The write hook runs at the first call that needs the fields, here CanUseTextForm, and both
// writes after it use what it stored. A property changed after that call would therefore not reach
// the output.
TEST(NetTextMessageTest, HooksRunOnceWhicheverFormIsUsed) {
    HookedTextMessage request;
    request.property = "p";
    EXPECT_TRUE(request.CanUseTextForm());
    EXPECT_EQ(request.ToString(), "prop=p\n");
    request.ToBytes();
    EXPECT_EQ(request.writes, 1);

    // The read hook also runs once per message: the second read does not run it again, so property
    // keeps q from the first. Code that relies on such properties needs a new message for each
    // input.
    HookedTextMessage textReply;
    textReply.FromBytes(BytesOf("prop=q\n"));
    textReply.FromText("prop=r\n");
    EXPECT_EQ(textReply.property, "q");
    EXPECT_EQ(textReply.reads, 1);

    // The '<' in the value sends the bytes to the XML reader, and the hook must run there too,
    // once, and see the value with its '<' restored.
    NetXmlMessage xml;
    xml.SetField("prop", "x<y");
    HookedTextMessage xmlReply;
    xmlReply.FromBytes(xml.ToBytes());
    EXPECT_EQ(xmlReply.property, "x<y");
    EXPECT_EQ(xmlReply.reads, 1);
}

}  // namespace
}  // namespace kavrin::net
