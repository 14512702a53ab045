#include "transfer/update/staged_install.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/common/atomic_file.h"
#include "foundation/common/errors.h"
#include "transfer/update/update_sync.h"

namespace kavrin::pova::orlen {

namespace fs = std::filesystem;

void MakeFolders(const fs::path& folder, NewFolders flush) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    if (error) ThrowIOError("cannot look for the folder", folder.string(), error.value());
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        if (::mkdir(made->c_str(), 0700) != 0) {
            const int failure = errno;
            if (failure != EEXIST) ThrowIOError("cannot create the folder", made->string(), failure);
        }
        if (flush == NewFolders::Flushed) SyncFolder(made->parent_path());
    }
    if (!fs::is_directory(folder, error)) ThrowIOError("cannot create the folder", folder.string(), ENOTDIR);
}

void InstallStagedFile(const fs::path& staged, const fs::path& target) {
    MakeFolders(target.parent_path(), NewFolders::Flushed);
    if (std::rename(staged.c_str(), target.c_str()) == 0) return;
    const int renamed = errno;
    if (renamed != EXDEV) ThrowIOError("cannot install", target.string(), renamed);
    std::ifstream in(staged, std::ios::binary);
    const int opened = errno;
    if (!in) ThrowIOError("cannot read", staged.string(), opened);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) ThrowIOError("cannot read", staged.string(), EIO);
    AtomicWriteFile(target.string(), bytes.str(), FileAccess::OwnerOnly);
}

}  // namespace kavrin::pova::orlen
