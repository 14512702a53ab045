/*
 * Starts external programs for tests, each as the leader of its own process group, and learns from
 * the /proc tables whether that group listens on a port. StartListeningPeer takes a port, spawns a
 * PeerProcess and waits, alternating between Running and ListensOn. ListensOn joins two views: the
 * TCP tables give the inodes of listening sockets, and the descriptor links of the group's
 * processes show who holds them. The child's pid doubles as the group id, so the child stays
 * unreaped until Stop has signalled the group.
 */
#include "transfer/testpeer/peer_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include "testsupport/test_ports.h"
#include "transfer/stream/tcp_connection.h"
#include "transfer/stream/tcp_listener.h"

extern char** environ;

namespace kavrin::net::testpeer {

std::optional<std::filesystem::path> FindProgram(const std::string& name) {
    auto usable = [](const std::filesystem::path& path) { return access(path.c_str(), X_OK) == 0; };
    if (name.find('/') != std::string::npos) {
        if (usable(name)) return std::filesystem::path(name);
        return std::nullopt;
    }
    std::string folders = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // With PATH unset this leaves an empty first entry, which the loop skips. An empty entry
    // therefore does not stand for the current folder here, as it would in a shell.
    folders += ":/usr/local/sbin:/usr/sbin:/sbin:/usr/local/bin:/usr/bin:/bin";
    std::stringstream list(folders);
    for (std::string folder; std::getline(list, folder, ':');) {
        if (folder.empty()) continue;
        const auto candidate = std::filesystem::path(folder) / name;
        if (usable(candidate)) return candidate;
    }
    return std::nullopt;
}

bool IsCi() {
    // Just the exact text "true" counts; "1" or "TRUE" does not.
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

int FreeLoopbackPort() {
    if (const int port = testsupport::TestPort(testsupport::PortUse::AnyBind)) return port;
    // Port 0 lets the system choose. The number is read while the probe still exists, and the
    // probe is gone once the caller has it.
    stream::TcpListener probe("127.0.0.1", 0);
    return probe.Port();
}

// Each try is a real connection, so the server sees a client that connects and leaves. The
// deadline is checked between tries, so the call can overrun by one connect time-out and one
// sleep; a zero time-out returns false without trying.
bool WaitUntilListening(int port, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        try {
            stream::TcpConnection probe;
            probe.SetConnectTimeout(std::chrono::milliseconds(500));
            probe.Connect("127.0.0.1", port);
            return true;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return false;
}

namespace {

namespace fs = std::filesystem;

// The whole text of a file under /proc, or nothing when it cannot be read. Any process may end
// while it is looked at: its entries then vanish, or reading them fails (ESRCH), and such a
// process is simply not the one looked for.
std::optional<std::string> ReadProcText(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    // Files under /proc report no useful size, so the text is read in blocks until the end of
    // file.
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return text;
}

// Calls visit for each entry of a folder until it returns true; an entry that vanishes, or a
// folder that cannot be read, ends the walk quietly instead of throwing.
bool AnyEntry(const fs::path& folder, const std::function<bool(const fs::path&)>& visit) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (visit(it->path())) return true;
    }
    return false;
}

// One row of the system's TCP socket tables.
struct TcpSocketRow {
    int localPort = -1;
    int remotePort = -1;
    std::string state;  // two hexadecimal digits: 02 SYN-SENT, 0A LISTEN
    std::string inode;
};

// The port of an address:port field (hexadecimal), or -1.
int PortOf(const std::string& endpoint) {
    // For "0100007F:1F90" the digits after the colon give 8080. The whole rest must parse, so an
    // empty or partly hexadecimal port gives -1, which matches no real port.
    const auto colon = endpoint.rfind(':');
    if (colon == std::string::npos) return -1;
    int port = -1;
    const char* digits = endpoint.data() + colon + 1;
    const auto [end, rc] = std::from_chars(digits, endpoint.data() + endpoint.size(), port, 16);
    return rc == std::errc() && end == endpoint.data() + endpoint.size() ? port : -1;
}

// Calls visit for each row of the IPv4 and IPv6 tables until it returns true.
bool AnyTcpSocket(const fs::path& procRoot, const std::function<bool(const TcpSocketRow&)>& visit) {
    for (const char* table : {"net/tcp", "net/tcp6"}) {
        const auto text = ReadProcText(procRoot / table);
        // One table may be missing, for instance without IPv6; the other is still searched.
        if (!text) continue;
        std::istringstream lines(*text);
        std::string line;
        std::getline(lines, line);  // the column titles
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            // Splitting at blanks works because the queue pair and the timer pair are each joined
            // by a colon in the rows, though the title line names their halves separately. The
            // inode is thus the tenth word.
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                  timeout >> inode))
                continue;
            if (visit({PortOf(local), PortOf(remote), state, inode})) return true;
        }
    }
    return false;
}

