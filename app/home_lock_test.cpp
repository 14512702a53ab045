// The lock of a home folder, taken by two clients in turn, whatever the home holds beside them.
#include "app/home_lock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace application {
namespace {

namespace fs = std::filesystem;

// The file an older client locked, which a user or a tool may have made anything.
constexpr const char* kOldLockFile = "halvex.lock";
// A user without root's right to open any file.
constexpr uid_t kNobody = 65534;

// What each of three clients found: the first and the third start alone (the third after the
// first has ended), the second while the first runs.
struct Outcome {
    bool firstTook = false;
    bool secondInUse = false;
    bool thirdTook = false;
    char problem[512] = {};  // the first problem any of them had
};

Outcome ThreeClients(const fs::path& home, const std::function<void()>& whileTheFirstRuns) {
    Outcome outcome;
    const auto note = [&](const HomeLock& lock) {
        if (!lock.Problem().empty() && outcome.problem[0] == '\0')
            std::strncpy(outcome.problem, lock.Problem().c_str(), sizeof outcome.problem - 1);
    };
    {
        HomeLock first(home);
        note(first);
        outcome.firstTook = !first.InUse() && first.Problem().empty();
        whileTheFirstRuns();
        HomeLock second(home);
        note(second);
        outcome.secondInUse = second.InUse();
    }
    HomeLock third(home);
    note(third);
    outcome.thirdTook = !third.InUse() && third.Problem().empty();
    return outcome;
}

// The clients run in a child process, as a user that file modes bind when `unprivileged` (root
// opens an unreadable file as any other).
Outcome InChild(bool unprivileged, const std::function<Outcome()>& clients) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error(std::strerror(errno));
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        Outcome outcome;
        if (unprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            std::strncpy(outcome.problem, "could not become another user", sizeof outcome.problem - 1);
        } else {
            // Nothing may leave the child but its outcome: not an exception into the test runner.
            try {
                outcome = clients();
            } catch (const std::exception& error) {
                std::strncpy(outcome.problem, error.what(), sizeof outcome.problem - 1);
            }
        }
        const bool written = ::write(channel[1], &outcome, sizeof outcome) == sizeof outcome;
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    Outcome outcome;
    const bool read = child > 0 && ::read(channel[0], &outcome, sizeof outcome) == sizeof outcome;
    ::close(channel[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (!read) std::strncpy(outcome.problem, "the child told nothing", sizeof outcome.problem - 1);
    return outcome;
}

// The kind and mode of an entry, not following a link; none when it is missing.
std::optional<mode_t> Kind(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info.st_mode;
}

// A second client is refused while the first runs, and the third takes the home once the first
// has ended, whatever an older client's lock file has become; that file stays as it was.
TEST(HomeLockTest, OneClientAtATimeWhateverTheOldLockFileHasBecome) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& outside)> make;
        bool removedWhileTheFirstRuns = false;
        bool unprivileged = false;
    };
    const Case cases[] = {
        {"no lock file", [](const fs::path&, const fs::path&) {}},
        {"an old lock file", [](const fs::path& file, const fs::path&) { testsupport::WriteFile(file, ""); }},
        {"a folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); }},
        {"a symbolic link",
         [](const fs::path& file, const fs::path& outside) {
             testsupport::WriteFile(outside, "");
             fs::create_symlink(outside, file);
         }},
        {"an unreadable file",
         [](const fs::path& file, const fs::path&) {
             testsupport::WriteFile(file, "");
             fs::permissions(file, fs::perms::none);
         },
         false, true},
        {"removed while the first client runs",
         [](const fs::path& file, const fs::path&) { testsupport::WriteFile(file, ""); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TempFolder folder;
        const fs::path home = folder.Path() / "home";
        fs::create_directory(home);
        const fs::path file = home / kOldLockFile;
        c.make(file, folder.Path() / "elsewhere");
        if (c.unprivileged) {
            // The other user's clients must find the home.
            constexpr fs::perms kOpenToOthers = fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec;
            fs::permissions(folder.Path(), kOpenToOthers);
            fs::permissions(home, kOpenToOthers);
        }
        const std::optional<mode_t> before = Kind(file);
        const Outcome outcome = InChild(c.unprivileged, [&] {
            return ThreeClients(home, [&] {
                if (c.removedWhileTheFirstRuns) fs::remove(file);
            });
        });
        EXPECT_TRUE(outcome.firstTook) << outcome.problem;
        EXPECT_TRUE(outcome.secondInUse) << "two clients on one home " << outcome.problem;
        EXPECT_TRUE(outcome.thirdTook) << outcome.problem;
        if (!c.removedWhileTheFirstRuns) {
            EXPECT_EQ(Kind(file), before) << "the old lock file changed";
        }
    }
}

// A home the client cannot open runs unlocked, saying why: not a home in use.
TEST(HomeLockTest, AHomeThatCannotBeOpenedIsAProblemNotAHomeInUse) {
    platform::TempFolder folder;
    const HomeLock lock(folder.Path() / "missing");
    EXPECT_FALSE(lock.InUse());
    EXPECT_NE(lock.Problem().find("missing"), std::string::npos) << lock.Problem();
}

}  // namespace
}  // namespace application
