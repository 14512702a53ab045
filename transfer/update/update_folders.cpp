#include "transfer/update/update_folders.h"

#include <sys/stat.h>

#include <system_error>
#include <vector>

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

void ClearUpdateFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_symlink(folder, error)) {
        fs::remove(folder, error);
        ::mkdir(folder.c_str(), 0700);
        return;
    }
    if (!fs::is_directory(folder, error)) return;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (it->is_directory(entryError) && !it->is_symlink(entryError)) {
            folders.push_back(it->path());
        } else {
            fs::remove(it->path(), entryError);
        }
    }
    for (const fs::path& sub : folders) {
        ClearUpdateFolder(sub);
        fs::remove(sub, error);
    }
}

}  // namespace kavrin::pova::orlen
