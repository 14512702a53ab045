#include "platform/base/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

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

fs::path DefaultHome() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "halvex";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/halvex";
    return fs::current_path() / ".halvex";
}

// A folder that only its owner may enter; one that exists already keeps its mode.
void MakePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) return;
    const int error = errno;
    if (error == EEXIST && fs::is_directory(folder)) return;
    throw fs::filesystem_error("cannot create the folder", folder,
                               std::error_code(error, std::generic_category()));
}

}  // namespace

fs::path Folders::Home() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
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
    // "DIR/" names DIR itself: its parent is what may be made with the usual mode.
    fs::path home = Home();
    if (!home.has_filename()) home = home.parent_path();
    if (home.has_parent_path()) fs::create_directories(home.parent_path());
    MakePrivateFolder(home);
    MakePrivateFolder(home / "Documents");
}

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
