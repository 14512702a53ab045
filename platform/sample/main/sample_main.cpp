// The sample application in the terminal front end, for a person (or a script on standard
// input): "halvex-sample [--home DIR] [--bundle DIR]". The bundle defaults to the sample's nibs
// in the source tree, the home folder to $XDG_DATA_HOME/halvex-sample.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/folders.h"
#include "platform/console/terminal.h"
#include "platform/sample/sample_app.h"

int main(int argc, char** argv) {
    platform::Folders::SetBundle(HALVEX_SAMPLE_BUNDLE_DIR);
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = data && *data   ? std::filesystem::path(data)
                                 : home && *home ? std::filesystem::path(home) / ".local/share"
                                                 : std::filesystem::temp_directory_path();
    platform::Folders::SetHome(base / "halvex-sample");
    sample::SampleAppDelegate::Register();
    return platform::console::RunTerminal(argc, argv, "SampleAppDelegate");
}
