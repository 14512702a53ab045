/*
 * Turns tables into plain vectors of strings, so that a test can compare all cells or column names
 * in one expectation, and builds the paths of the test data files.
 */
#pragma once

// Shared helpers of the message-library tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/net/net_message.h"
#include "testsupport/test_files.h"

namespace kavrin::net::testing {

inline std::filesystem::path TestData(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "foundation/net/testdata" / name;
}

using testsupport::AsString;
using testsupport::BytesOf;
using testsupport::ReadBytes;
using testsupport::ReadFile;

// The whole content of a table, row by row, for comparisons.
inline std::vector<std::vector<std::string>> Cells(const NetTable& table) {
    std::vector<std::vector<std::string>> cells;
    // Each row is read up to ColumnCount, so short rows come out padded with empty strings. The
    // views are copied into strings, which stay valid when the table changes.
    for (int r = 1; r <= table.RowCount(); ++r) {
        auto& row = cells.emplace_back();
        for (int c = 0; c < table.ColumnCount(); ++c) row.emplace_back(table.GetValue(r, c));
    }
    return cells;
}

inline std::vector<std::string> ColumnNames(const NetTable& table) {
    std::vector<std::string> names;
    for (int c = 0; c < table.ColumnCount(); ++c) names.push_back(table.GetColumnName(c));
    return names;
}

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

}  // namespace kavrin::net::testing
