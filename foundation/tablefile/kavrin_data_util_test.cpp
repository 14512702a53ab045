/*
 * Checks the byte readers and writers against hand-written byte arrays, then writes a one-column
 * table in GB18030 and reads it back. The first two tests use ASCII texts only. The last one
 * changes the process-wide encoding, so it has to put UTF-8 back for whatever runs after it in the
 * same process.
 */
#include "foundation/tablefile/kavrin_data_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/common/errors.h"
#include "foundation/tablefile/kavrin_data_entry.h"
#include "foundation/tablefile/kavrin_table_file.h"
#include "foundation/tablefile/texts.h"
#include "platform/base/temp_folder.h"

namespace kavrin::data {
namespace {

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(KavrinDataUtilTest, ReadsLittleEndianAndRefusesToReadPastTheEnd) {
    const Bytes buffer{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 'a', 'b', 0, 'c'};
    int position = 0;
    EXPECT_EQ(KavrinDataUtil::ReadInt32(buffer, position), 0x04030201);
    EXPECT_EQ(KavrinDataUtil::ReadInt16(buffer, position), 0xFFFF);  // unsigned
    EXPECT_EQ(KavrinDataUtil::ReadTextUntil(buffer, position, 4, u'\0'), "ab");
    EXPECT_EQ(position, 10);  // advanced by the whole count
    // From position 8 only two bytes remain, so asking for three must throw, with position and
    // count in the message in that order.
    position = 8;
    try {
        KavrinDataUtil::ReadBytes(buffer, position, 3);
        FAIL() << "read past the end";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     (std::string(texts::kReadBeyond1) + "8" + texts::kReadBeyond2 + "3").c_str());
    }
    // The check comes before the advance, so the failed read has not moved the position.
    EXPECT_EQ(position, 8);
}

TEST(KavrinDataUtilTest, WritesLittleEndianAndFixedWidthTexts) {
    EXPECT_EQ(KavrinDataUtil::Int32Bytes(-2), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(KavrinDataUtil::Int16Bytes(0x12345), (Bytes{0x45, 0x23}));
    EXPECT_EQ(Text(KavrinDataUtil::FixedTextBytes("ab", 4, u'\0')), std::string("ab\0\0", 4));
    EXPECT_EQ(Text(KavrinDataUtil::FixedTextBytes("abcdef", 4)), "abcd");
    KavrinDataListA list;
    list.AddChar(u'x');
    // 258 is 0x0102, which gives the bytes 2 and 1 in the expected array.
    list.AddInt16(258);
    list.AddText("yz", 3, u'.');
    list.AddFilled(7, 2);
    EXPECT_EQ(list.ToArray(), (Bytes{'x', 2, 1, 'y', 'z', '.', 7, 7}));
}

// The library's encoding is used for names and values alike; restored after the test.
TEST(KavrinDataRegistryTest, ATableInALegacyEncodingRoundTrips) {
    KavrinDataRegistry& registry = KavrinDataRegistry::Instance();
    EXPECT_TRUE(registry.Encoding().IsUtf8());
    EXPECT_THROW(KavrinTextEncoding("no-such-encoding"), ArgumentException);

    platform::TempFolder folder;
    const std::string path = (folder.Path() / "gb.dbf").string();
    registry.SetEncoding(KavrinTextEncoding("GB18030"));
    // The destructor runs even when an exception ends the test early. Being declared before the
    // entry and the tables, it runs after they are destroyed.
    struct Restore {
        ~Restore() { KavrinDataRegistry::Instance().SetEncoding(KavrinTextEncoding()); }
    } restore;

    KavrinDataEntry entry(path, 1);
    entry.AddField("名称", 'C', 5);  // two bytes a character in this encoding
    entry.CreateFile();
    {
        // The inner block ends the writing table's life before the file is opened again for
        // reading.
        KavrinTableFile table;
        table.Open(path);
        table.SetText("名称", "营业厅");  // six bytes: cut to two whole characters
        table.Append();
    }
    KavrinTableFile table;
    table.Open(path);
    EXPECT_EQ(table.FieldName(0), "名称");
    table.GoTo(1);
    EXPECT_EQ(table.GetText(0), "营业");
    // One byte more than the field's five: a DBF record starts with a deletion mark.
    EXPECT_EQ(table.RecordLength(), 6);
}

}  // namespace
}  // namespace kavrin::data
