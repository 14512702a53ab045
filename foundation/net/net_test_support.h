#pragma once

// Shared helpers of the message-library tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/net/net_message.h"

namespace kavrin::net::testing {

inline std::filesystem::path TestData(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "foundation/net/testdata" / name;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& path) {
    auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

inline std::string AsString(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The whole content of a table, row by row, for comparisons.
inline std::vector<std::vector<std::string>> Cells(const NetTable& table) {
    std::vector<std::vector<std::string>> cells;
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
