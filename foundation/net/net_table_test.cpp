/*
 * Checks the table through its public calls: columns are defined, cells are written and read back
 * by index or by name, and each refusal is checked by its exception type and, for message errors,
 * by a part of its text. Tests build their own tables, some from a shared two-row one, so no state
 * passes between them. The random-edit test compares the table with a vector of vectors, which
 * covers rewriting and compaction of the cell store without reaching into it. Rows count from 1
 * and columns from 0, so the model's row r is the table's row r + 1.
 */
#include "foundation/net/net_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "foundation/common/errors.h"

namespace kavrin::net {
namespace {

using ::testing::HasSubstr;

// A table with columns id and name and two rows; row 2 was written only in its first cell.
NetTable TwoRows() {
    NetTable table;
    table.AddColumn("id");
    table.AddColumn("name");
    // Row 1 does not exist yet. A write to row RowCount + 1 appends it, so row 1 has to be written
    // before row 2.
    table.SetValue(1, "id", "1");
    table.SetValue(1, "name", "东城");
    table.SetValue(2, 0, "2");
    return table;
}

TEST(NetTableTest, ColumnsAreTextColumnsByDefaultAndKeepTheirDefinition) {
    NetTable table;
    table.AddColumn("code");
    table.AddColumn("amount", NetColumnType::Numeric, 10, 2);
    ASSERT_EQ(table.ColumnCount(), 2);
    EXPECT_EQ(table.GetColumnType(0), NetColumnType::Character);
    EXPECT_EQ(table.GetColumnWidth(0), 0);
    EXPECT_EQ(table.GetColumnName(1), "amount");
    EXPECT_EQ(table.GetColumnType(1), NetColumnType::Numeric);
    EXPECT_EQ(table.GetColumnWidth(1), 10);
    EXPECT_EQ(table.GetColumnDecimals(1), 2);
    EXPECT_EQ(table.GetColumnIndex("amount"), 1);
}

TEST(NetTableTest, ColumnRulesRefuseDuplicatesAndDecimalsOnText) {
    NetTable table;
    table.AddColumn("x");
    table.AddColumns(2);
    // After x at 0 and two unnamed columns at 1 and 2, this is a third empty name. The duplicate
    // check has to pass over empty names for the count to reach 4.
    table.AddColumn("");
    EXPECT_EQ(table.ColumnCount(), 4);  // unnamed columns may repeat

    try {
        table.AddColumn("x");
        // FAIL leaves the test at once, so a missing exception cannot slip past the catch block.
        FAIL() << "duplicate accepted";
    } catch (const NetMessageException& e) {
        EXPECT_THAT(e.what(), HasSubstr("x"));
    }
    EXPECT_THROW(table.AddColumn("price", NetColumnType::Character, 10, 2), NetMessageException);
    // Neither refused column, the second x nor the text column with decimals, may be left behind.
    EXPECT_EQ(table.ColumnCount(), 4);

    // A name from a reply, quoted in the message, cannot start a log line of its own.
    table.AddColumn("a\r\nERROR forged");
    try {
        table.AddColumn("a\r\nERROR forged");
        FAIL() << "duplicate accepted";
    } catch (const NetMessageException& e) {
        // The doubled backslashes look for the escapes spelled out in the message, a backslash and
        // a letter each, not for a real line break.
        EXPECT_THAT(e.what(), HasSubstr("a\\r\\nERROR forged"));
    }
}

TEST(NetTableTest, IgnoreCaseFindsAndRefusesOtherLetterCase) {
    NetTable table;
    table.AddColumn("Name");
    table.AddColumn("城市");
    // Matching is exact by default, so NAME is not found while only Name exists, and it can then
    // be added as column 2.
    EXPECT_THROW(table.GetColumnIndex("NAME"), NetMessageException);
    table.AddColumn("NAME");  // a distinct name while letter case counts

    NetTable folded;
    // Here the flag is set while the table is empty; further down it is set over existing columns.
    // The two orders fill the folded index in different ways.
    folded.SetIgnoreCase(true);
    folded.AddColumn("Город");
    folded.AddColumn("Id");
    EXPECT_EQ(folded.GetColumnIndex("ID"), 1);
    EXPECT_EQ(folded.GetColumnIndex("ГОРОД"), 0);  // beyond ASCII too
    EXPECT_THROW(folded.AddColumn("iD"), NetMessageException);

    // The flag turned on and off over existing columns: the first match wins, as in a scan.
    table.SetIgnoreCase(true);
    // Name (0) and NAME (2) now fold to the same key. The index keeps the first column, so even
    // the exact spelling NAME gives 0.
    EXPECT_EQ(table.GetColumnIndex("name"), 0);
    EXPECT_EQ(table.GetColumnIndex("NAME"), 0);
    table.SetIgnoreCase(false);
    EXPECT_EQ(table.GetColumnIndex("NAME"), 2);
    EXPECT_THROW(table.GetColumnIndex("name"), NetMessageException);
    // This character takes three bytes in UTF-8 and its lower case only one, so names of different
    // byte length must be able to match.
    folded.AddColumn("\u212A");  // KELVIN SIGN, lower case "k"
    EXPECT_EQ(folded.GetColumnIndex("K"), 2);
    table.Clear();
    // An index entry that survived Clear would give the position of a column that is gone.
    EXPECT_THROW(table.GetColumnIndex("Name"), NetMessageException) << "the index went with the columns";
    table.AddColumn("Name");
    EXPECT_EQ(table.GetColumnIndex("Name"), 0);
}

TEST(NetTableTest, WritingRowCountPlusOneAppendsAndGapsAreRefused) {
    NetTable table = TwoRows();
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetValue(1, "name"), "东城");
    EXPECT_EQ(table.GetValue(2, "name"), "");  // never written