// Inodes of the TCP sockets that listen on `port`, on any local address, IPv4 or IPv6.
std::set<std::string> ListeningSocketInodes(int port, const fs::path& procRoot) {
    std::set<std::string> inodes;
    AnyTcpSocket(procRoot, [&](const TcpSocketRow& row) {
        if (row.state == "0A" && row.localPort == port) inodes.insert(row.inode);
        // Returning false keeps the walk going through both tables, since several sockets can
        // listen on one port at different addresses.
        return false;
    });
    return inodes;
}

// The process group of a process, from the fields after its parenthesised command name.
std::optional<pid_t> ProcessGroup(const fs::path& stat) {
    const auto text = ReadProcText(stat);
    if (!text) return std::nullopt;
    // The last bracket ends the name, as the name itself may hold brackets. In "300 (a) b) S 1
    // 300" the rest is "S 1 300", so the group is 300; cutting at the first bracket would take
    // "b)" for the state and fail on "S".
    const auto end = text->rfind(')');
    if (end == std::string::npos) return std::nullopt;
    std::istringstream fields(text->substr(end + 1));
    std::string state;
    pid_t parent = 0, group = 0;
    if (!(fields >> state >> parent >> group)) return std::nullopt;
    return group;
}

// Whether a process of the group holds one of the sockets.
bool GroupHoldsSocket(pid_t group, const std::set<std::string>& inodes, const fs::path& procRoot) {
    // Without a listener there is nothing to match, which spares a walk over every process.
    if (inodes.empty()) return false;
    return AnyEntry(procRoot, [&](const fs::path& process) {
        const std::string name = process.filename().string();
        // Process folders have purely numeric names; this passes over entries such as "net".
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return false;
        // An unreadable stat gives an empty optional, which differs from any group, so that
        // process is skipped.
        if (ProcessGroup(process / "stat") != group) return false;
        return AnyEntry(process / "fd", [&](const fs::path& fd) {
            std::error_code linkError;
            const std::string target = fs::read_symlink(fd, linkError).string();
            if (linkError || !target.starts_with("socket:[") || !target.ends_with(']')) return false;
            // The prefix is 8 characters and the closing bracket 1: "socket:[4242]" has 13, so 4
            // characters from position 8 give "4242".
            return inodes.count(target.substr(8, target.size() - 9)) > 0;
        });
    });
}

}  // namespace

// The two reads are not one snapshot: a socket opened after the first is missed until the next
// call, so a caller waiting for a listener has to poll.
bool ListensOn(pid_t group, int port, const std::filesystem::path& procRoot) {
    return GroupHoldsSocket(group, ListeningSocketInodes(port, procRoot), procRoot);
}

int ConnectsUnderWay(int port, const std::filesystem::path& procRoot) {
    int count = 0;
    AnyTcpSocket(procRoot, [&](const TcpSocketRow& row) {
        if (row.state == "02" && row.remotePort == port) ++count;
        return false;
    });
    return count;
}

