#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace halvex::demo {

struct Suggestion {
    std::string time;
    std::string contact;
    std::string text;
};

// The suggestions subscribers sent, kept as a list file (XML form) in the service's data folder,
// rewritten atomically with every new one. Not thread-safe (the service's world lock covers it).
class SuggestionBook {
public:
    explicit SuggestionBook(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The file's errors reach the caller.
    void Record(const Suggestion& suggestion);
    // Every recorded suggestion in order; none when the file is missing.
    static std::vector<Suggestion> Read(const std::filesystem::path& folder);
    static std::filesystem::path PathIn(const std::filesystem::path& folder);

private:
    std::filesystem::path folder_;
};

}  // namespace halvex::demo