    try {
        // With two rows only row 3 can be appended. Row 4 would leave a gap, and the message has
        // to name the row asked for.
        table.SetValue(4, 0, "x");
        FAIL() << "gap accepted";
    } catch (const NetMessageException& e) {
        EXPECT_THAT(e.what(), HasSubstr("4"));
    }
    // The new row starts with a write to column 1, so its cell 0 comes into being as an empty
    // filler.
    table.SetValue(3, 1, "third");
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.GetValue(3, 0), "");
    EXPECT_EQ(table.GetValue(3, 1), "third");
}

TEST(NetTableTest, OverwritingACellLeavesItsNeighbours) {
    NetTable table;
    table.AddColumns(4);
    table.SetValue(1, 0, "first");
    table.SetValue(1, 3, "fourth");  // cells 1 and 2 come into being empty
    // A cell is a pointer and a length into the store, so a longer or shorter text changes only
    // its own cell and moves no neighbour.
    table.SetValue(1, 1, "a much longer second value");
    table.SetValue(1, 0, "1");
    // Store returns a null pointer for an empty text, and the cell must then read as empty instead
    // of keeping its old value.
    table.SetValue(1, 1, "");
    table.SetValue(1, 2, "third");
    EXPECT_EQ(table.GetValue(1, 0), "1");
    EXPECT_EQ(table.GetValue(1, 1), "");
    EXPECT_EQ(table.GetValue(1, 2), "third");
    EXPECT_EQ(table.GetValue(1, 3), "fourth");
}

TEST(NetTableTest, ValuesTakenFromTheTableItselfCanBeWrittenBack) {
    NetTable table;
    table.AddColumns(2);
    table.SetValue(1, 0, "short");
    table.SetValue(1, 1, "a value long enough to live outside the small-string buffer");
    // From the same row, into a cell before and after it.
    table.SetValue(1, 0, table.GetValue(1, 1));
    // The argument is a view into the store that the call writes to, so its bytes must stay
    // readable until they are copied. Characters 2 to 6 of the long text are "value".
    table.SetValue(1, 1, table.GetValue(1, 1).substr(2, 5));
    EXPECT_EQ(table.GetValue(1, 0), "a value long enough to live outside the small-string buffer");
    EXPECT_EQ(table.GetValue(1, 1), "value");
    // From earlier rows while appended rows move them.
    for (int r = 2; r <= 100; ++r) table.SetValue(r, r % 2, table.GetValue(r - 1, (r - 1) % 2));
    // Even rows hold their value in column 0 and odd rows in column 1, each copied from the row
    // before. The chain runs from row 1, column 1 to row 100, column 0.
    EXPECT_EQ(table.GetValue(100, 0), "value");
}

