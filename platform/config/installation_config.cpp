/*
 * Looks up settings in a text file of "key = value" lines in the home folder. Value and ValueOr go
 * through Read, which opens and parses the whole file each time, so an edit takes effect at the
 * next look-up and no parsed values are shared between threads. A file that cannot be opened
 * counts as one without keys. ParseCount stands apart and checks a text that the caller already
 * has.
 */
#include "platform/config/installation_config.h"

#include <sys/stat.h>

#include <charconv>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/base/console.h"
#include "platform/base/folders.h"

namespace platform {

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The file holds the FTP password: one that other users may read is worth a word, once per
// file and process, since it is read at every look-up.
void WarnWhenReadableByOthers(const std::filesystem::path& path) {
    // A mode of 640 or 644 goes on to the warning; 600 does not. A file that cannot be examined is
    // passed over silently.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & (S_IRGRP | S_IROTH)) == 0) return;
    static std::mutex mutex;
    static std::set<std::string> warned;
    {
        // The lock covers the set alone and is released before the console is written to.
        std::lock_guard lock(mutex);
        if (!warned.insert(path.string()).second) return;
    }
    ConsoleWriteLine(std::string(kWarningMark) + path.string() +
                     " is readable by other users, and it holds the FTP password: chmod 600 " +
                     path.string());
}

}  // namespace

std::filesystem::path InstallationConfig::Path() {
    return Folders::Home() / kFileName;
}

std::map<std::string, std::string, std::less<>> InstallationConfig::Parse(std::string_view text) {
    std::map<std::string, std::string, std::less<>> values;
    // A byte-order mark left by an editor is not part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The line is taken off before the checks below, so each "continue" still moves the loop
        // forward.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // A "#" starts a comment only at the front of a line; later on it is part of the value.
        if (line.empty() || line.front() == '#') continue;
        // The first equals sign divides the line, so "a = b=c" gives the key "a" and the value
        // "b=c".
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) continue;
        // A key given twice keeps its last value, and "a =" stores an empty one.
        values.insert_or_assign(std::string(key), std::string(Trim(line.substr(equals + 1))));
    }
    return values;
}

std::map<std::string, std::string, std::less<>> InstallationConfig::Read() {
    const std::filesystem::path path = Path();
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    WarnWhenReadableByOthers(path);
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

std::optional<std::string> InstallationConfig::Value(std::string_view key) {
    auto values = Read();
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::string InstallationConfig::ValueOr(std::string_view key, std::string_view fallback) {
    // The fallback stands in for a missing key; a key with an empty value returns the empty text.
    return Value(key).value_or(std::string(fallback));
}

std::optional<std::size_t> InstallationConfig::ParseCount(std::string_view value, std::size_t most) {
    // from_chars takes digits only: no sign, no blank.
    std::size_t count = 0;
    const char* end = value.data() + value.size();
    auto [stop, error] = std::from_chars(value.data(), end, count);
    // Refuses an empty text, trailing characters ("12x"), a number too large for the type, zero,
    // and anything above the limit; the limit itself passes.
    if (error != std::errc() || stop != end || count == 0 || count > most) return std::nullopt;
    return count;
}

}  // namespace platform
