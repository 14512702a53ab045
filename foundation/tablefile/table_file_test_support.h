#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/test_files.h"

// Helpers shared by the table-file tests: fixture paths and copies.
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

}  // namespace kavrin::data::testing