// Rewrites, appends, removals and late columns in random order, against a plain model of rows;
// enough of them that the table's store is compacted several times on the way.
TEST(NetTableTest, RandomEditsMatchAPlainModel) {
    // The fixed seed gives the same sequence in each run, so a failure reported at some step can
    // be repeated.
    std::mt19937 random(7);
    NetTable table;
    table.AddColumns(3);
    std::vector<std::vector<std::string>> model;
    std::size_t columns = 3;
    // Lengths run from 0 to 39, so empty values occur, and the letter changes with the step, so a
    // cell that kept an older value is likely to show.
    auto valueFor = [&](int step) { return std::string(random() % 40, static_cast<char>('a' + step % 26)); };
    for (int step = 0; step < 20000; ++step) {
        int action = static_cast<int>(random() % 100);
        // Actions 0 to 4 add a column until there are 12; from then on they fall through to the
        // removal branch with 5 to 11. The rest are writes, as is a removal drawn while there are
        // no rows.
        if (action < 5 && columns < 12) {
            table.AddColumn("");
            ++columns;
        } else if (action < 12 && !model.empty()) {
            int row = static_cast<int>(random() % model.size()) + 1;
            table.RemoveRow(row);
            model.erase(model.begin() + (row - 1));
        } else {
            // The row is drawn from 1 to size + 1, so appends get rarer as the table grows while
            // removals keep their rate. The table stays small and writes are mostly rewrites,
            // which leave stale bytes behind.
            int row = static_cast<int>(random() % (model.size() + 1)) + 1;
            int column = static_cast<int>(random() % columns);
            std::string value = valueFor(step);
            table.SetValue(row, column, value);
            // A row one past the model's end was appended by the write above, so the model has to
            // grow before it is indexed.
            if (row > static_cast<int>(model.size())) model.emplace_back();
            auto& cells = model[static_cast<std::size_t>(row - 1)];
            // Model rows grow only as far as the written column; the comparison below takes cells
            // past their end as empty, as the table does.
            if (cells.size() <= static_cast<std::size_t>(column))
                cells.resize(static_cast<std::size_t>(column) + 1);
            cells[static_cast<std::size_t>(column)] = value;
        }
        // A full comparison at each step would be slow, so it runs at steps 0, 997, 1994 and so
        // on. The last step is named because 19999 is no multiple of 997.
        if (step % 997 == 0 || step == 19999) {
            ASSERT_EQ(table.RowCount(), static_cast<int>(model.size()));
            for (std::size_t r = 0; r < model.size(); ++r) {
                for (std::size_t c = 0; c < columns; ++c) {
                    std::string expected = c < model[r].size() ? model[r][c] : "";
                    ASSERT_EQ(table.GetValue(static_cast<int>(r) + 1, static_cast<int>(c)), expected)
                        << "step " << step << " row " << r + 1 << " column " << c;
                }
            }
        }
    }
}

TEST(NetTableTest, ColumnAddedLaterReadsEmptyInExistingRows) {
    NetTable table = TwoRows();
    table.AddColumn("late");
    EXPECT_EQ(table.GetValue(1, "late"), "");
    // Row 2 holds one cell and the table now has three columns, so this reads beyond the row's
    // end.
    EXPECT_EQ(table.GetValue(2, 2), "");
    // A whole row reads as its cells do one by one.
    const NetRowList::RowView row = table.GetRow(2);
    // Only column 0 has a cell here; columns 1 and 2 go through the view's own bounds check.
    for (int c = 0; c < table.ColumnCount(); ++c)
        EXPECT_EQ(row[static_cast<std::size_t>(c)], table.GetValue(2, c));
}

