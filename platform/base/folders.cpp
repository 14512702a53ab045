/*
 * Holds the process's home and bundle paths and makes folders that only their owner may enter. The
 * two paths sit in one mutex-guarded state and get their default at the first read that finds them
 * empty. Folder making reads the home through the same accessors, creates it and Documents level
 * by level, then checks once per home whether other users can get in.
 */
#include "platform/base/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/console.h"
#include "platform/base/texts.h"

#ifndef HALVEX_DEFAULT_BUNDLE_DIR
#define HALVEX_DEFAULT_BUNDLE_DIR "resources"
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

struct FolderState {
    std::mutex mutex;
    fs::path home;
    fs::path bundle;
};

FolderState& State() {
    static FolderState state;
    return state;
}

// A variable that is set but empty counts as unset: XDG_DATA_HOME="" with HOME=/u gives
// /u/.local/share/halvex.
fs::path DefaultHome() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "halvex";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/halvex";
    return fs::current_path() / ".halvex";
}

// A folder that only its owner may enter; one that exists already keeps its mode.
void MakePrivateFolder(const fs::path& folder) {
    // The mode goes into the creating call, so the folder is never open for a moment; the umask
    // can only take bits away.
    if (::mkdir(folder.c_str(), 0700) == 0) return;
    // Copied at once, since the is_directory check may change errno.
    const int error = errno;
    if (error == EEXIST && fs::is_directory(folder)) return;
    throw fs::filesystem_error("cannot create the folder", folder,
                               std::error_code(error, std::generic_category()));
}

// "DIR/" names DIR itself.
fs::path WithoutTrailingSeparator(fs::path folder) {
    // "/a/b/" has an empty file name and the parent "/a/b", which is the folder meant. The root
    // has no file name either and must stay.
    if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path())
        folder = folder.parent_path();
    return folder;
}

bool IsWithin(const fs::path& folder, const fs::path& base) {
    std::error_code error;
    const fs::path absoluteFolder = fs::absolute(folder, error).lexically_normal();
    const fs::path absoluteBase = fs::absolute(base, error).lexically_normal();
    // Compares names only, without resolving links. Against the base "/h", "/h/x" gives "x" and
    // "/h" itself ".", both within; "/k" gives "../k", which is not.
    const fs::path relative =
        WithoutTrailingSeparator(absoluteFolder).lexically_relative(WithoutTrailingSeparator(absoluteBase));
    return !relative.empty() && *relative.begin() != "..";
}

// A home that others may enter, list or change exposes the login and the caches inside. Said
// once per home and process: the start makes the first call.
void WarnWhenOpenToOthers(const fs::path& home, const fs::path& documents) {
    static std::mutex mutex;
    static std::set<fs::path> checked;
    {
        std::lock_guard lock(mutex);
        // insert reports false for a home seen before. The lock ends here, before the file system
        // and the console are used.
        if (!checked.insert(home).second) return;
    }
    for (const fs::path& folder : {home, documents}) {
        struct stat info {};
        // A folder that cannot be examined is passed over. Mode 755 leaves 055 under the mask and
        // warns; 700 leaves 0.
        if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0) continue;
        ConsoleWriteLine(std::string(kWarningMark) + folder.string() +
                         std::string(base_texts::kFolderOpenToOthers) + folder.string());
    }
}

}  // namespace

fs::path Folders::Home() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Setting an empty home therefore brings the default back at the next read.
    if (state.home.empty()) state.home = DefaultHome();
    return state.home;
}

fs::path Folders::Documents() {
    return Home() / "Documents";
}

fs::path Folders::Bundle() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.bundle.empty()) state.bundle = HALVEX_DEFAULT_BUNDLE_DIR;
    return state.bundle;
}

void Folders::SetHome(fs::path home) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.home = std::move(home);
}

void Folders::SetBundle(fs::path bundle) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.bundle = std::move(bundle);
}

void Folders::EnsureCreated() {
    // With the separator left on, the parent of "/x/halvex/" would be "/x/halvex", and
    // create_directories would make the home itself with the usual mode.
    const fs::path home = WithoutTrailingSeparator(Home());
    // The folders above the home are not the client's: they get the usual mode.
    if (home.has_parent_path()) fs::create_directories(home.parent_path());
    // The home comes first: mkdir makes a single level and fails for Documents without it.
    MakePrivateFolder(home);
    MakePrivateFolder(Documents());
    WarnWhenOpenToOthers(home, Documents());
}

void Folders::MakePrivateFolders(const fs::path& folder) {
    const fs::path target = WithoutTrailingSeparator(folder);
    // Without this, the climb below would also make missing folders above the home private.
    if (IsWithin(target, Home())) EnsureCreated();
    // Made from the top down: each new level is private before anything is made inside it.
    std::vector<fs::path> missing;
    std::error_code error;
    // Climbs to the nearest existing folder: for /h/a/b with only /h there, it collects b, then a,
    // and the reverse loop makes a first.
    for (fs::path level = target; !level.empty() && !fs::is_directory(level, error);
         level = level.parent_path()) {
        missing.push_back(level);
        // The root is its own parent, so the climb would not end without this.
        if (level == level.parent_path()) break;
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) MakePrivateFolder(*level);
}

// The former paths are read before the body replaces them; a path still unset is stored, and later
// restored, as its default.
ScopedFolders::ScopedFolders(fs::path home, fs::path bundle)
    : previousHome_(Folders::Home()), previousBundle_(Folders::Bundle()) {
    Folders::SetHome(std::move(home));
    Folders::SetBundle(std::move(bundle));
}

ScopedFolders::~ScopedFolders() {
    Folders::SetHome(std::move(previousHome_));
    Folders::SetBundle(std::move(previousBundle_));
}

}  // namespace platform
