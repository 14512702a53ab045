/*
 * Checks the message model through its public methods: header defaults, payload, fields, list
 * rows, table order, code parts and copying. Each test builds its own messages, so the tests share
 * no state and can run in any order. Much of the checking concerns which exception is raised:
 * NetMessageException for misuse that the message or a table detects, IndexOutOfRangeException for
 * a table position that the list refuses or a code part cut short.
 */
#include "foundation/net/net_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "foundation/common/errors.h"

namespace kavrin::net {
namespace {

using ::testing::HasSubstr;

// The two default reads succeed although nothing is stored, because the Try methods swallow the
// error. The enumerations are also compared as characters, since the number behind the name is
// what a message holds.
TEST(NetMessageTest, NewMessageHasTwoEmptyTablesAndDefaultHeader) {
    NetMessage message;
    EXPECT_EQ(message.TableCount(), 2);
    EXPECT_EQ(message.GetListRowCount(), 0);
    EXPECT_EQ(message.GetListColumnCount(), 0);
    EXPECT_EQ(message.TryGetField("anything", "dflt"), "dflt");
    EXPECT_EQ(message.TryGetListValue(1, "anything", "dflt"), "dflt");
    EXPECT_EQ(message.BodyKind(), NetBodyKind::Tables);
    EXPECT_EQ(static_cast<int>(message.BodyKind()), 'L');
    EXPECT_EQ(message.ExchangeKind(), NetExchangeKind::R);
    EXPECT_EQ(static_cast<int>(message.HeaderClass()), '4');
    EXPECT_EQ(message.HeaderNumber(), 0);
    EXPECT_EQ(message.HeaderByte(), 0);
    EXPECT_EQ(message.HeaderCode(), "");
    EXPECT_EQ(message.HeaderTag(), "");
    EXPECT_FALSE(message.IgnoreCase());
    EXPECT_FALSE(message.TextBytes().has_value());
    EXPECT_EQ(NetMessage(5).TableCount(), 5);
}

// The values checked after the reset are first moved off their defaults, so one that was not reset
// would fail here.
TEST(NetMessageTest, ResetHeaderLeavesTablesAndPayload) {
    NetMessage message;
    message.SetField("a", "1");
    message.SetBodyKind(NetBodyKind::Text);
    message.SetExchangeKind(NetExchangeKind::C);
    message.SetHeaderCode("ABCD");
    message.SetHeaderTag("tag");
    message.SetHeaderNumber(9);
    // 300 does not fit in a byte, yet it is accepted: the model holds 32 bits and does not check
    // the range.
    message.SetHeaderByte(300);
    message.SetText("payload");
    message.SetIgnoreCase(true);
    message.ResetHeader();
    EXPECT_EQ(message.BodyKind(), NetBodyKind::Tables);
    EXPECT_EQ(message.ExchangeKind(), NetExchangeKind::R);
    EXPECT_EQ(message.HeaderCode(), "");
    EXPECT_EQ(message.HeaderTag(), "");
    EXPECT_EQ(message.HeaderNumber(), 0);
    EXPECT_EQ(message.HeaderByte(), 0);
    EXPECT_EQ(message.GetField("a"), "1");
    EXPECT_EQ(message.Text(), "payload");
    EXPECT_TRUE(message.IgnoreCase());
}

TEST(NetMessageTest, TextPrefersThePayloadBytes) {
    NetMessage message;
    message.SetText("stored");
    EXPECT_EQ(message.Text(), "stored");
    // The first three bytes form one UTF-8 character. 0xFF can never occur in UTF-8, so it is read
    // as U+FFFD, and the stored text no longer shows.
    message.SetTextBytes(std::vector<std::uint8_t>{0xE5, 0x8C, 0x97, 'x', 0xFF});
    EXPECT_EQ(message.Text(), "北x\uFFFD");
}

// SetField creates a missing column together with row 1 and overwrites an existing value, whereas
// AddField refuses a name that is already there. Columns count from 0, so "b" is column 1 and
// column 2 does not exist.
TEST(NetMessageTest, FieldsLiveInRowOneOfTableZero) {
    NetMessage message;
    message.SetField("a", "1");
    EXPECT_EQ(message.GetTable(0).RowCount(), 1);
    EXPECT_EQ(message.GetTable(0).GetColumnName(0), "a");
    EXPECT_EQ(message.GetTable(0).GetColumnType(0), NetColumnType::Character);
    message.SetField("a", "2");
    EXPECT_EQ(message.GetField("a"), "2");
    EXPECT_EQ(message.GetField(0), "2");
    EXPECT_THROW(message.AddField("a", "3"), NetMessageException);
    message.AddField("b", "x");
    EXPECT_EQ(message.TryGetField(1, "none"), "x");
    EXPECT_EQ(message.TryGetField(2, "none"), "none");
    EXPECT_THROW(message.GetField("missing"), NetMessageException);
}

TEST(NetMessageTest, ListRowsAppendOneAtATime) {
    NetMessage message;
    message.AddListColumn("b");
    message.SetListValue(1, "b", "v");
    EXPECT_EQ(message.GetListRowCount(), 1);
    try {
        // With one row present only row 2 could be appended; row 3 would leave a gap. The
        // exception is caught by hand so that its text can be checked for the row number, and
        // FAIL() reports the case where nothing is raised.
        message.SetListValue(3, "b", "v");
        FAIL();
    } catch (const NetMessageException& e) {
        EXPECT_THAT(e.what(), HasSubstr("3"));
    }
    try {
        message.GetListValue(2, "b");
        FAIL();
    } catch (const NetMessageException& e) {
        EXPECT_THAT(e.what(), HasSubstr("2"));
    }
    EXPECT_EQ(message.TryGetListValue(2, "b", "d"), "d");
    EXPECT_EQ(message.TryGetListValue(1, 0, "d"), "v");
    // The two new columns join "b", making three, and the row written earlier reads as empty in
    // them.
    message.AddListColumns(2);
    EXPECT_EQ(message.GetListColumnCount(), 3);
    EXPECT_EQ(message.GetListValue(1, 2), "");
    EXPECT_EQ(&message.GetListTable(), &message.GetTable(1));
}

// A message may be built with fewer than two tables. Field access then fails without table 0 and
// list access without table 1, both from the list's own range check, while the Try methods still
// give the default.
TEST(NetMessageTest, FieldAndListOperationsNeedTablesZeroAndOne) {
    NetMessage none(0);
    NetMessage one(1);
    EXPECT_THROW(none.SetField("a", "1"), IndexOutOfRangeException);
    EXPECT_THROW(none.GetField("a"), IndexOutOfRangeException);
    EXPECT_EQ(none.TryGetField("a", "d"), "d");
    EXPECT_THROW(one.AddListColumn("x"), IndexOutOfRangeException);
    EXPECT_THROW(one.GetListRowCount(), IndexOutOfRangeException);
    EXPECT_EQ(one.TryGetListValue(1, 0, "d"), "d");
    one.SetField("a", "1");  // table 0 is there
    EXPECT_EQ(one.GetField("a"), "1");
}

// FindField finds exactly what GetField reads, and nothing where GetField raises.
TEST(NetMessageTest, FindFieldAnswersNoneWhereGetFieldRaises) {
    NetMessage none(0);
    EXPECT_EQ(none.FindField("a"), std::nullopt);
    // A column without a row is the case where the name is known but there is no value to return.
    NetMessage columnsOnly;
    columnsOnly.GetTable(0).AddColumn("a");
    EXPECT_THROW(columnsOnly.GetField("a"), std::exception);
    EXPECT_EQ(columnsOnly.FindField("a"), std::nullopt);
    NetMessage message;
    message.SetField("a", "1");
    // An empty value must come back as an empty text, not as none, so callers can tell an empty
    // field from an absent one.
    message.SetField("b", "");
    EXPECT_EQ(message.FindField("a"), "1");
    EXPECT_EQ(message.FindField("b"), "");
    EXPECT_EQ(message.FindField("A"), std::nullopt);
    // The flag also reaches table 0, whose columns already exist, so "A" now finds the "a" that it
    // missed one line before.
    message.SetIgnoreCase(true);
    EXPECT_EQ(message.FindField("A"), "1");
}

TEST(NetMessageTest, TableListOperations) {
    NetMessage message;
    // The new message has two unnamed tables, so "extra" lands at index 2, and inserting "front"
    // at 0 moves it to 3.
    NetTable& extra = message.AddTable("extra");
    extra.AddColumn("x");
    message.InsertTable("front", 0);
    ASSERT_EQ(message.TableCount(), 4);
    EXPECT_EQ(message.GetTable(0).Name(), "front");
    EXPECT_EQ(&message.GetTable("extra"), &extra);  // references survive insertion
    EXPECT_EQ(message.GetTable(3).ColumnCount(), 1);

    message.AddTable("extra");
    EXPECT_EQ(&message.GetTable("extra"), &message.GetTable(3));   // the first of two
    EXPECT_THROW(message.GetTable("Extra"), NetMessageException);  // letter case counts
    // There are five tables now, so 7 lies past the end, while the next insertion at 5 equals the
    // count and appends.
    EXPECT_THROW(message.InsertTable("late", 7), NetMessageException);
    message.InsertTable("end", message.TableCount());
    EXPECT_EQ(message.GetTable(5).Name(), "end");

    EXPECT_THROW(message.GetTable(6), IndexOutOfRangeException);
    EXPECT_THROW(message.GetTable(-1), IndexOutOfRangeException);
    // The two ends raise different types: RemoveTable checks the upper bound itself and leaves a
    // negative index to the list.
    EXPECT_THROW(message.RemoveTable(6), NetMessageException);
    EXPECT_THROW(message.RemoveTable(-1), IndexOutOfRangeException);
    message.RemoveTable(0);
    EXPECT_EQ(message.TableCount(), 5);
    // With "front" gone, the first unnamed table is back at index 0 and serves as the field table
    // again.
    EXPECT_EQ(message.GetTable(0).Name(), "");
}

TEST(NetMessageTest, ClearTablesKeepsThreeEmptyNamedTables) {
    NetMessage message(5);
    for (int i = 0; i < 5; ++i) {
        message.GetTable(i).SetName("t" + std::to_string(i));
        // Every table gets a column and a row, so the zero counts below can only come from
        // clearing.
        message.GetTable(i).SetFieldValue("f", "v");
    }
    message.ClearTables();
    ASSERT_EQ(message.TableCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(message.GetTable(i).Name(), "t" + std::to_string(i));
        EXPECT_EQ(message.GetTable(i).ColumnCount(), 0);
        EXPECT_EQ(message.GetTable(i).RowCount(), 0);
    }
}

TEST(NetMessageTest, IgnoreCaseReachesExistingAndNewTablesOnly) {
    NetMessage message;
    message.SetIgnoreCase(true);
    message.AddListColumn("x");
    EXPECT_EQ(message.GetListTable().GetColumnIndex("X"), 0);
    // Duplicate detection follows the flag too, so "X" counts as a second "x".
    EXPECT_THROW(message.AddListColumn("X"), NetMessageException);
    EXPECT_TRUE(message.AddTable().IgnoreCase());
    EXPECT_FALSE(message.Tables().AddNew().IgnoreCase());  // another path keeps its own flag
}

TEST(NetMessageTest, CodeParts) {
    NetMessage message;
    message.SetCodePart(2, "AB");
    EXPECT_EQ(message.HeaderCode(), "    AB");
    EXPECT_EQ(message.GetCodePart(2), "AB");
    // Part 3 starts at character 6, the end of the code, and is empty; part 0 lies within the
    // padding and reads as two spaces.
    EXPECT_EQ(message.GetCodePart(3), "");
    EXPECT_EQ(message.GetCodePart(0), "  ");
    // Two one-byte spaces give way to two three-byte characters. The string grows, yet "AB" is
    // still part 2, because positions count characters.
    message.SetCodePart(0, "营业");  // characters, not bytes
    EXPECT_EQ(message.HeaderCode(), "营业  AB");
    EXPECT_EQ(message.GetCodePart(0), "营业");
    message.SetCodePart(3, "ZZ");
    EXPECT_EQ(message.HeaderCode(), "营业  ABZZ");

    EXPECT_THROW(message.GetCodePart(4), NetMessageException);
    EXPECT_THROW(message.GetCodePart(-1), NetMessageException);
    EXPECT_THROW(message.SetCodePart(4, "AB"), NetMessageException);
    EXPECT_THROW(message.SetCodePart(1, "A"), NetMessageException);
    EXPECT_THROW(message.SetCodePart(1, "ABC"), NetMessageException);
    // Part 1 would need characters 2 and 3, but only character 2 exists, so a half part raises
    // instead of being returned short.
    message.SetHeaderCode("ABC");
    EXPECT_THROW(message.GetCodePart(1), IndexOutOfRangeException);
}

TEST(NetMessageTest, CopiesAreDeep) {
    NetMessage original;
    original.SetField("a", "1");
    original.AddListColumn("x");
    original.SetListValue(1, 0, "kept after the original is gone");
    NetMessage copy = original;
    copy.SetField("a", "2");
    EXPECT_EQ(original.GetField("a"), "1");
    EXPECT_EQ(copy.GetField("a"), "2");

    // The source is destroyed before the assigned message is read, so a table shared between them
    // instead of copied would be gone by then.
    auto survivor = std::make_unique<NetMessage>(copy);
    NetMessage assigned;
    assigned = *survivor;
    survivor.reset();
    EXPECT_EQ(assigned.GetListValue(1, 0), "kept after the original is gone");
    EXPECT_EQ(assigned.GetField("a"), "2");
}

TEST(NetMessageTest, EnumerationNames) {
    EXPECT_EQ(ToString(NetBodyKind::Tables), "Tables");
    EXPECT_EQ(ToString(NetBodyKind::Text), "Text");
    EXPECT_EQ(ToString(NetExchangeKind::A), "A");
    // 'Q' names no member, so its character code is given in decimal.
    EXPECT_EQ(ToString(static_cast<NetExchangeKind>('Q')), "81");
}

}  // namespace
}  // namespace kavrin::net
