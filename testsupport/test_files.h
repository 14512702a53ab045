#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whole files for tests. A file that cannot be read or written fails the calling test (a
// non-fatal failure naming the path) rather than passing for an empty one.
namespace testsupport {

std::string ReadFile(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// Creates the missing parent folders, then replaces the file with exactly these bytes.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The bytes of a text, as a reply body or a file holds them, and such bytes as a text.
inline std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}
inline std::string AsString(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// The names of a folder's entries, in order: what a write left beside its file.
std::vector<std::string> EntryNames(const std::filesystem::path& folder);

// The permission bits of a file or folder (0600, 0755, ...).
unsigned FileMode(const std::filesystem::path& path);

}  // namespace testsupport