bool ConnectsTo(int port, const std::filesystem::path& procRoot) {
    return ConnectsUnderWay(port, procRoot) > 0;
}

PeerProcess::PeerProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         std::filesystem::path logFile, const std::vector<std::string>& environment)
    : logFile_(std::move(logFile)) {
    // argv points into these strings, so words must neither grow nor change once the pointers are
    // taken, and must live until posix_spawn returns.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    // Cuts at the first equals sign, so "HALVEX_PEER_ONLY=a=b" is named HALVEX_PEER_ONLY and keeps
    // "a=b" as its value.
    const auto name = [](std::string_view variable) { return variable.substr(0, variable.find('=')); };
    for (char** own = environ; *own; ++own) {
        const bool replaced =
            std::any_of(variables.begin(), variables.end(),
                        [&](const std::string& variable) { return name(variable) == name(*own); });
        // An own variable is left out when a given one has its name, so the child does not find
        // two values for it.
        if (!replaced) envp.push_back(*own);
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order. Input from /dev/null ends at once instead of
    // taking the test's own input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Duplicating descriptor 1 after it was opened makes both streams share one file offset;
    // opening the log twice would let them overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The group, mask and default-signal settings below take effect only with these flags.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Zero makes the child's pid its group id, on which ListensOn and the kill calls with -pid_
    // rely.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // A blocked or ignored SIGTERM would be inherited from this process and keep the peer from
    // ending on request.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number instead of setting errno, and leaves the pid
    // unspecified on failure.
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(rc));
    }
}

PeerProcess::~PeerProcess() {
    Stop();
}

bool PeerProcess::Running() {
    if (pid_ < 0) return false;
    // Looks without reaping: the unreaped process keeps its group id from being handed out
    // again until Stop has signalled the whole group.
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 when the child has not ended, leaving si_pid zero;
    // comparing the pid tells the cases apart.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
        return false;
    }
    return true;
}

void PeerProcess::WaitUntilListening(int port, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Checked before the port, so a peer that dies early is reported at once with its log, not
        // after the whole time-out.
        if (!Running())
            throw std::runtime_error("the peer ended before it listened on port " + std::to_string(port) +
                                     ":\n" + Log());
        // Only a listener of the peer's own counts: another process may hold the same port.
        if (ListensOn(pid_, port)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the peer did not listen on port " + std::to_string(port) + " in time:\n" +
                             Log());
}

// May be called again: pid_ is -1 after the first call. The three seconds of grace end as soon as
// the leader exits, even if its children are still running.
void PeerProcess::Stop() {
    if (pid_ < 0) return;
    if (Running()) {
        kill(-pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (Running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Children the peer forked share its group; none may outlive the test.
    kill(-pid_, SIGKILL);
    int status = 0;
    // Reaping comes after the group's SIGKILL, because it frees the pid for reuse. It collects the
    // leader alone.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string PeerProcess::Log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    // The end is kept because the reason for a failure usually stands last: of 5000 bytes the
    // first 1000 go.
    if (all.size() > 4000) all = "..." + all.substr(all.size() - 4000);
    return all;
}

ListeningPeer StartListeningPeer(const std::filesystem::path& program,
                                 const std::function<std::vector<std::string>(int port)>& arguments,
                                 const std::filesystem::path& logFile, const std::function<int()>& freePort) {
    std::string failures;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = freePort();
        // Outside the try block, so a program that cannot be spawned fails at once instead of
        // using up the five attempts.
        auto process = std::make_unique<PeerProcess>(program, arguments(port), logFile);
        try {
            process->WaitUntilListening(port);
            return ListeningPeer{std::move(process), port};
        } catch (const std::exception& error) {
            // The message already holds the log's end, which matters because the next attempt
            // truncates the same file. The failed peer is stopped when this iteration ends, before
            // another port is asked for.
            failures += error.what();
            failures += '\n';
        }
    }
    throw std::runtime_error(program.string() + " did not start:\n" + failures);
}

}  // namespace kavrin::net::testpeer