TEST(NetTableTest, BadCellAccessRaisesTheRightErrorAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(NetTable&)> call;
        // Message stands for NetMessageException, whose text must contain detail. Range stands for
        // IndexOutOfRangeException, where only the type is checked and detail stays empty.
        enum { Message, Range } kind;
        const char* detail;
    };
    // The table has two rows and two columns. Reading row 3 is refused, but for writing the first
    // refused row is 4, since row 3 could be appended. A negative index is a range error for a
    // cell and a message error for a column's definition.
    const Case cases[] = {
        {"read column beyond count", [](NetTable& t) { t.GetValue(1, 2); }, Case::Message, "2"},
        {"read row beyond count", [](NetTable& t) { t.GetValue(3, 0); }, Case::Message, "3"},
        {"read row 0", [](NetTable& t) { t.GetValue(0, 0); }, Case::Range, ""},
        {"read negative column", [](NetTable& t) { t.GetValue(1, -1); }, Case::Range, ""},
        {"read unknown name", [](NetTable& t) { t.GetValue(1, "nope"); }, Case::Message, "nope"},
        {"read whole row beyond count", [](NetTable& t) { t.GetRow(3); }, Case::Message, "3"},
        {"read whole row 0", [](NetTable& t) { t.GetRow(0); }, Case::Range, ""},
        {"write column beyond count", [](NetTable& t) { t.SetValue(1, 5, "v"); }, Case::Message, "5"},
        {"write row beyond count + 1", [](NetTable& t) { t.SetValue(4, 0, "v"); }, Case::Message, "4"},
        {"write row 0", [](NetTable& t) { t.SetValue(0, 0, "v"); }, Case::Range, ""},
        {"write negative column", [](NetTable& t) { t.SetValue(3, -1, "v"); }, Case::Range, ""},
        {"write unknown name", [](NetTable& t) { t.SetValue(1, "nope", "v"); }, Case::Message, "nope"},
        {"column name index", [](NetTable& t) { t.GetColumnName(2); }, Case::Message, "2"},
        {"column type index", [](NetTable& t) { t.GetColumnType(-1); }, Case::Message, "-1"},
        {"column width index", [](NetTable& t) { t.GetColumnWidth(7); }, Case::Message, "7"},
        {"column decimals index", [](NetTable& t) { t.GetColumnDecimals(2); }, Case::Message, "2"},
        {"remove row 0", [](NetTable& t) { t.RemoveRow(0); }, Case::Message, "0"},
        {"remove row beyond count", [](NetTable& t) { t.RemoveRow(3); }, Case::Message, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table for each case, so that a change made by one cannot affect the next.
        NetTable table = TwoRows();
        if (c.kind == Case::Message) {
            try {
                c.call(table);
                // ADD_FAILURE records the failure and carries on, so the size checks below and the
                // remaining cases still run.
                ADD_FAILURE() << "no error";
            } catch (const NetMessageException& e) {
                EXPECT_THAT(e.what(), HasSubstr(c.detail));
            }
        } else {
            EXPECT_THROW(c.call(table), IndexOutOfRangeException);
        }
        // Writing row 3, column -1 names a row that could be appended. If the row were added
        // before the column is checked, the count would be 3 here.
        EXPECT_EQ(table.RowCount(), 2);
        EXPECT_EQ(table.ColumnCount(), 2);
    }
}

