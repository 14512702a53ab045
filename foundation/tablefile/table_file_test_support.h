#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "foundation/tablefile/kavrin_data_entry.h"
#include "foundation/tablefile/kavrin_table_file.h"
#include "testsupport/test_files.h"

// Helpers shared by the table-file tests: fixture paths and copies, and tables of numbered records.
namespace kavrin::data::testing {

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "foundation/tablefile/testdata" / name;
}

using testsupport::ReadBytes;
using testsupport::WriteFile;

// A copy of a fixture in `folder`, so that a test may change it.
inline std::filesystem::path CopyFixture(const std::string& name, const std::filesystem::path& folder) {
    std::filesystem::path target = folder / name;
    std::filesystem::copy_file(Fixture(name), target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

// The record count a table's header holds (its bytes 4 to 7, little-endian).
inline std::int32_t HeaderCount(std::span<const std::uint8_t> bytes) {
    return static_cast<std::int32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24);
}

// A new, empty table of NAME C(nameLength) and QTY N(4): records of nameLength + 5 bytes from
// byte 97 on.
inline void CreateNumberedTable(const std::string& path, int nameLength) {
    KavrinDataEntry entry(path, 2);
    entry.AddField("NAME", 'C', nameLength);
    entry.AddField("QTY", 'N', 4);
    entry.CreateFile();
}

// Appends record `index` (counting from 0) of a numbered table: NAME the index's digits, QTY the index.
inline void AppendNumbered(KavrinTableFile& table, int index) {
    table.SetText("NAME", std::to_string(index));
    table.SetInt("QTY", index);
    table.Append();
}

// The table at `path` opens and holds the first `count` numbered records.
inline void ExpectNumberedRecords(const std::string& path, int count) {
    KavrinTableFile table;
    try {
        table.Open(path);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the table does not open: " << error.what();
        return;
    }
    EXPECT_EQ(table.RecordCount(), count);
    for (int n = 1; n <= std::min(count, table.RecordCount()); ++n) {
        table.GoTo(n);
        EXPECT_EQ(table.GetText("NAME"), std::to_string(n - 1)) << "record " << n;
        EXPECT_EQ(table.GetInt("QTY"), n - 1) << "record " << n;
    }
}

}  // namespace kavrin::data::testing
