/*
 * Reads and writes whole files for tests and reports what went wrong as a non-fatal failure, so
 * the calling test goes on with an empty or zero result. ReadBytes and the span form of WriteFile
 * go through their text counterparts, which do the file access and the reporting.
 */
#include "testsupport/test_files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace testsupport {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    const std::string bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    // The error is not looked at here: without its folder the file does not open, and the check of
    // the stream below reports that.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may fail to reach the file only at this
    // flush.
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned FileMode(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        ADD_FAILURE() << "cannot read the mode of " << path;
        return 0;
    }
    // The mask drops the file type, which st_mode holds beside the permission, set-id and sticky
    // bits.
    return info.st_mode & 07777;
}

}  // namespace testsupport
