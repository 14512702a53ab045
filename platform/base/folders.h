#pragma once

#include <filesystem>

namespace platform {

// The app's sandbox: a home folder with Documents/ inside, and the read-only application bundle.
// Defaults: home is $XDG_DATA_HOME/halvex (or ~/.local/share/halvex); the bundle is the
// resources/ folder installed beside the program, else the source tree's copy.
// The platform's --home and --bundle options, and tests, set them.
struct Folders {
    static std::filesystem::path Home();
    static std::filesystem::path Documents();
    static std::filesystem::path Bundle();

    static void SetHome(std::filesystem::path home);
    static void SetBundle(std::filesystem::path bundle);

    // Creates the home and Documents folders when missing, for their owner alone (mode 700): they
    // hold the subscriber's login and data. Folders above the home get the usual mode, and a
    // folder that exists keeps its own. The first call for a home in the process says on the
    // console when the home or Documents lets other users in (a home made by an older client, or
    // a --home folder of the user's), since they are left as they are.
    static void EnsureCreated();

    // Creates the folder and every missing folder above it for their owner alone (mode 700 from
    // their making on), so that a file the client keeps there is never within others' reach. A
    // folder within the home first has the home and Documents made as EnsureCreated makes them.
    // Folders that exist keep their mode. Throws std::filesystem::filesystem_error.
    static void MakePrivateFolders(const std::filesystem::path& folder);
};

// Points the folders at the given home and bundle for the lifetime of this object (tests).
class ScopedFolders {
public:
    ScopedFolders(std::filesystem::path home, std::filesystem::path bundle);
    ~ScopedFolders();
    ScopedFolders(const ScopedFolders&) = delete;
    ScopedFolders& operator=(const ScopedFolders&) = delete;

private:
    std::filesystem::path previousHome_;
    std::filesystem::path previousBundle_;
};

}  // namespace platform
