#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Helpers shared by the table-file tests: fixture paths and whole-file bytes.
namespace kavrin::data::testing {

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "foundation/tablefile/testdata" / name;
}

inline std::vector<unsigned char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A copy of a fixture in `folder`, so that a test may change it.
inline std::filesystem::path CopyFixture(const std::string& name, const std::filesystem::path& folder) {
    std::filesystem::path target = folder / name;
    std::filesystem::copy_file(Fixture(name), target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

}  // namespace kavrin::data::testing
