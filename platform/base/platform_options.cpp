/*
 * Splits the command line into the two folder options and the remaining arguments, and applies the
 * folders in a separate step.
 */
#include "platform/base/platform_options.h"

#include <string_view>

#include "platform/base/folders.h"

namespace platform {

PlatformOptions PlatformOptions::Parse(int argc, char** argv) {
    PlatformOptions options;
    for (int i = 0; i < argc; ++i) {
        std::string argument = argv[i] ? argv[i] : "";
        bool matched = false;
        for (const std::string_view option : {"--home", "--bundle"}) {
            std::string value;
            if (argument == option) {
                // Takes the next argument whatever it looks like, even another option; the
                // increment keeps it out of the rest.
                if (i + 1 < argc && argv[i + 1]) value = argv[++i];
            } else if (argument.starts_with(option) && argument.size() > option.size() &&
                       argument[option.size()] == '=') {
                value = argument.substr(option.size() + 1);
            } else {
                // "--homes" begins with "--home" but has no "=" after it, so it ends up in the
                // rest.
                continue;
            }
            matched = true;
            if (value.empty()) {
                if (options.missingFolder.empty()) options.missingFolder = option;
            } else {
                (option == "--home" ? options.home : options.bundle) = value;
            }
            break;
        }
        if (!matched) options.rest.push_back(std::move(argument));
    }
    return options;
}

void PlatformOptions::Apply() const {
    // An option that was not given leaves the folder as it was set before.
    if (home) Folders::SetHome(*home);
    if (bundle) Folders::SetBundle(*bundle);
}

}  // namespace platform