TEST(NetTableTest, TypedReadersParseStrictlyAndUnsetCellsAreNotZero) {
    NetTable table;
    table.AddColumn("v");
    // Each text is read both ways. 2147483648 is one above the largest 32-bit integer, so it is
    // refused as an integer and accepted as a double. Spaces around a number and a plus sign are
    // accepted; inner spaces, commas, hexadecimal and inf are not.
    const struct {
        const char* text;
        bool isInt;
        // The smallest value is written as -2147483647 - 1 because 2147483648 by itself does not
        // fit a 32-bit int. Where a reader must refuse, the 0 is a filler and is not compared.
        int intValue;
        bool isDouble;
        double doubleValue;
    } cases[] = {
        {"42", true, 42, true, 42.0},
        {"  -7 ", true, -7, true, -7.0},
        {"+3", true, 3, true, 3.0},
        {"2147483647", true, 2147483647, true, 2147483647.0},
        {"-2147483648", true, -2147483647 - 1, true, -2147483648.0},
        {"2147483648", false, 0, true, 2147483648.0},
        {"1.5", false, 0, true, 1.5},
        {"-.25e2", false, 0, true, -25.0},
        {"1e", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"abc", false, 0, false, 0},
        {"1 2", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"1,000", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The first pass creates row 1 and later ones overwrite the same cell, so one table serves
        // all the cases.
        table.SetFieldValue("v", c.text);
        if (c.isInt) {
            EXPECT_EQ(table.GetIntValue(1, "v"), c.intValue);
            EXPECT_EQ(table.GetFieldIntValue(0), c.intValue);
        } else {
            EXPECT_THROW(table.GetIntValue(1, 0), FormatException);
        }
        if (c.isDouble) {
            EXPECT_DOUBLE_EQ(table.GetFieldDoubleValue("v"), c.doubleValue);
        } else {
            EXPECT_THROW(table.GetDoubleValue(1, "v"), FormatException);
        }
    }
}

TEST(NetTableTest, FieldWritersKeepOneRowAndRefuseASecond) {
    NetTable fields;
    // Neither the row nor the column exists yet; this one call creates both.
    fields.SetFieldValue("a", "1");
    EXPECT_EQ(fields.RowCount(), 1);
    EXPECT_EQ(fields.GetColumnType(0), NetColumnType::Character);
    fields.SetFieldValue("a", "2");
    EXPECT_EQ(fields.GetFieldValue("a"), "2");
    EXPECT_EQ(fields.ColumnCount(), 1);

    // By index, missing columns are added unnamed.
    fields.SetFieldValue(3, "d");
    // Column 3 needs four columns: a is 0, and 1 to 3 are added.
    EXPECT_EQ(fields.ColumnCount(), 4);
    EXPECT_EQ(fields.GetColumnName(3), "");
    EXPECT_EQ(fields.GetFieldValue(3), "d");

    EXPECT_THROW(fields.AddFieldValue("a", "again"), NetMessageException);
    fields.AddFieldValue("b", "new");
    EXPECT_EQ(fields.GetFieldValue("b"), "new");

    // SetValue is no field writer and may append row 2. From then on the field writers refuse,
    // even for c, which does not exist yet.
    fields.SetValue(2, 0, "second row");
    EXPECT_THROW(fields.SetFieldValue("a", "x"), NetMessageException);
    EXPECT_THROW(fields.SetFieldValue(0, "x"), NetMessageException);
    EXPECT_THROW(fields.AddFieldValue("c", "x"), NetMessageException);
    EXPECT_EQ(fields.GetFieldValue("a"), "2");  // the readers still read row 1
}

TEST(NetTableTest, RemoveRowMovesLaterRowsUp) {
    NetTable table = TwoRows();
    table.SetValue(3, 0, "3");
    table.RemoveRow(2);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetValue(2, 0), "3");
    // The remaining row moves up to 1 after the first removal, so removing row 1 twice empties the
    // table.
    table.RemoveRow(1);
    table.RemoveRow(1);
    EXPECT_EQ(table.RowCount(), 0);
}

TEST(NetTableTest, ClearKeepsNameOrdinalAndFlag) {
    NetTable table = TwoRows();
    // All three settings get values other than their defaults, so a reset by Clear would show.
    table.SetName("halls");
    table.SetOrdinal(2);
    table.SetIgnoreCase(true);
    table.Clear();
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.Name(), "halls");
    EXPECT_EQ(table.Ordinal(), 2);
    EXPECT_TRUE(table.IgnoreCase());
}

TEST(NetTableTest, DebuggingTexts) {
    NetTable table = TwoRows();
    table.SetName("halls");
    table.SetOrdinal(2);
    table.AddColumn("amount", NetColumnType::Numeric, 10, 2);
    // Each column fills fixed slots: 17 characters for the name, 5 for the type code, 7 for the
    // width and 6 for the decimals, with no line break between columns.
    EXPECT_EQ(table.DescribeColumns(),
              "id               C    0      0     "
              "name             C    0      0     "
              "amount           N    10     2     ");
    // Missing cells still get their separators, so row 2, which holds one cell, prints two bars
    // like the header.
    EXPECT_EQ(table.Dump(),
              "---- Table name: halls  pos: 2\r\n"
              "id|name|amount\r\n" +
                  std::string(70, '-') +
                  "\r\n"
                  "1|东城|\r\n"
                  "2||\r\n");
}

}  // namespace
}  // namespace kavrin::net
