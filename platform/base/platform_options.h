#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The platform's own command-line options: "--home DIR" and "--bundle DIR" (or "--home=DIR"),
// which point the folders elsewhere.
struct PlatformOptions {
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> bundle;
    // The other arguments, the program name first.
    std::vector<std::string> rest;
    // The first option given without its folder ("--home" at the end, "--home="); empty when
    // none.
    std::string missingFolder;

    // Reads the arguments and nothing else: no folder is set or made.
    static PlatformOptions Parse(int argc, char** argv);
    // Points the folders at the home and the bundle the options name.
    void Apply() const;
};

}  // namespace platform
